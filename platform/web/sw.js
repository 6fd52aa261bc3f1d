// The page's service worker: it keeps this build's page, script, game and icons in a cache named
// after the build, so the game starts with no network at all. A new build is a new worker (its
// version below differs), which fills its own cache before it takes over and then drops every
// older one, so two builds never mix in one cache.
"use strict";
const kBuild = /*build*/ { "version": "dev", "files": [] } /*build*/;
const kCache = "deskforge-" + kBuild.version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // The page of a first visit has put what it downloaded here already.
    const missing = [];
    for (const file of kBuild.files) if (!(await cache.match(file))) missing.push(file);
    // Past the browser's HTTP cache: a copy it kept from the last build must not pass for this one.
    await cache.addAll(missing.map((file) => new Request(file, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("deskforge-") && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page is one document whatever its address asks of the game (?seed=7).
  const page = request.mode === "navigate" &&
               (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(page ? new URL("index.html", scope).href : request);
    return kept || fetch(request);
  })());
});
