// The service worker: the whole build in one cache named for its version, so a tablet plays it
// with no network after one visit, and a new build replaces the old cache as a whole.
const version = "@RQ_VERSION@";
const cacheName = "redoxquest-" + version;
const files = [
@RQ_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Straight from the server: an HTTP cache could hand back a file of the previous build.
    await cache.addAll(files.map((f) => new Request(f, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("redoxquest-") && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page itself whatever its query (?test), every other file as named.
    const hit = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
    if (hit) return hit;
    const response = await fetch(request);
    // A language's own sounds come when it is chosen; kept, they play with no network after.
    if (response.ok && new URL(request.url).pathname.includes("/sounds/")) await cache.put(request, response.clone());
    return response;
  })());
});
