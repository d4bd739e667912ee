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
  'early.js',
  'page.js',
  'key_queue.js',
  'screen.js',
  'keyboard.js',
  'files.js',
  'printer.js',
  'workspace_copy.js',
  'start.js',
  'storage.js',
  'share.js',
  'session.js',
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

// The site's own files from the cache (the site's folder and index.html,
// with or without a query or fragment, are the page); any other address of
// the site from the network, and offline a plain "not found", never the
// page in its place.
const NotFound = () => new Response('nicht gefunden\n', {
  status: 404, headers: { 'Content-Type': 'text/plain; charset=utf-8' },
});
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length);
  if (file !== '' && !Files.includes(file)) {
    event.respondWith(fetch(request).catch(NotFound));
    return;
  }
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(file === '' ? 'index.html' : file, { ignoreSearch: true }))
    .then((found) => found || fetch(request)));
});
