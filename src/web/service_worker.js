// Keeps the page's own files, so that a reload without the network opens
// the page: those of its first load, fetched when the worker is installed,
// and pdf.js, which the page loads only once a document is chosen, when it
// first asks for it; all in one cache named after their version. A new build of the page is a new worker (the
// build writes the version and the names below), which takes over once no
// tab has the old page open, so that no tab mixes files of two versions,
// and then removes the old cache.
const version = "@PAGE_VERSION@";
const page_files = [@PAGE_FILES@];
const later_files = [@LATER_PAGE_FILES@].map((file) => new URL(file, self.registration.scope).href);
const cache_name = `bogenlauf-${version}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cache_name).then((cache) => cache.addAll(page_files.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== cache_name && name.startsWith("bogenlauf-")) {
          await caches.delete(name);
        }
      }
      // The page that installed the worker is served by it from now on.
      await self.clients.claim();
    })()
  );
});

// The page itself is index.html, at whatever address of its folder; any
// other request is served from the cache where it holds the file, else as
// without the worker, and kept where it is one of the later files.
async function fetch_and_keep(request) {
  const response = await fetch(request);
  const address = new URL(request.url);
  address.search = "";
  if (response.ok && later_files.includes(address.href)) {
    await (await caches.open(cache_name)).put(address.href, response.clone());
  }
  return response;
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET") {
    return;
  }
  const wanted = request.mode === "navigate" ? new URL("index.html", self.registration.scope).href : request;
  event.respondWith(
    caches
      .open(cache_name)
      .then((cache) => cache.match(wanted, { ignoreSearch: true }))
      .then((kept) => kept ?? fetch_and_keep(request))
  );
});
