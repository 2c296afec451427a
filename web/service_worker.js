// Keeps the page's few files, so that an installed page opens offline: each file once, under
// its address without the query, whatever address the page was opened at.
const kCache = 'trimbol-5';
// What the window needs, kept at once; the analysis's files are kept once it has loaded them
// (so it too opens offline after one use, the first visit's too); the large icons are for
// installing and come from the network.
const kFiles = [
  'index.html',
  'app.js',
  'panel_gl.js',
  'trimbol.js',
  'manifest.webmanifest',
  'icon.svg',
  'start_glyph.png',
  'LICENSE.txt',
  'mechanism.svg',
];
const kAnalysisFiles = ['analysis.js', 'trimbol_analysis.js', 'gif_worker.js'];
const scope = new URL(self.registration.scope);
const kept = new Set([...kFiles, ...kAnalysisFiles].map((file) => new URL(file, scope).href));

// The address a request is kept under: without its query, and the folder as its index.
const keyOf = (request) => {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (url.href === scope.href) url.pathname += 'index.html';
  return url.href;
};

// The first visit has just loaded these: taken from the browser's cache where it has them,
// not fetched a second time.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache).then((cache) =>
      Promise.all(
        kFiles.map(async (file) => {
          const response = await fetch(new Request(file, { cache: 'force-cache' }));
          if (response.ok) await cache.put(new URL(file, scope).href, response);
        }),
      ),
    ),
  );
});

// The page of the first visit is taken over at once, so that what it loads after (the
// analysis) is kept too, and works offline after that one visit.
self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((key) => key !== kCache).map((key) => caches.delete(key))),
      )
      .then(() => self.clients.claim()),
  );
});

// The network first, so that a new version is taken when there is one; the cache offline.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const key = keyOf(event.request);
  if (!kept.has(key)) return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(kCache).then((cache) => cache.put(key, copy)));
        }
        return response;
      })
      .catch(async () => (await caches.match(key)) ?? Response.error()),
  );
});
