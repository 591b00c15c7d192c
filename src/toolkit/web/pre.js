// pre.js: before start-up, the dictionary and the seven pictures are fetched from beside the
// page, at once, beside the fetch of the game's code; start-up waits for them. A file that the
// server does not deliver (a 404, a network error) is left out: to the game it is missing.
var gribanolFiles = Promise.all(
  ['dico.txt', '01.png', '02.png', '03.png', '04.png', '05.png', '06.png', '07.png'].map(function (name) {
    return fetch(name, { 'cache': 'no-cache' })
      .then(function (r) { return r.ok ? r.arrayBuffer() : null; })
      .catch(function () { return null; })
      .then(function (data) { return [name, data]; });
  }));
Module['noExitRuntime'] = true;  // main waits for the page's events: the runtime stays
Module['preRun'] = [function () {
  addRunDependency('gribanol-files');
  gribanolFiles.then(function (files) {
    files.forEach(function (f) { if (f[1]) GB.files[f[0]] = new Uint8Array(f[1]); });
    removeRunDependency('gribanol-files');
  });
}];
