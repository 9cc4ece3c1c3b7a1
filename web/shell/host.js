// The page's half of the web host (web/src/WebHost.h is the other): the canvas's size, pointer,
// keyboard and motion input, the page lifecycle, the browser's Back button, storage of the
// writable folder, downloads and the share sheet, the exit dialog (the parent gate is the
// game's own), and the driver's output elements. loader.js starts it once the module runs: TC.host.start(opts).
// Runs on the page's one thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
'use strict';

var TC = window.TC || (window.TC = {});

TC.host = (function () {
  const BACK_KEY = 6;
  const GRAVITY = 9.80665;
  const KEY_TILT = 0.8; // g, as the desktop's arrow keys
  const ART_WIDTH = 768; // the short side of the frame the game's pictures are drawn for
  const BUFFER_FACTOR = 1; // the drawing buffer's short side at most this times ART_WIDTH

  let M = null; // the emscripten module
  let opts = {};
  let canvas = null;
  let stage = null;
  const warned = new Set();

  function warnOnce(key, message) {
    if (warned.has(key)) return;
    warned.add(key);
    console.warn(message);
  }

  // --- the driver's output elements -----------------------------------------------------------
  function driverElement(id) {
    let el = document.getElementById(id);
    if (!el) {
      el = document.createElement('pre');
      el.id = id;
      document.getElementById('tc-driver').appendChild(el);
    }
    return el;
  }

  // Lines of the event log arrive as bytes written to /dev/tc-events by the game's log.
  let eventPartial = '';
  const eventDecoder = new TextDecoder();
  function eventBytes(bytes) {
    eventPartial += eventDecoder.decode(bytes, { stream: true });
    let nl;
    while ((nl = eventPartial.indexOf('\n')) >= 0) {
      const line = eventPartial.slice(0, nl);
      eventPartial = eventPartial.slice(nl + 1);
      driverElement('tc-events').append(line + '\n');
      console.log(line);
    }
  }

  function installEventDevice(FS) {
    const dev = FS.makedev(64, 0);
    FS.registerDevice(dev, {
      open: function () {},
      close: function () {},
      read: function () { return 0; },
      write: function (stream, buffer, offset, length) {
        eventBytes(buffer.slice(offset, offset + length));
        return length;
      },
    });
    FS.mkdev('/dev/tc-events', dev);
  }

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  function publish(kind, name, path) {
    try {
      if (kind === 'shot') {
        const png = M.FS.readFile(path);
        driverElement('tc-shot-' + name).textContent = 'data:image/png;base64,' + toBase64(png);
      } else {
        driverElement('tc-dump-' + name).textContent = M.FS.readFile(path, { encoding: 'utf8' });
      }
      M.FS.unlink(path);
    } catch (e) {
      console.warn('driver output ' + name + ' could not be read: ' + e);
    }
    // A page script watching the run (the browser tests) hears of each output as it is made,
    // before the next frame runs.
    if (api.onPublish) api.onPublish(kind, name);
  }

  // The end of a script run; an error is shown where the events go, as the desktop prints it.
  function scriptEnded(error) {
    if (error) {
      driverElement('tc-events').append(error + '\n');
      console.error(error);
    }
    const status = driverElement('tc-status');
    status.textContent = error ? 'error' : 'done';
    document.documentElement.dataset.tcRun = error ? 'error' : 'done';
  }

  // --- storage: the writable folder lives in IndexedDB ----------------------------------------
  let storageOk = false;
  let persistTimer = 0;
  let persisting = false;
  let persistAgain = false;

  // Mounts /data from the browser's storage and loads it; done(ok) is called in every case. A
  // script run keeps its files in a storage of its own (the database is named after the mount
  // point: /tc-script-data, which /data points to), so it never reads or changes the player's.
  const SCRIPT_DATA = '/tc-script-data';
  function mountStorage(FS, IDBFS, done) {
    const mountPoint = opts.scripted ? SCRIPT_DATA : '/data';
    FS.mkdir(mountPoint);
    if (opts.scripted) FS.symlink(SCRIPT_DATA, '/data');
    let ok = false;
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, mountPoint);
      ok = true;
    } catch (e) {
      warnOnce('storage', 'the browser gives no storage (' + e + '): the game plays on without keeping anything');
    }
    if (!ok) return done(false);
    let finished = false;
    const finish = function (good) {
      if (finished) return;
      finished = true;
      storageOk = good;
      done(good);
    };
    // A browser that neither answers nor fails must not hold the game back.
    const timer = setTimeout(function () {
      warnOnce('storage', 'the browser\'s storage did not answer: the game plays on without keeping anything');
      finish(false);
    }, 4000);
    try {
      FS.syncfs(true, function (err) {
        clearTimeout(timer);
        if (err) warnOnce('storage', 'the browser refused its storage (' + err + '): the game plays on without keeping anything');
        finish(!err);
      });
    } catch (e) {
      clearTimeout(timer);
      warnOnce('storage', 'the browser refused its storage (' + e + '): the game plays on without keeping anything');
      finish(false);
    }
  }

  // Saves /data to the browser soon; writes that come while one runs are saved after it. A save
  // that fails, or that the browser never answers (a full disk can leave it hanging), is
  // reported once, in the log and on the page, and the next write is saved again.
  const PERSIST_TIMEOUT_MS = 8000;
  let persistFailures = 0;
  let persistedOnce = false;

  function persistFailed(why) {
    persistFailures++;
    warnOnce('persist', 'the browser could not keep the game\'s files (' + why + '); the game plays on and tries again');
    const note = document.getElementById('storage-note');
    if (note) note.hidden = false;
  }

  function persistDone() {
    const note = document.getElementById('storage-note');
    if (note) note.hidden = true;
  }

  // After the first photo is kept, the browser is asked not to clear the site's storage on its own.
  function askToKeep() {
    if (persistedOnce) return;
    persistedOnce = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) {
      console.info(granted ? 'the browser keeps the game\'s files' : 'the browser may clear the game\'s files when it needs room');
    }, function () {});
  }

  function persist() {
    if (!storageOk) return;
    if (persisting) {
      persistAgain = true;
      return;
    }
    clearTimeout(persistTimer);
    persistTimer = setTimeout(function () {
      persisting = true;
      let answered = false;
      const settle = function (err) {
        if (answered) return;
        answered = true;
        clearTimeout(timeout);
        persisting = false;
        if (err) persistFailed(err);
        else {
          persistDone();
          try {
            if (M.FS.analyzePath('/data/Image_Save.png').exists) askToKeep();
          } catch (e) { /* no photo yet */ }
        }
        if (persistAgain) {
          persistAgain = false;
          persist();
        }
      };
      const timeout = setTimeout(function () { settle('no answer in ' + PERSIST_TIMEOUT_MS / 1000 + ' s'); },
        PERSIST_TIMEOUT_MS);
      try {
        M.FS.syncfs(false, settle);
      } catch (e) {
        settle(e);
      }
    }, 50);
  }

  // --- host requests --------------------------------------------------------------------------
  function stamp() {
    const d = new Date();
    const p = function (n) { return String(n).padStart(2, '0'); };
    return d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate()) + ' ' + p(d.getHours()) + '-' +
      p(d.getMinutes()) + '-' + p(d.getSeconds());
  }

  function savedPicture() {
    try {
      const bytes = M.FS.readFile('/data/Image_Save.png');
      return new File([bytes], 'Tooth Clinic ' + stamp() + '.png', { type: 'image/png' });
    } catch (e) {
      console.warn('no picture to save: /data/Image_Save.png is missing');
      return null;
    }
  }

  // A script run downloads nothing: the picture goes where its screenshots go (tc-download),
  // under the name a download would have had.
  function download(file) {
    if (opts.scripted) {
      file.arrayBuffer().then(function (buf) {
        const el = driverElement('tc-download');
        el.dataset.name = file.name;
        el.textContent = 'data:image/png;base64,' + toBase64(new Uint8Array(buf));
        console.info('picture saved as ' + file.name + ' (a script run: kept in the page, not downloaded)');
      });
      return;
    }
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = file.name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    console.info('picture saved as ' + file.name);
  }

  function share(file) {
    if (opts.scripted) return download(file);
    const data = { files: [file], title: 'Tooth Clinic' };
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function (e) {
        if (e && e.name === 'AbortError') return; // the person closed the sheet
        console.info('share sheet unavailable (' + e + '): downloading the picture instead');
        download(file);
      });
    } else {
      download(file);
    }
  }

  function moreAppsUrl() {
    const meta = document.querySelector('meta[name="tc-more-apps"]');
    const url = meta ? meta.content.trim() : '';
    if (!url) return '';
    try {
      const u = new URL(url);
      if (u.protocol === 'http:' || u.protocol === 'https:') return u.href;
    } catch (e) { /* not an address */ }
    warnOnce('more-apps', 'more apps: \'' + url + '\' is not an http(s) address; not opened');
    return '';
  }

  function request(method) {
    switch (method) {
      case 'showFullAd':
        console.info('full-screen ad requested (no ads in the browser)');
        break;
      case 'showExitDialog':
        showExitDialog();
        break;
      case 'moreApps': {
        const url = moreAppsUrl();
        if (!url) console.info('more apps requested, but no address is set (tc-more-apps in index.html)');
        // The game asks only once a grown-up has passed its parent gate, during the tap that
        // answered it, so the browser still counts the new tab as the person's own.
        else window.open(url, '_blank', 'noopener,noreferrer');
        break;
      }
      case 'SaveImageToAlbum': {
        const f = savedPicture();
        if (f) download(f);
        break;
      }
      case 'ShowShareDailog': {
        const f = savedPicture();
        if (f) share(f);
        break;
      }
      default:
        warnOnce('host-' + method, 'the web host has no service \'' + method + '\'');
    }
  }

  // --- dialogs --------------------------------------------------------------------------------
  function show(id, on) {
    document.getElementById(id).hidden = !on;
  }
  function isShown(id) {
    return !document.getElementById(id).hidden;
  }

  function showExitDialog() {
    show('exit-dialog', true);
    document.getElementById('exit-stay').focus();
  }

  function leave() {
    show('exit-dialog', false);
    TC.host.leaving = true;
    if (M) M._tc_visible(0); // quiet and still while the page goes
    const before = location.href;
    history.go(guarded ? -2 : -1);
    // Nothing to go back to (the game was opened on its own): say goodbye in the page.
    setTimeout(function () {
      if (location.href === before && document.visibilityState === 'visible') {
        TC.host.leaving = false;
        show('goodbye', true);
      }
    }, 400);
  }

  function wireDialogs() {
    document.getElementById('exit-stay').addEventListener('click', function () { show('exit-dialog', false); });
    document.getElementById('exit-leave').addEventListener('click', leave);
    document.getElementById('goodbye-again').addEventListener('click', function () { location.reload(); });
    for (const id of ['exit-dialog', 'goodbye'])
      document.getElementById(id).addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  // --- the canvas: full viewport on portrait screens, a portrait frame on landscape ones ------
  function layout() {
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    let w = vw;
    let h = vh;
    if (opts.fixedSize) {
      w = opts.fixedSize[0] / (window.devicePixelRatio || 1);
      h = opts.fixedSize[1] / (window.devicePixelRatio || 1);
    } else if (vw > vh) {
      w = Math.min(vw, Math.round(vh * 3 / 4)); // the game is drawn for portrait
    }
    stage.style.width = w + 'px';
    stage.style.height = h + 'px';
    stage.style.left = Math.max(0, Math.round((vw - w) / 2)) + 'px';
    stage.style.top = Math.max(0, Math.round((vh - h) / 2)) + 'px';
    // The drawing buffer: the device's pixels, but never wider than the art (the pictures are
    // made for a frame ART_WIDTH wide): more pixels would only spread the same pictures at the
    // fill rate's cost. The frame keeps its shape and the browser scales it to the screen.
    const dpr = window.devicePixelRatio || 1;
    const scale = Math.min(dpr, ART_WIDTH * BUFFER_FACTOR / Math.min(w, h));
    const pw = opts.fixedSize ? opts.fixedSize[0] : Math.max(1, Math.round(w * scale));
    const ph = opts.fixedSize ? opts.fixedSize[1] : Math.max(1, Math.round(h * scale));
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      if (M && started) M._tc_resize(pw, ph);
    }
  }

  // --- input ----------------------------------------------------------------------------------
  let activePointer = null;
  let firstGesture = true;
  let guarded = false;

  function canvasPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)];
  }

  function touch(phase, e) {
    const p = canvasPoint(e);
    M._tc_touch(phase, p[0], p[1]);
  }

  // Things a browser allows only in answer to the person: sound, the motion sensor, and the
  // history entry that catches the Back button.
  function onGesture() {
    TC.audio.unlock();
    if (!guarded) guardHistory();
    if (!firstGesture) return;
    firstGesture = false;
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        motionAllowed = answer === 'granted';
        if (!motionAllowed) {
          console.info('motion sensor not allowed: the arrow keys tilt the device');
          answerSensor(false);
        }
        listenMotion();
      }).catch(function () { motionAllowed = false; });
    }
  }

  function wirePointer() {
    canvas.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      onGesture();
      if (activePointer !== null) return; // one touch at a time
      activePointer = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      canvas.focus({ preventScroll: true });
      touch(0, e);
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== activePointer) return;
      e.preventDefault();
      touch(1, e);
    });
    const end = function (phase) {
      return function (e) {
        if (e.pointerId !== activePointer) return;
        e.preventDefault();
        activePointer = null;
        touch(phase, e);
      };
    };
    canvas.addEventListener('pointerup', end(2));
    canvas.addEventListener('pointercancel', end(3));
    // No long-press menu, no selection, no pinch or double-tap zoom over the game.
    for (const ev of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange'])
      document.addEventListener(ev, function (e) { e.preventDefault(); });
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
    document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  }

  // --- the person's "reduce motion" setting: the game's calmer effects follow it -------------
  // (a script's run repeats exactly whatever the machine says, so it is left out there)
  function followReducedMotion() {
    if (opts.scripted || !window.matchMedia) return;
    const query = window.matchMedia('(prefers-reduced-motion: reduce)');
    M._tc_reduce_motion(query.matches ? 1 : 0);
    if (query.addEventListener) query.addEventListener('change', function (e) { M._tc_reduce_motion(e.matches ? 1 : 0); });
  }

  // --- the back key: Escape, Backspace and the browser's Back --------------------------------
  function backKey() {
    if (isShown('exit-dialog')) return show('exit-dialog', false); // as a phone's dialog
    M._tc_key(BACK_KEY, 1);
    M._tc_key(BACK_KEY, 0);
  }

  function guardHistory() {
    if (opts.scripted) return;
    history.pushState({ tcGuard: true }, '');
    guarded = true;
  }

  function wireHistory() {
    window.addEventListener('popstate', function () {
      if (TC.host.leaving || !guarded) return;
      // The guard entry was left: that was the Back button or gesture. Put it back at once (a
      // browser may skip it on a later Back unless the player touches the page again).
      guarded = false;
      guardHistory();
      if (started) backKey();
    });
  }

  const arrows = { ArrowUp: false, ArrowDown: false, ArrowLeft: false, ArrowRight: false };
  function keyTilt() {
    const x = (arrows.ArrowRight ? KEY_TILT : 0) - (arrows.ArrowLeft ? KEY_TILT : 0);
    const y = (arrows.ArrowUp ? KEY_TILT : 0) - (arrows.ArrowDown ? KEY_TILT : 0);
    if (!sensorSeen) M._tc_tilt(x, y, 0);
  }

  function wireKeys() {
    document.addEventListener('keydown', function (e) {
      if (!started) return;
      if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'BrowserBack' || e.key === 'GoBack') {
        e.preventDefault();
        onGesture();
        if (!e.repeat) backKey();
      } else if (e.key in arrows) {
        e.preventDefault();
        onGesture();
        arrows[e.key] = true;
        keyTilt();
      }
    });
    document.addEventListener('keyup', function (e) {
      if (e.key in arrows) {
        arrows[e.key] = false;
        keyTilt();
      }
    });
    window.addEventListener('blur', function () {
      for (const k in arrows) arrows[k] = false;
      if (started) keyTilt();
    });
  }

  // --- tilt: the motion sensor while the game has its accelerometer on ------------------------
  let motionAllowed = !(window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function');
  let motionOn = false;
  let sensorSeen = false;
  let listening = false;

  // Whether the device has a motion sensor, as the game is told (before its first scene, and
  // again when the answer changes): a sensor that delivers, or a phone or tablet (a touch screen
  // as the main pointer: it may ask before delivering). A laptop gets the arrow keys' hint and
  // can drag a gripped piece out. A script run has none unless its address says so, as the
  // desktop's headless runs.
  const SENSOR_SILENCE_MS = 2000; // the accelerometer on and nothing from the sensor: there is none
  let sensorAnswer = null;
  let silenceTimer = 0;

  function readings(e) {
    const g = e.accelerationIncludingGravity;
    return !!g && g.x !== null && g.y !== null && g.z !== null;
  }

  function firstGuess() {
    if (opts.accelerometer !== null && opts.accelerometer !== undefined) return opts.accelerometer;
    if (opts.scripted) return false;
    const phoneLike = !!window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return !!window.DeviceMotionEvent && (sensorSeen || phoneLike);
  }

  function answerSensor(present) {
    if (present === sensorAnswer) return;
    sensorAnswer = present;
    if (M) M._tc_sensor(present ? 1 : 0);
  }

  // Readings before the game starts count as a sensor that delivers.
  function probeMotion(e) {
    if (!readings(e)) return;
    sensorSeen = true;
    window.removeEventListener('devicemotion', probeMotion);
    if (started && !opts.scripted && opts.accelerometer == null) answerSensor(true);
  }

  function onMotion(e) {
    if (!readings(e)) return;
    const g = e.accelerationIncludingGravity;
    sensorSeen = true;
    clearTimeout(silenceTimer);
    if (!opts.scripted && opts.accelerometer == null) answerSensor(true);
    M._tc_tilt(g.x / GRAVITY, g.y / GRAVITY, g.z / GRAVITY);
  }

  function listenMotion() {
    const want = motionOn && motionAllowed && !!window.DeviceMotionEvent;
    if (want === listening) return;
    listening = want;
    if (want) window.addEventListener('devicemotion', onMotion);
    else window.removeEventListener('devicemotion', onMotion);
  }

  function accelerometer(on) {
    motionOn = on;
    listenMotion();
    clearTimeout(silenceTimer);
    // A phone whose sensor never answers (or was not allowed) is a device without one.
    if (on && sensorAnswer && !sensorSeen && !opts.scripted && opts.accelerometer == null) {
      silenceTimer = setTimeout(function () {
        if (!sensorSeen) answerSensor(false);
      }, SENSOR_SILENCE_MS);
    }
  }

  // --- lifecycle ------------------------------------------------------------------------------
  let started = false;
  let hidden = false;
  let contextLost = false;

  function setHidden(h) {
    if (h === hidden) return;
    hidden = h;
    if (!started) return;
    M._tc_visible(h ? 0 : 1);
    if (h) TC.audio.rest(); // after the background hook has paused every sound
    else {
      TC.audio.resume();
      TC.loop.kick();
    }
  }

  function wireLifecycle() {
    document.addEventListener('visibilitychange', function () {
      setHidden(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function () { setHidden(true); });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) {
        TC.host.leaving = false; // back from the browser's page cache
        show('goodbye', false);
      }
      setHidden(document.visibilityState === 'hidden');
    });
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault(); // asks the browser to give the context back
      contextLost = true;
      console.warn('the WebGL context was lost; waiting for it to come back');
      if (started) M._tc_context(0);
    });
    canvas.addEventListener('webglcontextrestored', function () {
      contextLost = false;
      console.info('the WebGL context is back');
      if (started) M._tc_context(1);
      TC.loop.kick();
    });
    window.addEventListener('resize', layout);
    window.addEventListener('orientationchange', layout);
    if (window.matchMedia) {
      // A change of the device's pixel ratio (zoom, another screen) fires no resize.
      const watchRatio = function () {
        const q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        q.addEventListener('change', function () { layout(); watchRatio(); }, { once: true });
      };
      watchRatio();
    }
  }

  const api = {
    leaving: false,
    onPublish: null,
    // Sets up the page before the module starts: the canvas and its events.
    prepare: function (options) {
      opts = options;
      canvas = document.getElementById('canvas');
      stage = document.getElementById('stage');
      layout();
      wireDialogs();
      wirePointer();
      wireKeys();
      wireHistory();
      wireLifecycle();
      if (window.DeviceMotionEvent && !opts.scripted) window.addEventListener('devicemotion', probeMotion);
      if (opts.events || opts.scripted) driverElement('tc-events');
      if (opts.scripted) driverElement('tc-status').textContent = 'loading';
    },
    // The module is there (before the game starts): files, devices, storage.
    attach: function (module) {
      M = module;
      sensorAnswer = firstGuess();
      M._tc_sensor(sensorAnswer ? 1 : 0);
    },
    // The running scene as a script's dump shows it (parsed), or null.
    dumpScene: function () {
      if (!M || !started || !M._tc_dump_scene()) return null;
      const text = M.FS.readFile('/tc-out/scene.json', { encoding: 'utf8' });
      M.FS.unlink('/tc-out/scene.json');
      return JSON.parse(text);
    },
    // The sensor as the game was last told (the tests read it).
    sensor: function () { return sensorAnswer; },
    installEventDevice: installEventDevice,
    mountStorage: mountStorage,
    // The game runs.
    started: function () {
      started = true;
      hidden = document.visibilityState === 'hidden';
      if (hidden) M._tc_visible(0);
      if (opts.scripted) driverElement('tc-status').textContent = 'running';
      followReducedMotion();
    },
    isHidden: function () { return hidden; },
    isContextLost: function () { return contextLost; },
    canvasSize: function () { return [canvas.width, canvas.height]; },
    driverElement: driverElement,
    scriptEnded: scriptEnded,
    // Called by the game (web/src/WebHost.cpp).
    request: request,
    offersMoreApps: function () { return moreAppsUrl() !== ''; },
    persist: persist,
    // How many saves failed or went unanswered (the tests read it).
    persistFailures: function () { return persistFailures; },
    publish: publish,
    accelerometer: accelerometer,
  };
  return api;
})();
