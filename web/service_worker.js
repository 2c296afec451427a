// Keeps one version of the page's few files, so that an installed page opens offline and no
// page ever runs two versions: a file is kept and served only with the SHA-256 that the build
// wrote in below (web/seal_site.js), under its address without the query, whatever address
// the page was opened at.
const kSite = { version: 'unsealed', window: {}, analysis: {} };
const kCachePrefix = 'trimbol-';
const kCache = `${kCachePrefix}${kSite.version}`;
// What the window needs is kept at install; the analysis's files once it has loaded them (so
// it too opens offline after one use), and at every later install once it has been used.
const scope = new URL(self.registration.scope);
const keyOfFile = (file) => new URL(file, scope).href;
const hashOf = new Map(
  Object.entries({ ...kSite.window, ...kSite.analysis }).map(([file, hash]) => [
    keyOfFile(file),
    hash,
  ]),
);
const analysisKeys = Object.keys(kSite.analysis).map(keyOfFile);

// The address a request is kept under: without its query, and the folder as its index.
const keyOf = (request) => {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (url.href === scope.href) url.pathname += 'index.html';
  return url.href;
};

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// A file of this version: from the browser's cache where that holds this version (the first
// visit has just loaded it), else from the server past that cache. Bytes of any other
// version (a stale cache, a server half way through an update) are refused.
const fetchVerified = async (key) => {
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(new Request(key, { cache }));
    if (!response.ok) continue;
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === hashOf.get(key)) {
      return new Response(body, { headers: response.headers });
    }
  }
  throw new Error(`${key}: the server has no file of version ${kSite.version}`);
};

// Whether an earlier version kept the analysis: then this one keeps it too, before it takes
// over, so that a class that used it offline keeps it across an update.
const analysisWasKept = async () => {
  for (const name of await caches.keys()) {
    if (name === kCache || !name.startsWith(kCachePrefix)) continue;
    const cache = await caches.open(name);
    for (const key of analysisKeys) if (await cache.match(key)) return true;
  }
  return false;
};

// Everything first, then kept: a file that cannot be had leaves the install failed and the
// version before in charge, never half of this one.
self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const keys = Object.keys(kSite.window).map(keyOfFile);
      if (await analysisWasKept()) keys.push(...analysisKeys);
      const responses = await Promise.all(keys.map(fetchVerified));
      const cache = await caches.open(kCache);
      await Promise.all(keys.map((key, i) => cache.put(key, responses[i])));
      // The first version takes the first visit's page at once, so that what that page loads
      // after (the analysis) is kept too; a later one waits until a page asks (the page says
      // a new version is ready and reloads) or until no page of the version before is open.
      if (!self.registration.active) await self.skipWaiting();
    })(),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'takeOver') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(kCachePrefix) && name !== kCache) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// The kept version, whatever the network has; a file not kept yet (the analysis before its
// first use) from the network, if it is this version's, and kept from then on.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const key = keyOf(event.request);
  if (!hashOf.has(key)) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(kCache);
      const kept = await cache.match(key);
      if (kept) return kept;
      try {
        const response = await fetchVerified(key);
        await cache.put(key, response.clone());
        return response;
      } catch {
        return Response.error();
      }
    })(),
  );
});
