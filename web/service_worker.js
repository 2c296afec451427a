// Keeps the page's few files, so that an installed page opens offline.
const kCache = 'trimbol-1';
const kFiles = ['./', './index.html', './app.js', './trimbol.js', './manifest.webmanifest',
                './icon.svg', './icon-192.png', './icon-512.png', './start_glyph.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((key) => key !== kCache).map((key) => caches.delete(key)))));
});

// The network first, so that a new version is taken when there is one; the cache offline
// (whatever the address's query, such as ?ticks=N).
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    const copy = response.clone();
    caches.open(kCache).then((cache) => cache.put(event.request, copy));
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
