// Keeps the page playable without the network. Every file of one build is stored under that
// build's name when the worker installs, and answered from there; the player's own folder lives
// in IndexedDB, which this worker never touches. A new build comes with a new copy of this file
// (its build name differs), which the browser installs beside the old one: it takes over once
// its files are all stored, the old build's store is dropped, and the next start runs the new
// build.
const build = '@BUILD@';
const files = @FILES@;
const store = 'tinderloft-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store)
                      .then((cache) => cache.addAll(files.map((name) => './' + name)))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('tinderloft-') && n !== store)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The build's own files come from its store; the page's query (?seed=1) does not name another
// file. Anything else (the services' addresses) goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(store).then((cache) =>
      cache.match(event.request, {ignoreSearch: true})
          .then((stored) => stored || fetch(event.request))));
});
