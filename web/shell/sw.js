// The service worker that keeps the game playable offline. It keeps every file of one build in a
// cache named after that build's version; both are filled in when the build is staged, with each
// file's size and SHA-256. A version is kept only whole: every file is fetched from the server
// and checked against the list, and one that is not the listed one (a deployment copied half
// way, an old file still in a proxy) fails the whole installation, so the version in use goes
// on. A new version waits while a page plays the old one; the page takes it on its next start,
// before the game runs (loader.js), and only then are the old caches deleted: a page is never
// served a mix of two builds.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
'use strict';

const VERSION = '@TC_VERSION@';
const FILES = @TC_FILES@;
const CACHE = 'toothclinic-' + VERSION;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

async function fetchChecked(file) {
  // 'no-cache' revalidates with the server, so nothing stale from the HTTP cache gets in.
  const response = await fetch(new Request(file.path, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(file.path + ': HTTP ' + response.status);
  const kept = response.clone();
  const bytes = await response.arrayBuffer();
  const sha = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (bytes.byteLength !== file.bytes || sha !== file.sha256)
    throw new Error(file.path + ' is not the file of version ' + VERSION + ' (' + bytes.byteLength + ' bytes)');
  return kept;
}

async function install() {
  const responses = [];
  let next = 0;
  const worker = async function () {
    while (next < FILES.length) {
      const f = FILES[next++];
      responses.push([f.path, await fetchChecked(f)]);
    }
  };
  const workers = [];
  for (let i = 0; i < 6; i++) workers.push(worker());
  await Promise.all(workers);
  // Only a version that arrived whole is kept.
  const cache = await caches.open(CACHE);
  try {
    for (const [path, response] of responses) await cache.put(path, response);
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', function (event) {
  event.waitUntil(install().then(async function () {
    // The first version takes over at once: no page plays another.
    if (!self.registration.active) await self.skipWaiting();
  }, function (e) {
    console.info('version ' + VERSION + ' not kept: ' + e.message);
    throw e;
  }));
});

// A page that starts with a version waiting asks for it before its game runs.
self.addEventListener('message', function (event) {
  if (event.data === 'tc-take-version') self.skipWaiting();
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
