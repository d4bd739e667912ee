// sw.js — the page's service worker: the site works offline once loaded.
//
// At install it stores the site's own files in a cache named after the
// build (scripts/web writes the build's digest into Version), and answers
// every request for them from that cache, so that the page loads, reloads
// and restarts with no network. A new build installs a new cache beside
// the old one; once it takes over, the old caches are removed.
'use strict';

const Version = '@VERSION@';
const Cache = `vorlix-${Version}`;
const Files = [
  './',
  'index.html',
  'page.js',
  'storage.js',
  'share.js',
  'text_input.js',
  'touch_keys.js',
  'announce.js',
  'vorlix.css',
  'vorlix.js',
  'vorlix.wasm',
  'icon.svg',
  'icon-192.png',
  'icon-512.png',
  'manifest.webmanifest',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache)
    .then((cache) => cache.addAll(Files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('vorlix-') && name !== Cache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's files from the cache (a page's address, with or without a
// fragment or query, is the page); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(lookup, { ignoreSearch: true }))
    .then((found) => found || fetch(request)));
});
