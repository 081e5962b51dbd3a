// What a phone expects of the page (the device side of BrowserHost.cpp): sound that starts with the
// first tap and stops while the tab is hidden, a drawing context that comes back after the browser
// takes it away, vibration, and full screen on the first tap.
(function () {
  var audio = function () { return Module['SDL2'] && Module['SDL2'].audioContext; };
  var unlocked = false;
  var hidden = function () { return typeof document !== 'undefined' && document.visibilityState === 'hidden'; };

  // A browser counts a tap as a user gesture only at its end (touchend, pointerup, click), not at
  // touchstart: resume on each of these until the context runs.
  var gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  function unlock() {
    var ctx = audio();
    if (!ctx || hidden()) return;
    if (ctx.state === 'running') { unlocked = true; stopListening(); return; }
    ctx.resume().then(function () {
      if (ctx.state !== 'running') return;
      unlocked = true;
      stopListening();
      // Hidden while the resume was on its way: quiet after all.
      if (hidden()) ctx.suspend();
    }, function () {});
  }
  function stopListening() {
    gestures.forEach(function (type) { window.removeEventListener(type, unlock, true); });
  }
  gestures.forEach(function (type) { window.addEventListener(type, unlock, true); });

  // Hidden, the game is quiet; back in view it sounds again, if it ever did.
  document.addEventListener('visibilitychange', function () {
    var ctx = audio();
    if (!ctx) return;
    if (hidden()) {
      if (ctx.state === 'running') ctx.suspend();
    } else if (unlocked && !Module['ended']) {
      ctx.resume();
    }
  });
  Module['soundUnlocked'] = function () { return unlocked; };

  // Full screen on the first tap, where the browser allows it and the game is not full screen yet
  // (an installed app's own window).
  var wantFullscreen = true;
  window.addEventListener('pointerup', function (event) {
    if (!wantFullscreen || event.pointerType !== 'touch') return;
    wantFullscreen = false;
    var root = document.documentElement;
    var standalone = window.matchMedia && matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (standalone || document.fullscreenElement || !root.requestFullscreen || !document.fullscreenEnabled) return;
    root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
  }, true);

  // Vibration, where the device has it; the game decides when (and whether the player wants it).
  // Browsers refuse it (with a console error) until the page has been touched.
  Module['vibrate'] = function (ms) {
    var touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (typeof navigator.vibrate === 'function' && touched) navigator.vibrate(ms);
  };

  // The share sheet where the browser has one (it needs the tap that asked for it), else the
  // clipboard. The game hears where it went (upswing_share_done, numbered as its ShareOutcome:
  // 0 the sheet, 1 copied, 2 the clipboard refused it, 3 nowhere), so it can say "copied". A sheet
  // the player cancels changes nothing; one the browser refuses falls back to the clipboard.
  Module['share'] = function (text, id) {
    function answer(outcome) {
      if (runtimeInitialized && !Module['ended']) Module['_upswing_share_done'](id, outcome);
    }
    function copy() {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return answer(3);
      navigator.clipboard.writeText(text).then(function () { answer(1); }, function () { answer(2); });
    }
    if (typeof navigator.share !== 'function') return copy();
    navigator.share({ text: text }).then(function () { answer(0); }, function (error) {
      if (error && error.name === 'AbortError') answer(0);
      else copy();
    });
  };

  // A lost WebGL context (phones drop those of background tabs) is only given back to a page that
  // asks for it by preventing the default. Once restored, the game makes its renderer again.
  var canvas = Module['canvas'];
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    Module['contextLost'] = (Module['contextLost'] || 0) + 1;
  }, false);
  canvas.addEventListener('webglcontextrestored', function () {
    Module['contextRestored'] = (Module['contextRestored'] || 0) + 1;
    if (runtimeInitialized && !Module['ended']) Module['_upswing_context_restored']();
  }, false);

  // Deleting the old renderer's GL context would also drop every input handler on the canvas,
  // SDL's touch and mouse handlers with them, and nothing registers them again: the canvas keeps
  // its handlers for as long as the game runs.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (typeof JSEvents !== 'object') return;
    var removeAll = JSEvents.removeAllHandlersOnTarget;
    JSEvents.removeAllHandlersOnTarget = function (target) {
      if (target === canvas && !Module['ended']) return;
      return removeAll.apply(JSEvents, arguments);
    };
  });
})();
