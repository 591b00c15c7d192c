// pre.js: the page (index.html) asked for the game's code and its files as it started
// (gribanolStart); start-up waits for the files, and the code is compiled as it arrives.
Module['noExitRuntime'] = true;  // the game waits for the page's events: the runtime stays
// The game starts once the files are in and the runtime is up (main_web.cpp).
Module['onRuntimeInitialized'] = function () { Module['_GbStart'](); };
Module['preRun'] = [function () {
  addRunDependency('gribanol-files');
  window['gribanolStart']['files'].then(function (files) {
    files.forEach(function (f) { if (f[1]) GB.files[f[0]] = new Uint8Array(f[1]); });
    removeRunDependency('gribanol-files');
  });
}];
// The code is compiled as it arrives when the server gives it its type (application/wasm), as
// the compiler then requires; else once it is all there.
Module['instantiateWasm'] = function (imports, done) {
  window['gribanolStart']['wasm'].then(function (response) {
    if (!response.ok) throw new Error('gribanol.wasm: ' + response.status);
    var type = response.headers.get('Content-Type') || '';
    if (typeof WebAssembly.instantiateStreaming === 'function' && /^application\/wasm\b/.test(type))
      return WebAssembly.instantiateStreaming(response, imports);
    return response.arrayBuffer().then(function (code) { return WebAssembly.instantiate(code, imports); });
  }).then(function (result) { done(result.instance, result.module); });
  return {};
};
