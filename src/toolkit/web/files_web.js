// files_web.js: the page's half of files_web.cpp (an Emscripten JS library): the files pre.js
// fetched before start-up, the only ones that exist, at the root of the page's folder.
mergeInto(LibraryManager.library, {
  $GBFiles: {
    files: {},  // the fetched files' bytes by name (pre.js)
    open: [],   // open files by handle: [bytes, position], null once closed
  },

  GbOpenFile__deps: ['$GB', '$GBFiles'],
  GbOpenFile: function (name, length) {
    var path = GB.text(name, length), files = GBFiles.files;
    var bytes = path.charAt(0) === '/' && files.hasOwnProperty(path.slice(1)) && files[path.slice(1)];
    if (!bytes) return -1;
    GBFiles.open.push([bytes, 0]);
    return GBFiles.open.length - 1;
  },

  GbFileSize__deps: ['$GBFiles'],
  GbFileSize: function (handle) {
    var f = GBFiles.open[handle];
    return f ? f[0].length : -1;
  },

  GbReadFile__deps: ['$GBFiles'],
  GbReadFile: function (handle, buffer, size) {
    var f = GBFiles.open[handle];
    if (!f) return -1;
    var part = f[0].subarray(f[1], f[1] + size);
    HEAPU8.set(part, buffer);
    f[1] += part.length;
    return part.length;
  },

  GbCloseFile__deps: ['$GBFiles'],
  GbCloseFile: function (handle) {
    GBFiles.open[handle] = null;
  },
});
