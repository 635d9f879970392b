// Starts the game on the page: downloads the script, the WebAssembly and the data package
// side by side with one progress bar, then hands them to the game's runtime. Also the page's
// side of things the game cannot do itself: waking the sound on a tap, the browser's back
// button, full screen, and what the page shows when the game fails or closes.
(function () {
  "use strict";

  var files = JSON.parse(document.getElementById("fixbench-files").textContent);
  var canvas = document.getElementById("canvas");
  var loader = document.getElementById("loader");
  var fill = document.getElementById("loader-fill");
  var statusLine = document.getElementById("loader-status");
  var again = document.getElementById("loader-again");

  function url(name) {
    var file = files[name];
    return file && file.v ? name + "?v=" + file.v : name;
  }

  var failed = false; // once the page says why the game cannot start, nothing overwrites it

  function showStatus(text) {
    if (!failed) statusLine.textContent = text;
  }

  function fail(message) {
    loader.hidden = false;
    showStatus("The game cannot start.\n" + message);
    failed = true;
    again.hidden = false;
    console.error("fixbench: " + message);
  }

  // "Try again" drops the copies kept for offline play first: a damaged one must not be what
  // the next start is given again. The worker fetches anew what is no longer kept.
  again.addEventListener("click", function () {
    var dropped = window.caches
      ? caches.keys().then(function (names) {
          return Promise.all(
            names
              .filter(function (name) {
                return name.indexOf("fixbench-") === 0;
              })
              .map(function (name) {
                return caches.delete(name);
              })
          );
        })
      : Promise.resolve();
    dropped
      .catch(function () {})
      .then(function () {
        location.reload();
      });
  });

  // --- Sound. Browsers keep every AudioContext suspended until the player touches the page,
  // and on phones only touchend and pointerup count. The game's sound library makes its
  // context itself, so the constructor is wrapped to know it.
  var audioContexts = [];
  var audioPaused = false; // the page is hidden: the game asked for silence
  var NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    var TrackedAudioContext = function (options) {
      var context =
        options === undefined ? new NativeAudioContext() : new NativeAudioContext(options);
      audioContexts.push(context);
      return context;
    };
    TrackedAudioContext.prototype = NativeAudioContext.prototype;
    window.AudioContext = TrackedAudioContext;
    if (window.webkitAudioContext) window.webkitAudioContext = TrackedAudioContext;
  }

  function wakeAudio() {
    if (audioPaused) return;
    audioContexts.forEach(function (context) {
      if (context.state !== "running" && context.state !== "closed") {
        context.resume().catch(function () {});
      }
    });
  }
  ["touchend", "pointerup", "keydown", "mousedown", "touchstart"].forEach(function (type) {
    window.addEventListener(type, wakeAudio, { capture: true, passive: true });
  });

  // --- No browser gestures over the game: long-press menu, pinch on iOS, double-tap zoom. The
  // page's own cards may still be zoomed.
  document.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });
  ["gesturestart", "gesturechange", "dblclick"].forEach(function (type) {
    document.addEventListener(type, function (event) {
      if (type === "dblclick" || event.target === canvas) event.preventDefault();
    });
  });

  // --- The browser's back button is the game's back key: one history entry is kept on top
  // of the page; going back from it reaches the game and puts it back.
  var backTrap = !!(window.history && history.pushState);
  if (backTrap) history.pushState({ fixbench: true }, "");
  window.addEventListener("popstate", function () {
    if (!backTrap) return;
    if (window.Module && Module._fb_web_back) Module._fb_web_back();
    history.pushState({ fixbench: true }, "");
  });

  // --- Full screen, only where the browser has the Fullscreen API for elements.
  var fullscreenButton = document.getElementById("fullscreen");
  var root = document.documentElement;
  var requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  var fullscreenEnabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  function isFullscreen() {
    return !!(document.fullscreenElement || document.webkitFullscreenElement);
  }
  // The button sits on a letterbox bar, never over the picture nor under the notch: as large as
  // a fingertip where the bar allows (48 px), smaller on a narrow bar, and not at all where there
  // is no bar to hold it. The game says where its picture is (fixbench.picture); until then it
  // is taken as centred at its aspect ratio, 85:48.
  var picture = null;
  var buttonMargin = 4;
  var fullscreenFits = true;
  function safeInset(side) {
    var value = getComputedStyle(root).getPropertyValue("--safe-" + side);
    return parseFloat(value) || 0;
  }
  function pictureOnPage() {
    if (picture) return picture;
    var w = window.innerWidth;
    var h = window.innerHeight;
    var width = Math.min(w, (h * 85) / 48);
    var height = Math.min(h, (w * 48) / 85);
    return { left: (w - width) / 2, top: (h - height) / 2 };
  }
  function placeFullscreenButton() {
    // Beside the picture (a landscape screen wider than the game), else above it.
    var left = safeInset("left");
    var top = safeInset("top");
    var shown = pictureOnPage();
    var sideRoom = shown.left - left;
    var topRoom = shown.top - top;
    var room = Math.max(sideRoom, topRoom) - 2 * buttonMargin;
    var size = Math.min(48, Math.floor(room));
    fullscreenFits = size >= 32;
    if (fullscreenFits) {
      fullscreenButton.style.width = size + "px";
      fullscreenButton.style.height = size + "px";
      fullscreenButton.style.left = left + buttonMargin + "px";
      fullscreenButton.style.top = top + buttonMargin + "px";
    }
  }
  function updateFullscreenButton() {
    placeFullscreenButton();
    fullscreenButton.hidden =
      !requestFullscreen || !fullscreenEnabled || isFullscreen() || !fullscreenFits;
  }
  window.addEventListener("resize", updateFullscreenButton);
  fullscreenButton.addEventListener("click", function () {
    var asked = requestFullscreen.call(root, { navigationUI: "hide" });
    Promise.resolve(asked)
      .then(function () {
        if (screen.orientation && screen.orientation.lock) {
          return screen.orientation.lock("landscape");
        }
      })
      .catch(function () {});
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", updateFullscreenButton);
  document.addEventListener("webkitfullscreenchange", updateFullscreenButton);

  // --- Offline: the service worker keeps this build for the next visit (service-worker.js).
  // Registered once every content pack is here, so that it copies the files the browser has
  // just downloaded instead of fetching them again beside the game's own download. Browsers
  // have workers only in a secure context (https, or this machine's own address): on a plain
  // http:// address of the network there is none, and the game plays from the network as it
  // always did.
  function keepForOffline() {
    try {
      if (!window.isSecureContext || !navigator.serviceWorker) return;
      navigator.serviceWorker.register("service-worker.js").catch(function (error) {
        console.warn("fixbench: the game is not kept for offline play: " + error.message);
      });
    } catch (error) {
      console.warn("fixbench: the game is not kept for offline play: " + error.message);
    }
  }

  // --- Saved progress: IndexedDB, whose strict transactions are on disk when they report
  // done (localStorage reaches the disk whenever the browser gets to it, so a browser killed
  // soon after an unlock lost it). Opened beside the download; the game reads the items
  // read here and writes through platform/device/web/browser_storage.cpp. The item an
  // earlier version kept in localStorage is carried over once, then removed from there. Where
  // IndexedDB cannot be opened the game keeps using localStorage.
  var storeItem = "fixbench.store";
  function openSaves() {
    return new Promise(function (resolve) {
      var opening;
      try {
        opening = indexedDB.open("fixbench", 1);
      } catch (error) {
        resolve(null);
        return;
      }
      opening.onupgradeneeded = function () {
        opening.result.createObjectStore("saves");
      };
      opening.onerror = function () {
        console.warn("fixbench: saved progress stays in localStorage: " + opening.error);
        resolve(null);
      };
      opening.onsuccess = function () {
        var db = opening.result;
        var items = new Map();
        var tx = db.transaction("saves", "readwrite", { durability: "strict" });
        var store = tx.objectStore("saves");
        var cursor = store.openCursor();
        var older = null;
        cursor.onsuccess = function () {
          var at = cursor.result;
          if (at) {
            items.set(String(at.key), at.value);
            at.continue();
            return;
          }
          if (items.has(storeItem)) return;
          try {
            older = localStorage.getItem(storeItem);
          } catch (error) {
            older = null;
          }
          if (older !== null) {
            items.set(storeItem, older);
            store.put(older, storeItem);
          }
        };
        tx.oncomplete = function () {
          if (older !== null) {
            try {
              localStorage.removeItem(storeItem);
            } catch (error) {
              // it stays; IndexedDB is read first from now on
            }
          }
          var channel = window.BroadcastChannel ? new BroadcastChannel("fixbench.saves") : null;
          var saves = { db: db, items: items, channel: channel };
          // Another tab saved: its text is read, and the game takes it in.
          if (channel) {
            channel.onmessage = function (event) {
              var reading = db.transaction("saves", "readonly").objectStore("saves").get(event.data);
              reading.onsuccess = function () {
                if (typeof reading.result !== "string") return;
                items.set(event.data, reading.result);
                if (window.Module && Module._fb_web_saves_changed) Module._fb_web_saves_changed();
              };
            };
          }
          resolve(saves);
        };
        tx.onabort = function () {
          console.warn("fixbench: saved progress stays in localStorage: " + tx.error);
          resolve(null);
        };
      };
    });
  }
  var savesReady = openSaves();
  var notSavingNotice = document.getElementById("not-saving");

  // --- What the game calls on the page (apps/web/web_page.cpp), and what tests and curious
  // players may ask it from the console.
  function ask(name, argument) {
    if (!window.Module || !Module.ccall || !Module.calledRun) return null;
    var types = argument === undefined ? [] : ["string"];
    var args = argument === undefined ? [] : [argument];
    return JSON.parse(Module.ccall(name, "string", types, args));
  }

  var fixbench = (window.fixbench = {
    // Start-up milestones, in ms after navigation start: the download in and the WebAssembly
    // compiled, its runtime ready, the first frame on the canvas.
    loadedAt: null,
    runtimeAt: null,
    firstFrameAt: null,
    keptAt: null, // every pack is here and handed to the worker to keep
    startup: null, // ms spent in each start-up step inside the game
    firstFrame: function (times) {
      fixbench.firstFrameAt = performance.now();
      fixbench.startup = times ? JSON.parse(times) : null;
      // Gone in the same frame the game first shows: nothing of it fades over the first scene.
      loader.hidden = true;
      updateFullscreenButton();
    },
    picture: function (rect) {
      picture = JSON.parse(rect);
      updateFullscreenButton();
    },
    failed: function (message) {
      fail(message);
    },
    quit: function () {
      if (backTrap) {
        backTrap = false;
        history.back();
      }
      fullscreenButton.hidden = true;
      document.getElementById("closed").hidden = false;
    },
    saves: null, // IndexedDB and the items read from it, once opened
    notSaving: function (shown) {
      notSavingNotice.hidden = !shown;
    },
    keepStorage: function () {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});
      }
    },
    reload: function (reason) {
      console.warn("fixbench: starting again: " + reason);
      location.reload();
    },
    suspendAudio: function () {
      audioPaused = true;
      audioContexts.forEach(function (context) {
        if (context.state === "running") context.suspend().catch(function () {});
      });
    },
    resumeAudio: function () {
      audioPaused = false;
      wakeAudio();
    },
    audioState: function () {
      return audioContexts.length ? audioContexts[0].state : "none";
    },
    probe: function (path) {
      return ask("fb_web_probe", path);
    },
    targets: function (path) {
      return ask("fb_web_targets", path);
    },
    store: function () {
      return ask("fb_web_store");
    },
    // Every text drawn now: its letters' box, its em's height (CSS px) and its colour.
    texts: function () {
      return ask("fb_web_texts");
    },
    state: function () {
      return ask("fb_web_state");
    },
    // The atlas pages drawn in the browser: their sizes, scale and how long drawing took.
    art: function () {
      return ask("fb_web_art");
    },
  });

  document.getElementById("closed-again").addEventListener("click", function () {
    location.reload();
  });

  // --- The download: the script, the WebAssembly and the data package (what the menu needs)
  // side by side, the WebAssembly compiled while it streams in. One bar for all of them counts
  // the bytes that travel: a compressed response says its size on the wire (Content-Length),
  // and each file's share of it arrives as its unpacked bytes do.
  var names = ["fixbench.js", "fixbench.wasm", "fixbench.data"];
  var unpacked = {}; // bytes of each file as the game reads them
  var onWire = {}; // bytes of each file as they travel, once its response has said
  var loaded = {}; // unpacked bytes arrived so far
  names.forEach(function (name) {
    unpacked[name] = (files[name] && files[name].size) || 0;
  });

  function travelled(name) {
    var whole = unpacked[name];
    return whole > 0 ? (Math.min(loaded[name] || 0, whole) / whole) * onWire[name] : 0;
  }

  function showProgress() {
    var known = names.every(function (name) {
      return onWire[name] !== undefined;
    });
    if (!known) {
      fill.style.width = "0%";
      showStatus("Loading 0%");
      return;
    }
    var total = names.reduce(function (sum, name) {
      return sum + onWire[name];
    }, 0);
    var done = names.reduce(function (sum, name) {
      return sum + travelled(name);
    }, 0);
    var part = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (part * 100).toFixed(1) + "%";
    showStatus(
      "Loading " +
        Math.round(part * 100) +
        "% (" +
        Math.round(done / 1024) +
        " of " +
        Math.round(total / 1024) +
        " KB)"
    );
  }

  // What `response` will take on the wire: its Content-Length when it is compressed, else the
  // file's own size (also where the length is not told).
  function wireSize(name, response) {
    var encoding = (response.headers.get("Content-Encoding") || "identity").toLowerCase();
    var length = parseInt(response.headers.get("Content-Length") || "", 10);
    return encoding !== "identity" && length > 0 ? length : unpacked[name];
  }

  // The response with a body that moves the bar as it is read.
  function counted(name, response) {
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    onWire[name] = wireSize(name, response);
    showProgress();
    if (!response.body || !response.body.getReader || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var seen = 0;
    var body = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) {
            controller.close();
            return;
          }
          seen += step.value.length;
          loaded[name] = seen;
          showProgress();
          controller.enqueue(step.value);
        });
      },
      cancel: function (why) {
        return reader.cancel(why);
      },
    });
    var type = response.headers.get("Content-Type") || "application/octet-stream";
    return new Response(body, { headers: { "Content-Type": type } });
  }

  function fetchCounted(name) {
    return fetch(url(name)).then(function (response) {
      return counted(name, response);
    });
  }

  function whole(name) {
    return fetchCounted(name).then(function (response) {
      return response.arrayBuffer().then(function (buffer) {
        loaded[name] = buffer.byteLength;
        showProgress();
        return buffer;
      });
    });
  }

  function compiled(name) {
    return fetchCounted(name).then(function (response) {
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function (buffer) {
        return WebAssembly.compile(buffer);
      });
    });
  }

  // --- The rest of the content comes in packs (the sounds, each level), fetched when the game
  // asks, once the menu shows (apps/web/web_content.h). A pack that cannot be fetched is asked
  // for again a little later.
  var packsOnTheirWay = {};

  function handOver(name, bytes) {
    var at = Module._malloc(bytes.length);
    try {
      Module.HEAPU8.set(bytes, at);
      Module.ccall("fb_web_pack", null, ["string", "number", "number"], [name, at, bytes.length]);
    } finally {
      Module._free(at);
    }
  }

  function fetchPack(name) {
    if (packsOnTheirWay[name]) return;
    packsOnTheirWay[name] = true;
    var file = name + ".pack";
    fetch(url(file))
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + " " + response.statusText);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        delete packsOnTheirWay[name];
        handOver(name, new Uint8Array(buffer));
      })
      .catch(function (error) {
        console.warn("fixbench: " + file + " did not come (" + error.message + "); asking again");
        setTimeout(function () {
          delete packsOnTheirWay[name];
          Module.ccall("fb_web_pack_failed", null, ["string"], [name]);
        }, 3000);
      });
  }
  fixbench.wantPack = fetchPack;
  // Kept for offline play once every pack is here: the worker copies what the page fetched.
  fixbench.allContent = function () {
    fixbench.keptAt = performance.now();
    keepForOffline();
  };

  function queryArguments() {
    var args = [];
    var query = new URLSearchParams(location.search);
    if (/^\d+$/.test(query.get("scene") || "")) args.push("--scene", query.get("scene"));
    if (query.get("mute") === "1") args.push("--mute");
    if (/^\d+(\.\d+)?$/.test(query.get("artScale") || "")) args.push("--art-scale", query.get("artScale"));
    return args;
  }

  function hexToBase64(hex) {
    var bytes = "";
    for (var i = 0; i + 1 < hex.length; i += 2) {
      bytes += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
    }
    return btoa(bytes);
  }

  // A script that loads but breaks before the game starts (it was cut short on its way) says
  // so, instead of leaving the page on "Starting..." for ever.
  window.addEventListener("error", function (event) {
    if (fixbench.runtimeAt || !event.filename || event.filename.indexOf("fixbench.js") === -1) {
      return;
    }
    fail("fixbench.js cannot be run (" + event.message + "). Try again.");
  });

  showProgress();
  var wasm = compiled("fixbench.wasm");
  var script = fetchCounted("fixbench.js").then(function (response) {
    return response.arrayBuffer().then(function (buffer) {
      loaded["fixbench.js"] = buffer.byteLength;
      showProgress();
    });
  });
  Promise.all([script, whole("fixbench.data"), savesReady])
    .then(function (parts) {
      var data = parts[1];
      fixbench.saves = parts[2];
      window.Module = {
        canvas: canvas,
        arguments: queryArguments(),
        getPreloadedPackage: function () {
          var package_ = data;
          data = null; // read once; the runtime keeps its own copy in its file system
          return package_;
        },
        instantiateWasm: function (imports, receive) {
          wasm
            .then(function (module) {
              return WebAssembly.instantiate(module, imports).then(function (instance) {
                fixbench.loadedAt = performance.now();
                showStatus("Starting\u2026");
                receive(instance, module);
              });
            })
            .catch(function (error) {
              fail("The game's code did not load (" + error.message + "). Try again.");
            });
          return {};
        },
        locateFile: url,
        onRuntimeInitialized: function () {
          fixbench.runtimeAt = performance.now();
        },
        onAbort: function (what) {
          fail(String(what));
        },
      };
      // The script came a moment ago: the browser takes it from its cache, checked against
      // the digest this page names, so that a damaged copy is refused rather than run half.
      var element = document.createElement("script");
      element.src = url("fixbench.js");
      if (files["fixbench.js"] && files["fixbench.js"].sha256) {
        element.integrity = "sha256-" + hexToBase64(files["fixbench.js"].sha256);
      }
      element.onerror = function () {
        fail("fixbench.js cannot be run: it did not load whole. Try again.");
      };
      document.body.appendChild(element);
    })
    .catch(function (error) {
      fail("The download failed (" + error.message + "). Check the connection and try again.");
    });
  wasm.catch(function (error) {
    fail("The download failed (" + error.message + "). Check the connection and try again.");
  });
})();
