// Offline: a release's files kept on the first visit and served from the cache from then on.
// A release is installed all or nothing: every file fetched afresh and checked against the
// release's SHA-256 list, so that a server caught half-way through an upload (a new worker, an
// old program) installs nothing and the visit goes on with the release it has. A new release
// waits until the page's notice is taken up, then replaces the old one whole.
'use strict';
const RELEASE = '@RELEASE@';
const FILES = @FILES@;
const CACHE = 'warbalon-' + RELEASE;
const SCOPE = new URL('./', self.location).pathname;

async function sha256(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name) {
  const r = await fetch(name, { cache: 'reload' });
  if (!r.ok) throw new Error(name + ': ' + r.status);
  const bytes = await r.arrayBuffer();
  if (await sha256(bytes) !== FILES[name]) throw new Error(name + ' is not of release ' + RELEASE);
  return new Response(bytes, { headers: { 'Content-Type': r.headers.get('Content-Type') || '' } });
}

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const names = Object.keys(FILES);
    const bodies = await Promise.all(names.map(fetchChecked));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(names.map((n, i) => cache.put(n, bodies[i])));
    } catch (err) {
      await caches.delete(CACHE);
      throw err;
    }
  })());
});

self.addEventListener('message', (e) => {
  if (e.data === 'start-release') self.skipWaiting();
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('warbalon-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  const name = url.pathname.slice(SCOPE.length) || 'index.html';
  // Anything not of this release is the network's.
  if (!(name in FILES)) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(name)).then((hit) => hit || fetch(e.request)));
});
