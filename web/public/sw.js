// Offline cache worker. The page never registers it, and the page's start-up
// removes any registration and every cache an earlier version left; it stays
// here as the offline strategy the page would use.
const STATIC_CACHE = 'vantrel-cache-v1';
const DYNAMIC_CACHE = 'vantrel-dynamic-v1';
const DYNAMIC_LIMIT = 50;
const PRECACHE = ['/', '/index.html', '/manifest.json', '/src/main.ts', '/src/styles/app.css'];
const STATIC_EXTENSIONS = ['.js', '.css', '.png', '.jpg', '.svg', '.woff2'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(STATIC_CACHE)
      .then((cache) => cache.addAll(PRECACHE))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== STATIC_CACHE && name !== DYNAMIC_CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

const isWasm = (url) => url.pathname.endsWith('.wasm') || url.pathname.endsWith('.wasm.br');
const isStatic = (url) =>
  PRECACHE.includes(url.pathname) || url.pathname.startsWith('/assets/') || STATIC_EXTENSIONS.some((ext) => url.pathname.endsWith(ext));

const offline = () => new Response('Offline', { status: 503, headers: { 'Content-Type': 'text/plain' } });

/** Keeps the dynamic cache at its limit, deleting the oldest entries first. */
async function trimDynamic() {
  const cache = await caches.open(DYNAMIC_CACHE);
  const keys = await cache.keys();
  for (const request of keys.slice(0, Math.max(0, keys.length - DYNAMIC_LIMIT))) await cache.delete(request);
}

async function store(cacheName, request, response) {
  if (!response || !response.ok) return;
  const cache = await caches.open(cacheName);
  await cache.put(request, response.clone());
  if (cacheName === DYNAMIC_CACHE) await trimDynamic();
}

async function cacheFirst(request) {
  const cached = await caches.match(request);
  if (cached) return cached;
  try {
    const response = await fetch(request);
    await store(STATIC_CACHE, request, response);
    return response;
  } catch {
    return offline();
  }
}

async function networkFirst(request) {
  try {
    const response = await fetch(request);
    await store(DYNAMIC_CACHE, request, response);
    return response;
  } catch {
    return (await caches.match(request)) ?? offline();
  }
}

async function staleWhileRevalidate(request) {
  const cache = await caches.open(DYNAMIC_CACHE);
  const cached = await cache.match(request);
  const fresh = fetch(request)
    .then(async (response) => {
      await store(DYNAMIC_CACHE, request, response);
      return response;
    })
    .catch(() => cached ?? offline());
  return cached ?? fresh;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin && !isWasm(url)) return;
  if (isWasm(url) || url.pathname.startsWith('/api/')) event.respondWith(networkFirst(request));
  else if (isStatic(url)) event.respondWith(cacheFirst(request));
  else event.respondWith(staleWhileRevalidate(request));
});

self.addEventListener('sync', (event) => {
  if (event.tag === 'sync-drawings') event.waitUntil(Promise.resolve());
});

self.addEventListener('push', (event) => {
  let data = {};
  try {
    data = event.data ? event.data.json() : {};
  } catch {
    data = {};
  }
  event.waitUntil(
    self.registration.showNotification(data.title || 'Vantrel', {
      body: data.body || '您有新的更新',
      icon: '/icons/icon-192x192.png',
      badge: '/icons/badge-72x72.png',
      vibrate: [100, 50, 100],
      data: { url: data.url || '/' },
    }),
  );
});

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const url = (event.notification.data && event.notification.data.url) || '/';
  event.waitUntil(
    self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
      const open = windows.find((client) => new URL(client.url).pathname === new URL(url, self.location.origin).pathname);
      return open ? open.focus() : self.clients.openWindow(url);
    }),
  );
});
