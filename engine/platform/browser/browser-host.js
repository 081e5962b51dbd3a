// The page side of the browser host (BrowserHost.cpp): the data directory on IndexedDB, the
// browser's own back as the game's back key, and its connection as the game's network. Runs before
// the game's code starts.
Module['preRun'] = Module['preRun'] || [];

// A page has no user name; the game services greet the player by this one.
Module['preRun'].push(function () {
  ENV['USER'] = 'Player';
});

// Stored data is read back before main runs, so the game starts with its settings and scores.
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('upswing-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('upswing: the stored data could not be read (' + err + '); starting without it');
    removeRunDependency('upswing-data');
  });
});

// Called after each complete write. One store at a time: a write during a store is taken by the
// next one. IndexedDB commits each store whole, so a tab closed mid-store keeps the last one.
(function () {
  var storing = false, again = false, waiting = [];
  Module['storeData'] = function () {
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err) console.warn('upswing: the data could not be stored (' + err + ')');
      if (again) { again = false; Module['storeData'](); return; }
      waiting.splice(0).forEach(function (f) { f(); });
    });
  };
  // Runs `f` once nothing is waiting to be stored.
  Module['whenStored'] = function (f) {
    if (storing) waiting.push(f); else f();
  };
})();

// The browser's back: one extra history entry stands in front of the page; stepping back from it
// is the back key, and the entry is put back. Once the game has ended the browser's back is its own.
Module['preRun'].push(function () {
  if (!history.state || history.state.upswing !== 'game') {
    history.replaceState({ upswing: 'page' }, '');
    history.pushState({ upswing: 'game' }, '');
  }
  window.addEventListener('popstate', function () {
    if (Module['ended'] || !runtimeInitialized) return;
    history.pushState({ upswing: 'game' }, '');
    Module['_upswing_back']();
  });
});

// The stand-in ad network and game services see the browser's own connection: off line at start
// is passed as an option, and later changes as they happen.
if (typeof navigator !== 'undefined' && navigator.onLine === false) {
  Module['arguments'] = (Module['arguments'] || []).concat(['--network', 'off']);
}
Module['preRun'].push(function () {
  window.addEventListener('online', function () { if (runtimeInitialized && !Module['ended']) Module['_upswing_network'](1); });
  window.addEventListener('offline', function () { if (runtimeInitialized && !Module['ended']) Module['_upswing_network'](0); });
});

// What is on screen for a finger and an eye, as JSON (TouchTargets.hpp): the page's tests read it
// to measure the buttons and the type in CSS pixels.
Module['touchTargets'] = function () {
  return runtimeInitialized && !Module['ended'] ? JSON.parse(UTF8ToString(Module['_upswing_touch_targets']())) : null;
};
