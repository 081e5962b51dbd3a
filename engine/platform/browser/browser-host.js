// The page side of the browser host (BrowserHost.cpp): the data directory kept in IndexedDB, the
// browser's own back as the game's back key, and its connection as the game's network. Runs before
// the game's code starts.
Module['preRun'] = Module['preRun'] || [];

// A page has no user name; the game services greet the player by this one.
Module['preRun'].push(function () {
  ENV['USER'] = 'Player';
});

// Stored data. The data directory lives in memory while the game runs, and each of its files is
// one record of the game's own IndexedDB database, read before main runs and written as soon as
// the game has written the file. One tab writes at a time (a Web Lock held for the tab's life);
// another reads what is stored, says it will not save, and keeps its changes in memory, as a
// second game on the desktop does. Every step ends in bounded time: storage that fails or never
// answers leaves the game playing in memory, with one message on screen and in the console.
(function () {
  var ROOT = '/data';
  var DB_NAME = 'upswing';
  // Where the first browser builds kept the same records, one per file (IDBFS's layout).
  var OLD_DB_NAME = '/data';
  var FILES = 'FILE_DATA', ASIDE = 'kept-aside', META = 'meta';
  var LOCK = 'upswing-data';
  var ANSWER_MS = 4000;  // the longest any one storage step may take before it counts as failed

  var db = null;         // open while this tab may store
  var writer = false;    // this tab holds the lock
  var stored = new Map();  // path -> the bytes the database holds for it
  var pending = 0, waiting = [];
  var storeFailing = false;

  // One line for the player on screen, and the same (with its detail) in the console.
  function notice(text, detail) {
    console.warn('upswing: ' + text + (detail ? ' (' + detail + ')' : ''));
    if (typeof document === 'undefined' || !document.body) return;
    var el = document.getElementById('upswing-notice');
    if (!el) {
      el = document.createElement('div');
      el.id = 'upswing-notice';
      el.setAttribute('role', 'status');
      el.style.cssText = 'position:fixed;left:50%;top:calc(env(safe-area-inset-top, 0px) + 12px);' +
        'transform:translateX(-50%);max-width:88vw;box-sizing:border-box;padding:8px 14px;' +
        'border-radius:10px;background:rgba(10,14,30,.8);color:#fff;text-align:center;' +
        'font:15px/1.35 "DejaVu Sans",system-ui,sans-serif;pointer-events:none;z-index:10;' +
        'transition:opacity .6s';
      document.body.appendChild(el);
    }
    el.textContent = text;
    el.style.opacity = '1';
    clearTimeout(el.hideTimer);
    el.hideTimer = setTimeout(function () { el.style.opacity = '0'; }, 10000);
  }
  function why(err) {
    if (!err) return 'no reason given';
    return (err.name || 'Error') + (err.message ? ': ' + err.message : '');
  }

  // Runs `step(done)` and calls `then(ok, value)` once: with what `done` gave, or with false when
  // the step did not answer in time (a late answer is then dropped).
  function bounded(step, then) {
    var settled = false;
    var timer = setTimeout(function () { if (!settled) { settled = true; then(false, 'no answer'); } }, ANSWER_MS);
    function done(ok, value) {
      if (settled) return false;
      settled = true;
      clearTimeout(timer);
      then(ok, value);
      return true;
    }
    try { step(done); } catch (e) { done(false, e); }
  }

  // True when this tab is the only one that writes: it holds the lock until it is closed or
  // reloaded. Without the Web Locks API (an insecure origin) every tab writes, as before.
  function takeLock(then) {
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks || !locks.request) { then(true); return; }
    bounded(function (done) {
      locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (!done(true, !!lock) || !lock) return undefined;
        return new Promise(function () {});  // held for the life of the page
      }).catch(function (e) { done(false, e); });
    }, function (ok, held) {
      if (!ok) console.warn('upswing: the tab lock did not answer (' + why(held) + '); saving anyway');
      then(ok ? held : true);
    });
  }

  // Opens `name`; with `create` false a database that does not exist yet is not made (null).
  function openDb(name, create, then) {
    bounded(function (done) {
      var req = indexedDB.open(name, create ? 1 : undefined);
      var made = false;
      req.onupgradeneeded = function (e) {
        if (!create) { made = true; e.target.transaction.abort(); return; }
        var d = req.result;
        if (!d.objectStoreNames.contains(FILES)) d.createObjectStore(FILES);
        if (!d.objectStoreNames.contains(ASIDE)) d.createObjectStore(ASIDE, { autoIncrement: true });
        if (!d.objectStoreNames.contains(META)) d.createObjectStore(META);
      };
      req.onsuccess = function () { if (!done(true, req.result)) req.result.close(); };
      req.onerror = function (e) {
        e.preventDefault();
        if (made) done(true, null); else done(false, req.error);
      };
    }, then);
  }

  // Every record of `storeName` as [key, value] pairs, in key order.
  function readAll(d, storeName, then) {
    bounded(function (done) {
      if (!d.objectStoreNames.contains(storeName)) { done(true, []); return; }
      var out = [];
      var tx = d.transaction([storeName], 'readonly');
      var req = tx.objectStore(storeName).openCursor();
      req.onsuccess = function () {
        var c = req.result;
        if (!c) return;
        out.push([c.key, c.value]);
        c.continue();
      };
      tx.oncomplete = function () { done(true, out); };
      tx.onabort = tx.onerror = function () { done(false, tx.error); };
    }, then);
  }

  // One read-write transaction; `fill(tx)` queues its requests. It is committed at once, so a tab
  // closed right after still gets it.
  function write(storeNames, fill, then) {
    bounded(function (done) {
      var tx = db.transaction(storeNames, 'readwrite', { durability: 'strict' });
      fill(tx);
      tx.oncomplete = function () { done(true); };
      tx.onabort = tx.onerror = function (e) { if (e) e.preventDefault(); done(false, tx.error); };
      if (tx.commit) tx.commit();
    }, then);
  }

  // The records the first builds kept under the old name come over once, in one transaction
  // with the mark that they came; the old database is then removed.
  function carryOver(then) {
    bounded(function (done) {
      var tx = db.transaction([META], 'readonly');
      var req = tx.objectStore(META).get('carried-over');
      req.onsuccess = function () { done(true, req.result !== undefined); };
      tx.onabort = function () { done(false, tx.error); };
    }, function (ok, already) {
      if (!ok || already) { then(); return; }
      openDb(OLD_DB_NAME, false, function (ok, old) {
        if (!ok) { console.warn('upswing: the data of an earlier version could not be opened (' + why(old) + ')'); then(); return; }
        var finish = function (records) {
          write([FILES, META], function (tx) {
            records.forEach(function (r) { tx.objectStore(FILES).put(r[1], r[0]); });
            tx.objectStore(META).put({ from: OLD_DB_NAME, records: records.length, at: Date.now() }, 'carried-over');
          }, function (ok, err) {
            if (!ok) console.warn('upswing: the data of an earlier version could not be carried over (' + why(err) + ')');
            if (old) old.close();
            if (ok && old) indexedDB.deleteDatabase(OLD_DB_NAME);
            then();
          });
        };
        if (!old) { finish([]); return; }
        readAll(old, FILES, function (ok, records) {
          if (!ok) { old.close(); console.warn('upswing: the data of an earlier version could not be read (' + why(records) + ')'); then(); return; }
          finish(records);
        });
      });
    });
  }

  function isDirMode(m) { return (m & 0xF000) === 0x4000; }
  function isFileMode(m) { return (m & 0xF000) === 0x8000; }

  // Puts one record into the data directory; returns why it cannot, or null.
  function loadRecord(key, value) {
    if (typeof key !== 'string' || key.indexOf('\0') >= 0) return 'its name is not a path';
    if (key === ROOT) return null;
    var parts = key.slice(ROOT.length + 1).split('/');
    if (key.slice(0, ROOT.length + 1) !== ROOT + '/' ||
        parts.some(function (p) { return p === '' || p === '.' || p === '..'; })) {
      return 'it is not a path in ' + ROOT;
    }
    if (!value || typeof value !== 'object' || typeof value.mode !== 'number') return 'it has no file mode';
    var contents = value.contents;
    if (contents instanceof ArrayBuffer) contents = new Uint8Array(contents);
    try {
      if (isDirMode(value.mode)) {
        FS.mkdirTree(key);
        return null;
      }
      if (!isFileMode(value.mode)) return 'it is not a regular file or a folder';
      if (!(contents instanceof Uint8Array)) return 'it has no contents';
      var parent = key.slice(0, key.lastIndexOf('/'));
      if (parent !== ROOT) FS.mkdirTree(parent);
      FS.writeFile(key, contents);
      var t = value.timestamp instanceof Date ? value.timestamp.getTime() : value.timestamp;
      if (typeof t === 'number' && isFinite(t)) FS.utime(key, t, t);
      stored.set(key, FS.readFile(key));
      return null;
    } catch (e) {
      return 'the file system refused it: ' + (e.code || why(e));
    }
  }

  // Each record on its own: an unusable one is skipped, said, and moved aside by the writer.
  function loadRecords(records, then) {
    var bad = [];
    records.forEach(function (r) {
      var reason = loadRecord(r[0], r[1]);
      if (reason) bad.push({ key: r[0], value: r[1], why: reason });
    });
    bad.slice(0, 5).forEach(function (b) {
      console.warn('upswing: skipped the stored record ' + JSON.stringify(String(b.key)).slice(0, 120) +
        ' (' + b.why + ')' + (db ? '; kept it aside' : ''));
    });
    if (bad.length > 5) console.warn('upswing: skipped ' + (bad.length - 5) + ' more unusable records');
    if (!bad.length || !db) { then(); return; }
    write([FILES, ASIDE], function (tx) {
      bad.forEach(function (b) {
        tx.objectStore(ASIDE).add({ key: b.key, value: b.value, why: b.why, at: Date.now() });
        tx.objectStore(FILES).delete(b.key);
      });
    }, function (ok, err) {
      if (!ok) console.warn('upswing: the unusable records could not be moved aside (' + why(err) + ')');
      then();
    });
  }

  // Reads what is stored; `then(records, elsewhere)` gets them (none when storage fails), and
  // whether another tab keeps the data. Needs no file system, so it runs while the wasm arrives.
  function load(then) {
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      notice('This browser keeps no data for this page: the game will not be saved.', 'no IndexedDB');
      then([], false);
      return;
    }
    takeLock(function (held) {
      writer = held;
      // What the game asks (OwnsStoredData): another tab keeps this data, and sends what waits in it.
      Module['dataElsewhere'] = !held;
      openDb(DB_NAME, true, function (ok, d) {
        if (!ok) {
          notice('The browser\'s storage ' + (d === 'no answer' ? 'did not answer' : 'could not be opened') +
            ': the game will not be saved this time.', why(d));
          then([], false);
          return;
        }
        db = d;
        var read = function () {
          readAll(db, FILES, function (ok, records) {
            if (!ok) {
              // Not read is not known: storing now could replace what is there.
              db.close();
              db = null;
              notice('The saved data could not be read: the game will not save over it this time.', why(records));
              then([], false);
              return;
            }
            if (!writer) {
              db.close();
              db = null;
            }
            then(records, !writer);
          });
        };
        if (writer) carryOver(read); else read();
      });
    });
  }

  // Read from the moment this script runs; the records go into the file system once the
  // runtime is up, before main.
  var loaded = null, whenLoaded = null;
  load(function (records, elsewhere) {
    loaded = { records: records, elsewhere: elsewhere };
    if (whenLoaded) whenLoaded();
  });
  Module['preRun'].push(function () {
    FS.mkdir(ROOT);
    addRunDependency('upswing-data');
    function fill() {
      loadRecords(loaded.records, function () {
        if (loaded.elsewhere) notice('Upswing is open in another tab: this one will not save.');
        removeRunDependency('upswing-data');
      });
    }
    if (loaded) fill(); else whenLoaded = fill;
  });

  // Every file of the data directory, path -> its mode.
  function listFiles(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, mode = FS.stat(path).mode;
      if (isDirMode(mode)) listFiles(path, out);
      else if (isFileMode(mode)) out.set(path, mode);
    });
    return out;
  }
  function same(a, b) {
    if (!a || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  function settle() {
    if (--pending === 0) waiting.splice(0).forEach(function (f) { f(); });
  }

  // Called after each complete write: what changed since the last store goes in one transaction,
  // queued before this returns. Transactions on one store commit in the order they were made.
  Module['storeData'] = function () {
    if (!db) return;
    var now = listFiles(ROOT, new Map()), puts = [], gone = [];
    now.forEach(function (mode, path) {
      var bytes = FS.readFile(path);
      if (!same(stored.get(path), bytes)) puts.push({ path: path, mode: mode, bytes: bytes });
    });
    stored.forEach(function (_, path) { if (!now.has(path)) gone.push(path); });
    if (!puts.length && !gone.length) return;
    pending++;
    write([FILES], function (tx) {
      var files = tx.objectStore(FILES);
      puts.forEach(function (p) {
        files.put({ timestamp: new Date(), mode: p.mode, contents: p.bytes }, p.path);
      });
      gone.forEach(function (path) { files.delete(path); });
    }, function (ok, err) {
      if (ok) {
        puts.forEach(function (p) { stored.set(p.path, p.bytes); });
        gone.forEach(function (path) { stored.delete(path); });
        storeFailing = false;
      } else if (!storeFailing) {
        storeFailing = true;
        notice('The game could not be saved: changes last until this tab is closed.', why(err));
      }
      settle();
    });
  };
  // Runs `f` once nothing is waiting to be stored (each store is bounded, so this always comes).
  Module['whenStored'] = function (f) {
    if (pending) waiting.push(f); else f();
  };
})();

