// The page's input, its resizing and its save lock (a part of the page's one script: the shell
// includes it inside its function, beside the loader).
  function layout() {
    // Drawn at the device's pixels, or fewer when the game's quality asks for them; the game lays
    // itself out in CSS pixels.
    const box = canvas.getBoundingClientRect();
    const device = window.devicePixelRatio || 1;
    const asked = window.Module && window.Module.deskforgeCanvasRatio;
    const ratio = asked > 0 ? Math.min(device, asked) : device;
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    // Sizing a canvas clears it, even to the size it has.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);
  layout();

  // The primary pointer: the mouse's left button, or the first finger until it lifts.
  let primary = null;
  function canvasPixel(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * canvas.width / box.width,
            (event.clientY - box.top) * canvas.height / box.height];
  }
  function send(kind, event) {
    if (!live()) return;
    const [x, y] = canvasPixel(event);
    Module._deskforge_pointer(kind, x, y, event.pointerType === "mouse" ? 0 : 1);
  }
  // Every finger on the canvas, in the order they came down. Two of them make the gesture a pinch
  // until the last lifts: the first finger still moves the pointer, and the game does not pan.
  const fingers = new Map();
  let pinching = false;
  let spread = 0;  // the first two fingers' distance at the last report
  function fingersApart() {
    const [a, b] = fingers.values();
    return Math.hypot(a[0] - b[0], a[1] - b[1]);
  }
  function touchFinger(kind, event) {
    if (event.pointerType !== "touch" || !live()) return;
    const before = fingers.size;
    if (kind === 2) fingers.delete(event.pointerId);
    else if (kind === 0 || fingers.has(event.pointerId)) fingers.set(event.pointerId, canvasPixel(event));
    if (fingers.size >= 2) {
      // The second finger makes it a pinch: whatever the first one pressed is not pressed.
      if (before < 2 && primary !== null) send(3, event);
      const now = fingersApart();
      // A finger that came or went changes which two are measured: no spread in that step.
      const ratio = fingers.size === before && spread > 0 && now > 0 ? now / spread : 1;
      spread = now;
      pinching = true;
      Module._deskforge_pinch(1, ratio);
    } else {
      spread = 0;
      if (pinching && fingers.size === 0) {
        pinching = false;
        Module._deskforge_pinch(0, 1);
      }
    }
  }
  canvas.addEventListener("pointerdown", function (event) {
    touchFinger(0, event);
    if (primary !== null || (event.pointerType === "mouse" && event.button !== 0)) return;
    primary = event.pointerId;
    try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* an already lifted pointer */ }
    send(0, event);
  });
  canvas.addEventListener("pointermove", function (event) {
    touchFinger(1, event);
    if (event.pointerId === primary) send(1, event);
  });
  // A cancelled press (the browser or the system took the touch) presses nothing.
  function lift(kind) {
    return function (event) {
      touchFinger(2, event);
      if (event.pointerId !== primary) return;
      primary = null;
      send(kind, event);
      if (event.type === "pointerup") answerGesture();
    };
  }
  canvas.addEventListener("pointerup", lift(2));
  canvas.addEventListener("pointercancel", lift(3));
  // The wheel zooms the office: notches of a mouse wheel, whatever unit the browser counts in. A
  // trackpad's pinch comes as a wheel with Ctrl held, its scale as exp(-deltaY / 100).
  canvas.addEventListener("wheel", function (event) {
    event.preventDefault();
    if (!live()) return;
    // The game looks where the wheel turns: over its UI, the wheel is not for the office.
    if (primary === null) send(1, event);
    const perNotch = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
    const notches = event.ctrlKey ? -event.deltaY / 100 / Math.log(1.1) : -event.deltaY / perNotch;
    Module._deskforge_wheel(notches);
  }, { passive: false });

  // The browser lets a page take the whole screen only inside the handler of the player's own tap
  // or key. The game runs the frame that answers the gesture there and then, and says which way it
  // wants the screen; the toggle then shows what the page really shows, also after the browser's
  // own Escape.
  let fullscreenAsked = false;
  function fullscreenShown() {
    return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
  }
  function fullscreenRefused() {
    Module._deskforge_fullscreen(fullscreenShown(), 1);
  }
  function answerGesture() {
    if (!live() || fullscreenAsked) return;
    const want = Module._deskforge_gesture();
    if (want === 0) return;
    const root = document.documentElement;
    const ask = want === 1 ? root.requestFullscreen || root.webkitRequestFullscreen
                           : document.exitFullscreen || document.webkitExitFullscreen;
    if (!ask || (want === 1 && (document.fullscreenEnabled || document.webkitFullscreenEnabled) === false)) {
      fullscreenRefused();
      return;
    }
    fullscreenAsked = true;
    let asked;
    try { asked = Promise.resolve(ask.call(want === 1 ? root : document)); } catch (e) { asked = Promise.reject(e); }
    asked.then(function () {}, fullscreenRefused).then(function () { fullscreenAsked = false; });
  }
  function fullscreenChanged() {
    if (live()) Module._deskforge_fullscreen(fullscreenShown(), 0);
  }
  document.addEventListener("fullscreenchange", fullscreenChanged);
  document.addEventListener("webkitfullscreenchange", fullscreenChanged);
  // Double-tap zoom and pinch zoom stay off, whatever the browser makes of the viewport tag.
  document.addEventListener("gesturestart", function (event) { event.preventDefault(); });
  document.addEventListener("dblclick", function (event) { event.preventDefault(); });
  // A lost context (the phone reclaimed the GPU) comes back as a fresh page: every save is already
  // in localStorage, so nothing is lost.
  canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();
    status.textContent = "The graphics were interrupted; Deskforge restarts when they return.";
    status.style.display = "block";
  });
  canvas.addEventListener("webglcontextrestored", function () { location.reload(); });
  // Keys as the game names them: + and - by what they type, wherever the layout puts them.
  function keyName(event) {
    if (event.key === "+" || event.key === "=" || event.key === "-") return event.key;
    return event.code === "Tab" && event.shiftKey ? "Shift+Tab" : event.code;
  }
  window.addEventListener("keydown", function (event) {
    if (!live()) return;
    // Tab walks the game's controls, not the page's; the arrows pan the office, not the page.
    if (event.code === "Tab" || event.code.startsWith("Arrow")) event.preventDefault();
    if (event.repeat) return;
    Module.ccall("deskforge_key", null, ["string", "number"], [keyName(event), 1]);
    answerGesture();
  });
  window.addEventListener("keyup", function (event) {
    if (live()) Module.ccall("deskforge_key", null, ["string", "number"], [keyName(event), 0]);
  });
  window.addEventListener("blur", function () { if (live()) Module._deskforge_keys_released(); });

  // One tab plays the save at a time. The tab holding the lock names itself in the save's owner
  // record, and the game saves only while the record names its tab: a later tab that takes over
  // writes its own name there, and the earlier one stops saving at its next frame.
  const kSaveLock = "deskforge-save";
  const tab = (window.crypto && crypto.randomUUID) ? crypto.randomUUID()
                                                   : Date.now() + "-" + Math.random().toString(36).slice(2);
  const another = document.getElementById("another");
  const elsewhere = document.getElementById("elsewhere");
  let mayStart = false;
  let waiting = false;
  function start() {
    try { window.localStorage.setItem("deskforge:owner", tab); } catch (e) { /* no storage: nothing saves */ }
    another.style.display = "none";
    if (shownScreen === "loading") loading.hidden = !!Module.deskforgeReady;
    mayStart = true;
    if (waiting) Module.removeRunDependency("deskforge-save-lock");
    waiting = false;
  }
  function play(options) {
    if (!navigator.locks) return start();
    navigator.locks.request(kSaveLock, options, function (lock) {
      if (!lock) {
        loading.hidden = true;
        another.style.display = "block";
        return undefined;
      }
      start();
      return new Promise(function () {});  // held for the page's life
    }).catch(function (error) {
      // Taken by a later tab.
      if (error && error.name === "AbortError") {
        elsewhere.style.display = "block";
        Module.deskforgeElsewhere = true;
      }
    });
  }
  document.getElementById("takeover").addEventListener("click", function () { play({ steal: true }); });
