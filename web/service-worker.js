// Keeps the game on the phone: a second visit plays with no network, and a new build replaces
// the kept one on the next visit. The build writes in below which build this is and the files
// it names (each with its checksum version), so every new build is a new worker script, and the
// browser installs it beside the old one.
//
// One cache per build, holding the page and the files at the versioned addresses the page asks
// for. The page comes from the network whenever there is one (it names the newest build's
// files); the kept page only stands in for a network that fails. Versioned files never change,
// so they come from the cache first, each checked against its SHA-256 before it is served.
"use strict";

var offline = /*fixbench:offline*/;
var cacheName = "fixbench-" + offline.build;
var cachePrefix = "fixbench-";
var pageUrl = self.registration.scope; // the site's folder: the server answers with the page

var fileUrls = Object.keys(offline.files).map(function (name) {
  return new URL(name + "?v=" + offline.files[name].v, pageUrl).href;
});

function isPage(url) {
  var path = new URL(url).pathname;
  var scopePath = new URL(pageUrl).pathname;
  return path === scopePath || path === scopePath + "index.html";
}

// The page is read afresh (not from the browser's cache) and must name this build's files: a
// build published while this one installs would otherwise be kept beside files it does not use.
function keepThisBuild(cache) {
  return fetch(new Request(pageUrl, { cache: "reload" })).then(function (page) {
    if (!page.ok) throw new Error("the page answered " + page.status);
    return page
      .clone()
      .text()
      .then(function (text) {
        Object.keys(offline.files).forEach(function (name) {
          if (text.indexOf(offline.files[name].v) === -1) {
            throw new Error("the page is of another build than " + offline.build);
          }
        });
        // The files first: a kept page always has its files.
        return cache.addAll(fileUrls);
      })
      .then(function () {
        return cache.put(pageUrl, page);
      });
  });
}

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches
      .open(cacheName)
      .then(keepThisBuild)
      .catch(function (error) {
        // Half a build is of no use: the old worker stays, and the next visit tries again.
        return caches.delete(cacheName).then(function () {
          throw error;
        });
      })
      .then(function () {
        // The page loads every file at its start, so an open page never needs the old cache
        // again: the new build takes over at once.
        return self.skipWaiting();
      })
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      var old = names.filter(function (name) {
        return name.indexOf(cachePrefix) === 0 && name !== cacheName;
      });
      return Promise.all(
        old.map(function (name) {
          return caches.delete(name);
        })
      );
    })
  );
});

function pageFromNetworkOrKept(request) {
  function kept(orElse) {
    return caches
      .open(cacheName)
      .then(function (cache) {
        return cache.match(pageUrl);
      })
      .then(function (page) {
        return page || orElse();
      });
  }
  return fetch(request).then(
    function (response) {
      return response.ok
        ? response
        : kept(function () {
            return response;
          });
    },
    function (error) {
      return kept(function () {
        throw error;
      });
    }
  );
}

// Each file's SHA-256, as the page names it, by its versioned address.
var digests = {};
Object.keys(offline.files).forEach(function (name, i) {
  digests[fileUrls[i]] = offline.files[name].sha256;
});

function hex(buffer) {
  return Array.prototype.map
    .call(new Uint8Array(buffer), function (byte) {
      return (byte < 16 ? "0" : "") + byte.toString(16);
    })
    .join("");
}

// Is `response` whole and the very file the page names? Reads a copy of it.
function isIntact(url, response) {
  var wanted = digests[url];
  if (!wanted || !self.crypto || !crypto.subtle) return Promise.resolve(true);
  return response
    .clone()
    .arrayBuffer()
    .then(function (buffer) {
      return crypto.subtle.digest("SHA-256", buffer);
    })
    .then(function (digest) {
      return hex(digest) === wanted;
    });
}

// From the network; kept again when it is intact, so a damaged copy is mended by this visit.
function fetchAndKeep(cache, request) {
  return fetch(request).then(function (response) {
    if (!response.ok) return response;
    return isIntact(request.url, response)
      .then(function (intact) {
        if (intact) return cache.put(request, response.clone());
      })
      .catch(function () {})
      .then(function () {
        return response;
      });
  });
}

// Versioned files never change, so the kept copy is served, once it is checked against the
// digest the page names: a copy cut short or damaged on the phone is dropped and the file is
// fetched again.
function keptOrNetwork(request) {
  return caches.open(cacheName).then(function (cache) {
    return cache.match(request).then(function (kept) {
      if (!kept) return fetchAndKeep(cache, request);
      return isIntact(request.url, kept).then(
        function (intact) {
          if (intact) return kept;
          return cache.delete(request).then(function () {
            return fetchAndKeep(cache, request);
          });
        },
        function () {
          return fetchAndKeep(cache, request);
        }
      );
    });
  });
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  if (request.mode === "navigate" && isPage(request.url)) {
    event.respondWith(pageFromNetworkOrKept(request));
  } else if (fileUrls.indexOf(request.url) !== -1) {
    event.respondWith(keptOrNetwork(request));
  }
});
