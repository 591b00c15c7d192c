// pre.js: before start-up, the dictionary and the seven pictures are fetched from beside the
// page into the in-memory file system, whose root is the working directory. A file that the
// server does not deliver (a 404, a network error) is left out: to the game it is missing.
Module['preRun'] = [function () {
  addRunDependency('gribanol-files');
  var names = ['dico.txt', '01.png', '02.png', '03.png', '04.png', '05.png', '06.png', '07.png'];
  Promise.all(names.map(function (name) {
    return fetch(name, { cache: 'no-cache' })
      .then(function (r) { return r.ok ? r.arrayBuffer() : null; })
      .catch(function () { return null; })
      .then(function (data) { if (data) FS.writeFile('/' + name, new Uint8Array(data)); });
  })).then(function () { removeRunDependency('gribanol-files'); });
}];
