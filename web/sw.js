// Keeps the page's files, so that the editor opens without a network after
// its first visit. Every load asks the network first, so a new version
// replaces the old one on the next load; the files kept answer only when
// the network does not. scripts/web.sh writes the build's version below.
const CACHE = 'kestra-@VERSION@';
const FILES = ['./', 'index.html', 'kestra.js', 'kestra.css', 'kestra-web.js', 'kestra-web.wasm',
  'manifest.webmanifest', 'icons/kestra-192.png', 'icons/kestra-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// The files of older versions go.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('kestra-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request, { cache: 'no-cache' });
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true, ignoreVary: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
