// pre.js: the page (index.html) asked for the game's code and its files as it started
// (gribanolStart); start-up waits for the files, and the code is compiled as it arrives.
Module['noExitRuntime'] = true;  // the game waits for the page's events: the runtime stays
// The game starts once the files are in and the runtime is up (main_web.cpp).
Module['onRuntimeInitialized'] = function () { Module['_GbStart'](); };
Module['preRun'] = [function () {
  addRunDependency('gribanol-files');
  window['gribanolStart']['files'].then(function (files) {
    files.forEach(function (f) { if (f[1]) GBFiles.files[f[0]] = new Uint8Array(f[1]); });
    removeRunDependency('gribanol-files');
  });
}];
// Code that does not come, or does not compile, is said on the page's loading line.
Module['instantiateWasm'] = function (imports, done) {
  window['gribanolStart']['code'](imports).then(function (result) {
    done(result['instance'], result['module']);
  }, window['gribanolStart']['fail']);
  return {};
};
