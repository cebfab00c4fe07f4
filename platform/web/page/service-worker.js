// The page's service worker: the page plays offline after its first visit. It keeps the page's
// files in a cache named after this build (stamp_service_worker.cmake writes the name, from the
// files' contents, and the list), answers the page's requests from it, and drops the caches of
// other builds once it takes over.
'use strict';

const cacheName = 'tesseravoltix-@BUILD@';
const cachedFiles = [
@CACHED_FILES@];

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Fetched anew, past the browser's HTTP cache, so the cache holds this build's files.
    await cache.addAll(cachedFiles.map(name => new Request(name, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    await self.clients.claim();
    const names = await caches.keys();
    await Promise.all(names.filter(name => name.startsWith('tesseravoltix-') && name !== cacheName).map(name => caches.delete(name)));
  })());
});

// The page's own files from the cache (the address with its query, such as ?seed=N, is the page);
// anything else goes to the network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const address = new URL(request.url);
  if (address.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = address.pathname.startsWith(scope.pathname) ? address.pathname.slice(scope.pathname.length) : null;
  const file = name === '' ? 'index.html' : name;
  if (!cachedFiles.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(file)) ?? fetch(request);
  })());
});
