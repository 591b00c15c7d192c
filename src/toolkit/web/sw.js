// sw.js: the page's service worker. At the first visit it keeps the page's files and the game's
// files in a cache of its own; from then on every file is asked of the server first (past the
// browser's HTTP cache) and taken from that cache only when the server cannot be reached or has
// not delivered it whole within 5 seconds, so that a reload without network, or with a server
// that does not answer, plays, and a dico.txt or a picture changed on the server is played at
// the next load. A game file the server answers with an error (a 404) is missing, as without
// this worker, and leaves the cache too.
// RELEASE is a hash of the page's own files, written in at build time (cmake/web-release.cmake):
// a new release is a new worker, whose cache replaces the one of the release before.
'use strict';
var RELEASE = '@GRIBANOL_RELEASE@';
var CACHE = 'gribanol-' + RELEASE;
var PAGE = ['index.html', 'gribanol.js', 'gribanol.wasm', 'gribanol.png', 'manifest.webmanifest',
            'gribanol-192.png', 'gribanol-512.png'];
var GAME = ['dico.txt', '01.png', '02.png', '03.png', '04.png', '05.png', '06.png', '07.png'];

// A file from the server (past the browser's HTTP cache: the server may answer "not modified"),
// whole, within LIMIT ms (then the request is given up); or the network's error.
var LIMIT = 15000;
function network(name) {
  var abort = typeof AbortController === 'function' ? new AbortController() : null;
  var timer = setTimeout(function () { if (abort) abort.abort(); }, LIMIT);
  return fetch(new Request(name, { 'cache': 'no-cache', 'signal': abort ? abort.signal : undefined }))
    .then(function (r) {
      return r.arrayBuffer().then(function (body) {
        clearTimeout(timer);
        return { status: r.status, statusText: r.statusText, headers: r.headers, body: body };
      });
    }, function (error) {
      clearTimeout(timer);
      throw error;
    });
}
function ok(got) { return got.status >= 200 && got.status < 300; }
function answer(got) {
  return new Response(got.body, { status: got.status, statusText: got.statusText,
                                  headers: got.headers });
}

self.addEventListener('install', function (event) {
  // Every page file, or no worker (the next visit tries again); of the game's files, those
  // the server delivers. The cache is made once the page's files are in.
  event.waitUntil(Promise.all(PAGE.map(function (name) {
    return network(name).then(function (got) {
      if (!ok(got)) throw new Error(name + ': ' + got.status);
      return [name, got];
    });
  })).then(function (page) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(page.map(function (p) { return cache.put(p[0], answer(p[1])); }))
        .then(function () {
          return Promise.all(GAME.map(function (name) {
            return network(name).then(function (got) {
              if (ok(got)) return cache.put(name, answer(got));
            }, function () {});
          }));
        });
    });
  }).then(function () { return self.skipWaiting(); }));
});

// The page's files come from the network while there is one, so the page and its code are of
// one release whichever worker serves them: the new one can take over at once.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('gribanol-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// A worker that a new release is replacing keeps nothing: the new worker deletes this worker's
// cache as it takes over, and opening that cache after it would make it anew.
function replaced() {
  var r = self.registration;
  return !!(r.installing || r.waiting ||
            (r.active && self.serviceWorker && r.active !== self.serviceWorker));
}

// The server has WAIT ms to deliver a file whole before the cached copy is served; without a
// copy, the page waits for the server (and gives up at its own time limit).
var WAIT = 5000;

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      url.pathname.indexOf(scope.pathname) !== 0) return;
  var name = url.pathname.slice(scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  var game = GAME.indexOf(name) >= 0;
  if (!game && PAGE.indexOf(name) < 0) return;
  var got = network(name);
  var kept = function () { return caches.match(name, { 'cacheName': CACHE }); };
  if (game) {
    event.waitUntil(got.then(function (fetched) {
      if (replaced()) return;
      return caches.has(CACHE).then(function (have) {
        if (!have || replaced()) return;
        return caches.open(CACHE).then(function (cache) {
          return ok(fetched) ?
            cache.put(name, answer(fetched)) : cache.delete(name);
        }).then(function () {
          // The new worker may have deleted this cache between the check above and the open,
          // which then made it anew: once replaced, this worker takes it away again.
          if (replaced()) return caches.delete(CACHE);
        });
      });
    }, function () {}));
  }
  event.respondWith(new Promise(function (resolve, reject) {
    var done = false;
    var timer = setTimeout(function () {
      kept().then(function (copy) {
        if (copy && !done) { done = true; resolve(copy); }
      });
    }, WAIT);
    got.then(function (fetched) {
      clearTimeout(timer);
      if (!done) { done = true; resolve(answer(fetched)); }
    }, function (error) {
      clearTimeout(timer);
      kept().then(function (copy) {
        if (done) return;
        done = true;
        if (copy) resolve(copy); else reject(error);
      });
    });
  }));
});
