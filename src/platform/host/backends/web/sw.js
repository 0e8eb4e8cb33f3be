// The site offline: this build's files, kept in a cache named after the
// build's version, answer every request of the page; the network is not
// asked. A new build publishes a new sw.js (its version is the files' hash),
// which the browser installs in the background: it keeps the new files and
// drops the old cache once it takes over, so the next start is the new build.
'use strict';

var VERSION = '@FLETCHWISE_SITE_VERSION@';
var FILES = [@FLETCHWISE_SITE_FILES@];
// Each file's SHA-256: a file the server has not (yet) replaced with this
// build's is not kept, so a half-published site never ends up offline.
var HASHES = {@FLETCHWISE_SITE_HASHES@};
var CACHE = 'fletchwise-' + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); })
    .join('');
}

// The file checked against this build's: first as the browser's own cache
// has it (the page has just fetched it), else fresh from the server.
function fetchChecked(name) {
  function checked(response) {
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.clone().arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function (digest) {
      if (hex(digest) !== HASHES[name]) throw new Error(name + ' is not this build\'s');
      return response;
    });
  }
  return fetch(name).then(checked).catch(function () {
    return fetch(new Request(name, {cache: 'reload'})).then(checked);
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(FILES.map(fetchChecked)).then(function (responses) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(responses.map(function (response, i) { return cache.put(FILES[i], response); }));
    });
  }).then(function () { return self.skipWaiting(); }));
});

// Taking over, the worker tells every open page, so that one an older
// worker served can offer to reload into this build.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('fletchwise-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }).then(function () {
    return self.clients.matchAll({type: 'window', includeUncontrolled: true});
  }).then(function (pages) {
    pages.forEach(function (page) { page.postMessage({fletchwise: 'activated', version: VERSION}); });
  }));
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
