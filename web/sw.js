// The page's service worker: keeps this build's files so that a second visit plays off line.
// The site script puts BUILD in front of this file: the build's version and the files it caches.
// The page and its small files are asked of the network first (a new build is seen on the next
// visit) and come from the cache when the network fails; the content-hashed files never change
// under their names, so the cache answers them first.
'use strict';

// Caches are per origin: the scope in the name keeps two copies of the game at two paths apart.
const PREFIX = 'upswing ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD.version;
const HASHED = /\.[0-9a-f]{10,}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page and its small files are asked past the browser's HTTP cache, so an old copy is not
    // kept as the new one; a hashed file is what its name says, so the copy the page has just
    // loaded serves, and is not downloaded a second time.
    await cache.addAll(BUILD.files.map((f) => new Request(f, { cache: HASHED.test(f) ? 'default' : 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok && request.mode !== 'navigate') cache.put(request, response.clone());
    return response;
  } catch (error) {
    // The page is cached as "./": any address of it (with its options after "?") is the page.
    const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
    const cached = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    if (cached) return cached;
    throw error;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok) cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // The leaderboard server's API (when the page came from one) is never kept: a board or a sign-in
  // answered from a cache would be a stale one.
  if (request.method !== 'GET' || url.origin !== self.location.origin ||
      !url.href.startsWith(self.registration.scope) || url.pathname.startsWith('/api/')) return;
  event.respondWith(HASHED.test(url.pathname) ? cacheFirst(request) : networkFirst(request));
});
