// sw.js: the page's service worker. At the first visit it keeps the page's files and the game's
// files in a cache of its own; from then on every file is asked of the server first and taken
// from that cache only when the server cannot be reached, so that a reload without network
// plays, and a dico.txt or a picture changed on the server is played at the next load. A game
// file the server answers with an error (a 404) is missing, as without this worker, and leaves
// the cache too.
// RELEASE is a hash of the page's own files, written in at build time (cmake/web-release.cmake):
// a new release is a new worker, whose cache replaces the one of the release before.
'use strict';
var RELEASE = '@GRIBANOL_RELEASE@';
var CACHE = 'gribanol-' + RELEASE;
var PAGE = ['index.html', 'gribanol.js', 'gribanol.wasm', 'gribanol.png', 'manifest.webmanifest',
            'gribanol-192.png', 'gribanol-512.png'];
var GAME = ['dico.txt', '01.png', '02.png', '03.png', '04.png', '05.png', '06.png', '07.png'];

// Past the browser's HTTP cache to the server, which may answer "not modified".
function fresh(name) { return new Request(name, { 'cache': 'no-cache' }); }

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Every page file, or no worker (the next visit tries again); of the game's files, those
    // the server delivers.
    return cache.addAll(PAGE.map(fresh)).then(function () {
      return Promise.all(GAME.map(function (name) {
        return fetch(fresh(name)).then(function (r) {
          if (r.ok) return cache.put(name, r);
        }, function () {});
      }));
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
  event.respondWith(fetch(request).then(function (response) {
    if (game) {
      var copy = response.ok ? response.clone() : null;
      if (replaced()) return response;
      event.waitUntil(caches.has(CACHE).then(function (kept) {
        if (!kept || replaced()) return;
        return caches.open(CACHE).then(function (cache) {
          return copy ? cache.put(name, copy) : cache.delete(name);
        }).then(function () {
          // The new worker may have deleted this cache between the check above and the open,
          // which then made it anew: once replaced, this worker takes it away again.
          if (replaced()) return caches.delete(CACHE);
        });
      }));
    }
    return response;
  }, function (error) {
    return caches.match(name, { 'cacheName': CACHE })
      .then(function (kept) { return kept || Promise.reject(error); });
  }));
});