// A hidden page may be closed or dropped without another frame: the game keeps what the run has
// reached (the store is queued at once), and hears when the page shows again.
Module['preRun'].push(function () {
  var paused = false;
  function pause(on) {
    if (on === paused || !runtimeInitialized || Module['ended']) return;
    paused = on;
    Module['_upswing_pause'](on ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { pause(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { pause(true); });
  window.addEventListener('pageshow', function () { if (document.visibilityState !== 'hidden') pause(false); });
});

// The sound device waits for a tap to resume (a touchstart or a key is no gesture to a phone's
// browser); a quit closes it, and the resumes still waiting are then refused. That refusal is the
// expected end of them, not an error of the page.
(function () {
  [typeof AudioContext !== 'undefined' && AudioContext,
   typeof webkitAudioContext !== 'undefined' && webkitAudioContext].forEach(function (Context) {
    if (!Context || !Context.prototype.resume || Context.prototype.resume.quietOnClose) return;
    var resume = Context.prototype.resume;
    var quiet = function () {
      var p = resume.apply(this, arguments);
      if (p && p.catch) p.catch(function () {});
      return p;
    };
    quiet.quietOnClose = true;
    Context.prototype.resume = quiet;
  });
})();

// SDL asks to cancel every touch event it handles. A touchcancel never can be, nor a touchstart
// the browser sent on without waiting (its main thread was busy); asking would only log an
// intervention. The page's touch-action already keeps the browser from scrolling or zooming.
(function () {
  if (typeof TouchEvent === 'undefined') return;
  var preventDefault = Event.prototype.preventDefault;
  TouchEvent.prototype.preventDefault = function () {
    if (this.cancelable) preventDefault.call(this);
  };
})();

// A touch the browser takes away (touchcancel: a call, a gesture of its own) ends what it was doing
// without its effect. SDL reports it as a lift, so the game is told first: a listener on the window
// in the capture phase runs before SDL's own on the canvas.
Module['preRun'].push(function () {
  window.addEventListener('touchcancel', function (event) {
    if (!runtimeInitialized || Module['ended']) return;
    for (var i = 0; i < event.changedTouches.length; i++) {
      Module['_upswing_touch_cancel'](event.changedTouches[i].identifier);
    }
  }, { capture: true, passive: true });
});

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

// A shared run (the page's ?run=ID): its replay comes from the server that served the page, and
// the game starts once it is in the file system, to play it. A run the server does not hand out
// (gone, or no server behind the page) leaves the game to start as it would without one.
Module['preRun'].push(function () {
  var id = Module['sharedRun'];
  if (!id) return;
  var file = '/tmp/shared-run.json';
  addRunDependency('upswing-shared-run');
  function without(why) {
    console.warn('upswing: the shared run ' + id + ' cannot be played (' + why + ')');
    var args = Module['arguments'], at = args.indexOf(file);
    // The list main is given is this very array: taken out in place.
    if (at > 0) args.splice(at - 1, 2);
  }
  fetch('api/v1/runs/' + id + '/replay', { credentials: 'same-origin', cache: 'no-store' })
    .then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    })
    .then(function (text) { FS.writeFile(file, text); }, function (error) { without(String(error.message || error)); })
    .then(function () { removeRunDependency('upswing-shared-run'); });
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

// The leaderboard server, when the page came from one (upswing-server --web): the game becomes its
// client (--services, the page's origin) and speaks to it through upswingFetch below. The site's
// services.json says {"api": null}; the server answers that address itself with {"api": 1}, so a
// plain static host gives a file, never an error, and the page keeps the local board. The service
// worker keeps the answer with the page, so a page opened off line from the server still knows it
// and keeps its finished runs for it. Asked as soon as this script runs, while the wasm is still
// arriving (asked later, its round trip would hold up the start); the game waits for the answer
// at most PROBE_MS beyond the moment it could start.
Module['arguments'] = Module['arguments'] || [];
(function () {
  if (typeof fetch !== 'function' || location.protocol === 'file:') return;
  var PROBE_MS = 2500;
  var answer = null, waiting = null;
  function heard(server) {
    if (answer !== null) return;
    answer = server;
    if (waiting) waiting(server);
  }
  fetch('services.json', { cache: 'no-store', credentials: 'same-origin' }).then(function (r) {
    return r.ok ? r.json() : null;
  }).then(function (doc) {
    heard(!!doc && doc.api === 1);
  }, function () {
    heard(false);
  });
  Module['preRun'].push(function () {
    function settle(server) {
      waiting = null;
      clearTimeout(timer);
      Module['servicesUrl'] = server ? location.origin : '';
      // The same array main is given (the runtime took it before this ran).
      if (server) Module['arguments'].push('--services', location.origin);
      removeRunDependency('upswing-services');
    }
    addRunDependency('upswing-services');
    var timer = null;
    if (answer !== null) {
      settle(answer);
      return;
    }
    waiting = settle;
    timer = setTimeout(function () { heard(false); }, PROBE_MS);
  });
})();

// One request to the leaderboard server (FetchTransport.cpp): the answer goes back to the transport
// that sent it (`owner`) through upswing_fetch_done, with status 0 when none came in time. A
// transport that goes forgets its requests first (upswingFetchForget), so no answer reaches it after.
var fetchesOut = {};  // 'owner:id' -> the request's abort, while it is out
Module['upswingFetch'] = function (owner, id, method, path, body, token) {
  var TIMEOUT_MS = 15000;
  var key = owner + ':' + id;
  var answered = false;
  var abort = typeof AbortController === 'function' ? new AbortController() : null;
  function answer(status, text) {
    if (answered) return;
    answered = true;
    clearTimeout(timer);
    if (fetchesOut[key] !== forget) return;  // forgotten, or the id taken again since
    delete fetchesOut[key];
    if (!runtimeInitialized || Module['ended']) return;
    var size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    Module['_upswing_fetch_done'](owner, id, status, ptr, size - 1);
    _free(ptr);
  }
  function forget() {
    answered = true;
    clearTimeout(timer);
    if (abort) abort.abort();
  }
  fetchesOut[key] = forget;
  var timer = setTimeout(function () {
    if (abort) abort.abort();
    answer(0, '');
  }, TIMEOUT_MS);
  var headers = {};
  if (method === 'POST') headers['Content-Type'] = 'application/json';
  if (token) headers['Authorization'] = 'Bearer ' + token;
  try {
    fetch(path, {
      method: method, headers: headers, body: method === 'POST' ? body : undefined, cache: 'no-store',
      credentials: 'same-origin', signal: abort ? abort.signal : undefined,
    }).then(function (r) {
      return r.text().then(function (text) { answer(r.status, text); });
    }).catch(function () { answer(0, ''); });
  } catch (e) {
    answer(0, '');
  }
};
Module['upswingFetchForget'] = function (owner) {
  var prefix = owner + ':';
  Object.keys(fetchesOut).forEach(function (key) {
    if (key.lastIndexOf(prefix, 0) !== 0) return;
    var forget = fetchesOut[key];
    delete fetchesOut[key];
    forget();
  });
};

// The leaderboard's WATCH (WatchReplay): the fetched run, once it is in the stored data, is played
// by the page in this tab's place (index.html's ?replay=watched), which then comes back to the
// board. A tab that does not store the data could not find the run after the reload.
Module['watchReplay'] = function (path, board) {
  if (path !== '/data/watched-run.json' || Module['dataElsewhere'] || !Module['watchAddress']) return false;
  Module['whenStored'](function () { location.assign(Module['watchAddress'](board)); });
  return true;
};

// The text field of the game's sign-in (TextEntry): a real input over the dialog's name field, so
// a phone shows its keyboard when it is tapped. Its keys stay with it (the game would take them
// for its own), and each change goes to the game whole.
Module['textField'] = function (show, value) {
  var el = document.getElementById('upswing-name');
  if (!show) {
    if (el) el.remove();
    return;
  }
  if (!el) {
    el = document.createElement('input');
    el.id = 'upswing-name';
    el.type = 'text';
    el.maxLength = 32;
    el.autocomplete = 'nickname';
    el.spellcheck = false;
    el.enterKeyHint = 'done';
    el.setAttribute('aria-label', 'Your name on the leaderboard');
    el.style.cssText = 'position:fixed;box-sizing:border-box;z-index:5;border:0;border-radius:10px;' +
      'background:#10121a;color:#fff;text-align:center;font:18px "DejaVu Sans",system-ui,sans-serif;' +
      'outline:2px solid rgba(255,255,255,.35);touch-action:manipulation';
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      el.addEventListener(type, function (e) {
        e.stopPropagation();
        if (type === 'keydown' && e.key === 'Enter' && runtimeInitialized && !Module['ended']) {
          el.blur();
          Module['_upswing_text_submit']();
        }
      });
    });
    el.addEventListener('input', function () {
      if (!runtimeInitialized || Module['ended']) return;
      var size = lengthBytesUTF8(el.value) + 1, ptr = _malloc(size);
      stringToUTF8(el.value, ptr, size);
      Module['_upswing_text'](ptr);
      _free(ptr);
    });
    document.body.appendChild(el);
    window.addEventListener('resize', function () { if (el.isConnected) place(); });
  }
  // Where the dialog draws its field: the middle of the card, 0.48 of the screen from the top.
  function place() {
    var r = Module['canvas'].getBoundingClientRect();
    var h = Math.max(44, r.height * 0.052);
    el.style.left = (r.left + r.width * 0.15) + 'px';
    el.style.width = (r.width * 0.7) + 'px';
    el.style.top = (r.top + r.height * 0.483 - h / 2) + 'px';
    el.style.height = h + 'px';
  }
  if (el.value !== value) el.value = value;
  place();
};

// What is on screen for a finger and an eye, as JSON (TouchTargets.hpp): the page's tests read it
// to measure the buttons and the type in CSS pixels.
Module['touchTargets'] = function () {
  return runtimeInitialized && !Module['ended'] ? JSON.parse(UTF8ToString(Module['_upswing_touch_targets']())) : null;
};
