// The site offline: this build's files, kept in a cache named after the
// build's version, answer every request of the page; the network is not
// asked. A new build publishes a new sw.js (its version is the files' hash),
// which the browser installs in the background: it keeps the new files and
// drops the old cache once it takes over, so the next start is the new build.
'use strict';

var VERSION = '@FLETCHWISE_SITE_VERSION@';
var FILES = [@FLETCHWISE_SITE_FILES@];
var CACHE = 'fletchwise-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Fresh from the server, whatever the browser's own cache holds.
    return cache.addAll(FILES.map(function (name) { return new Request(name, {cache: 'reload'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('fletchwise-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  // The page itself for every address of the site's folder.
  if (request.mode === 'navigate' || name === '') name = 'index.html';
  if (name === null || FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) { return kept || fetch(request); });
  }));
});
