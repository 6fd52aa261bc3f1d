// The page before the game runs and once it cannot: the counted download, the screens for no
// WebGL2, a failed download and a crash, the service worker, and the screen reader's live regions
// (a part of the page's one script: the shell includes it inside its function).
  // The last lines the game logged, for the crash screen.
  const kKeptLines = 40;
  const logLines = [];
  function keepLine(text) {
    logLines.push(String(text));
    if (logLines.length > kKeptLines) logLines.shift();
  }

  // Which of the page's screens shows (the loading screen until the first frame hides it).
  let shownScreen = "loading";
  function show(which) {
    shownScreen = which;
    for (const id of ["loading", "nogl", "failed", "crash"]) document.getElementById(id).hidden = id !== which;
  }

  // The game cannot go on: its last log lines to copy, and a reload. Only the first reason counts.
  function crash(title, what) {
    if (crashed) return;
    crashed = true;
    if (what) keepLine(what);
    document.getElementById("crash-title").textContent = title;
    document.getElementById("crash-log").value = logLines.join("\n");
    another.style.display = "none";
    show("crash");
    document.getElementById("reload").focus();
    rejectReady(new Error(what || title));
  }
  document.getElementById("reload").addEventListener("click", function () { location.reload(); });
  document.getElementById("copy-log").addEventListener("click", function () {
    const log = document.getElementById("crash-log");
    const copied = function () { document.getElementById("copy-log").textContent = "Copied"; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(log.value).then(copied, function () { log.select(); });
    } else {
      log.select();
      if (document.execCommand("copy")) copied();
    }
  });
  window.addEventListener("error", function (event) {
    // Once the game's script runs, an error nobody caught has stopped its frames for good.
    if (!Module.deskforgeScriptRan) return;
    crash(Module.deskforgeReady ? "Deskforge stopped working" : "Deskforge could not start",
          String(event.error && event.error.stack ? event.error.stack : event.message));
  });

  function cannotDraw(why) {
    if (crashed) return;
    crashed = true;
    document.getElementById("nogl-why").textContent = why ? " (" + why + ")" : "";
    another.style.display = "none";
    show("nogl");
    rejectReady(new Error("no WebGL2" + (why ? ": " + why : "")));
  }
  function hasWebGL2() {
    try {
      const gl = window.WebGL2RenderingContext && document.createElement("canvas").getContext("webgl2");
      if (!gl) return false;
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();  // browsers keep only a few contexts: give this one back
      return true;
    } catch (e) {
      return false;
    }
  }

  // The download, counted as it arrives. The sizes come from the build: a compressed response's
  // length is not what the browser hands over.
  const fetched = {};
  const got = {};
  function megabytes(bytes) { return (bytes / 1e6).toFixed(1); }
  function progress() {
    let done = 0;
    let total = 0;
    for (const file of kFiles) {
      done += fetched[file] || 0;
      total += (build.sizes && build.sizes[file]) || 0;
    }
    const bar = document.getElementById("loading-bar");
    const bytes = document.getElementById("loading-bytes");
    if (total > 0) {
      bar.max = total;
      bar.value = Math.min(done, total);
      bytes.textContent = megabytes(Math.min(done, total)) + " of " + megabytes(total) + " MB";
    } else {
      bytes.textContent = megabytes(done) + " MB";
    }
  }
  function address(file) { return build.version ? file + "?v=" + build.version : file; }
  async function fetchCounted(file) {
    fetched[file] = 0;
    const response = await fetch(address(file));
    if (!response.ok) throw new Error(file + ": the server answered " + response.status + " " + response.statusText);
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      fetched[file] = whole.length;
      progress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      fetched[file] += value.length;
      progress();
    }
    const whole = new Uint8Array(fetched[file]);
    let at = 0;
    for (const part of parts) { whole.set(part, at); at += part.length; }
    return whole;
  }
  async function download() {
    show("loading");
    document.getElementById("loading-text").textContent = "Downloading the game\u2026";
    progress();
    // Every fetch ends before the page says one failed, so a retry never runs beside one still going.
    const results = await Promise.allSettled(kFiles.filter(function (file) { return !got[file]; }).map(async function (file) {
      got[file] = await fetchCounted(file);
    }));
    const failure = results.find(function (result) { return result.status === "rejected"; });
    if (failure) {
      const error = failure.reason;
      document.getElementById("failed-why").textContent = String(error && error.message ? error.message : error);
      show("failed");
      document.getElementById("retry").focus();
      return;
    }
    document.getElementById("loading-text").textContent = "Starting...";
    // Drawn before the game's script takes the main thread to compile and set itself up.
    await new Promise(function (done) { requestAnimationFrame(function () { setTimeout(done, 0); }); });
    keepDownloads();
    Module.deskforgeScriptRan = true;
    const script = document.createElement("script");
    script.textContent = new TextDecoder().decode(got["index.js"]);
    document.body.appendChild(script);
  }
  document.getElementById("retry").addEventListener("click", download);

  // The service worker keeps this build for starts without network. On the first visit, what the
  // page has just downloaded goes into the build's cache first, so the worker need not fetch it
  // again. Later the files came from a worker, and a newer one may have dropped this build's cache.
  let keptDownloads = Promise.resolve();
  function keepDownloads() {
    if (!build.version || !window.caches || !("serviceWorker" in navigator) || navigator.serviceWorker.controller) return;
    keptDownloads = caches.open("deskforge-" + build.version).then(function (cache) {
      return Promise.all([["index.js", "text/javascript"], ["index.wasm", "application/wasm"]].map(function (entry) {
        return cache.put(address(entry[0]), new Response(got[entry[0]], { headers: { "content-type": entry[1] } }));
      }));
    }).catch(function (error) { console.warn("the page's cache: " + error); });
  }
  function installWorker() {
    if (!build.version || !("serviceWorker" in navigator) || !window.isSecureContext) return;
    keptDownloads.then(function () {
      return navigator.serviceWorker.register("sw.js");
    }).then(function (registration) {
      // Each start asks whether a newer build is out; it takes over by the next start.
      return registration.update();
    }).catch(function (error) { console.warn("the service worker: " + error); });
  }

  const announcer = document.getElementById("announcer");
  const focused = document.getElementById("focused");
  // A live region speaks when its text changes: the same notice again is cleared first, so it is
  // heard again.
  function announce(text) {
    if (announcer.textContent === text) {
      announcer.textContent = "";
      setTimeout(function () { announcer.textContent = text; }, 50);
    } else {
      announcer.textContent = text;
    }
  }
