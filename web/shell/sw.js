// The service worker that keeps the game playable offline. It caches every file of one build
// under a cache named after that build's version (both filled in when the build is staged), and
// answers the game's requests from that cache first. A new build has a new version, so it fills
// a new cache whole before it takes over, and only then are the old caches deleted: the page is
// never served a mix of two builds. Owned by the web platform.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
'use strict';

const VERSION = '@TC_VERSION@';
const FILES = @TC_FILES@;
const CACHE = 'toothclinic-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // 'no-cache' revalidates with the server, so nothing stale from the HTTP cache gets in.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('toothclinic-') && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address carries the driver's options (?script=...): the page is the same file.
    const lookup = request.mode === 'navigate' ? cache.match(request, { ignoreSearch: true }) : cache.match(request);
    return lookup.then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
