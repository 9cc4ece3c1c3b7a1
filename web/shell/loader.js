// Starting the game in the page: reads the page address (script=URL, seed=N, events=1,
// size=WxH), registers the service worker, checks for WebGL, downloads the module and every
// asset listed in files.json with a progress bar over the splash picture, puts the assets into
// the module's file system (/assets), mounts the writable folder (/data) from the browser's
// storage, starts the game and runs its frames: one per animation frame for the plain game, or
// the script's virtual 60 Hz clock in slices that keep the page responsive.
// A file missing on the server is logged once and left out: the game shows an empty node or
// plays silence there, as with any missing asset.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
'use strict';

var TC = window.TC || (window.TC = {});

(function () {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get('script');
  const seedText = params.get('seed');
  const sizeText = params.get('size');
  const opts = {
    scripted: !!scriptUrl,
    events: params.get('events') === '1',
    seed: seedText !== null && /^\d+$/.test(seedText) ? Number(seedText) >>> 0 : null,
    // accelerometer=yes|no: whether the device has a tilt sensor, as the desktop's --accelerometer.
    accelerometer: { yes: true, no: false }[params.get('accelerometer')] ?? null,
    // A script's pixels are the desktop driver's: 768 x 1024 unless the address says otherwise.
    fixedSize: null,
  };
  if (opts.scripted) {
    const m = /^(\d+)x(\d+)$/.exec(sizeText || '768x1024');
    opts.fixedSize = m ? [Number(m[1]), Number(m[2])] : [768, 1024];
  }
  const SLICE_MS = 40; // a script's frames run in slices this long, between which the page breathes

  // The bar follows the bytes, redrawn at most once a display frame.
  let progress = 0;
  let progressPending = false;
  function showProgress() {
    progressPending = false;
    document.getElementById('loading-fill').style.width = (progress * 100).toFixed(1) + '%';
    document.getElementById('loading-bar').setAttribute('aria-valuenow', String(Math.round(progress * 100)));
  }
  function setProgress(done, total) {
    progress = total > 0 ? Math.min(1, done / total) : 0;
    if (progressPending) return;
    progressPending = true;
    requestAnimationFrame(showProgress);
  }

  function noWebGL() {
    document.getElementById('no-webgl').hidden = false;
    document.getElementById('loading').hidden = true;
    document.documentElement.dataset.tcRun = 'no-webgl';
  }

  function hasWebGL() {
    try {
      const c = document.createElement('canvas');
      return !!(c.getContext('webgl2') || c.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.info('no offline copy: the service worker could not be registered (' + e + ')');
    });
  }

  // A version that arrived whole during an earlier visit waits in the service worker: taken
  // now, before anything of the game runs, and the page starts again on it. True when the page
  // is being reloaded.
  async function takeWaitingVersion() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return false;
    let reg;
    try {
      reg = await navigator.serviceWorker.getRegistration();
    } catch (e) {
      return false;
    }
    if (!reg || !reg.waiting) return false;
    await new Promise(function (resolve) {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
      reg.waiting.postMessage('tc-take-version');
      setTimeout(resolve, 3000); // a worker that never takes over leaves the page on the old one
    });
    console.info('a new version of the game is in place: starting it');
    location.reload();
    return true;
  }

  // Whether bytes are the listed file (size, and SHA-256 where the page may compute it).
  async function isListed(bytes, f) {
    if (bytes.length !== f.bytes) return false;
    if (!f.sha256 || !(window.crypto && crypto.subtle)) return true;
    const d = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    let hex = '';
    for (const b of d) hex += b.toString(16).padStart(2, '0');
    return hex === f.sha256;
  }

  // Files that are not the ones files.json lists: a deployment is being copied. The game does
  // not start on a mix of two versions; the page tries again a little later.
  const RETRY_MIXED_MS = 15000;
  function mixedDeployment(paths) {
    console.warn('the server has files of another version of the game (' + paths.slice(0, 3).join(', ') +
      (paths.length > 3 ? ', ...' : '') + '): trying again in ' + RETRY_MIXED_MS / 1000 + ' s');
    document.documentElement.dataset.tcRun = 'mixed';
    document.getElementById('loading').classList.add('waiting');
    setTimeout(function () { location.reload(); }, RETRY_MIXED_MS);
  }

  // Fetches a file whole, counting its bytes into the progress (a big one as they arrive, a
  // small one once it is there); null when the server does not have it.
  const STREAM_FROM = 256 * 1024;
  async function fetchCounted(path, expected, onBytes) {
    let response;
    try {
      response = await fetch(path);
    } catch (e) {
      console.warn('could not download ' + path + ': ' + e);
      return null;
    }
    if (!response.ok) {
      console.warn('could not download ' + path + ': HTTP ' + response.status + ' (left out)');
      return null;
    }
    if (expected < STREAM_FROM || !response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      onBytes(whole.length);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const r = await reader.read();
      if (r.done) break;
      parts.push(r.value);
      size += r.value.length;
      onBytes(r.value.length);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  }

  async function downloadAll(list) {
    let total = 0;
    for (const f of list) total += f.bytes;
    let done = 0;
    const count = function (n) {
      done += n;
      setProgress(done, total);
    };
    const out = new Map();
    const foreign = [];
    let next = 0;
    const worker = async function () {
      while (next < list.length) {
        const f = list[next++];
        const bytes = await fetchCounted(f.path, f.bytes, count);
        if (bytes && !(await isListed(bytes, f))) foreign.push(f.path);
        out.set(f.path, bytes);
      }
    };
    const workers = [];
    for (let i = 0; i < 6; i++) workers.push(worker());
    await Promise.all(workers);
    setProgress(total, total);
    showProgress();
    out.foreign = foreign;
    return out;
  }

  async function readScript() {
    try {
      const r = await fetch(scriptUrl, { cache: 'no-store' });
      if (!r.ok) return { error: 'toothclinic: ' + scriptUrl + ':0: cannot read the script: HTTP ' + r.status };
      return { text: await r.text() };
    } catch (e) {
      return { error: 'toothclinic: ' + scriptUrl + ':0: cannot read the script: ' + e };
    }
  }

  // --- a first visit's files after the start ---------------------------------------------------
  const SPLASH = 'SplashIPAD.png';
  const pending = new Map(); // path -> files.json entry, for the files not in the module's folder yet
  let fs = null;
  let restStarted = false;

  function written(f, bytes) {
    if (!pending.has(f.path)) return;
    pending.delete(f.path);
    if (bytes) fs.writeFile('/' + f.path, bytes);
  }

  // The game asks for an asset that has not arrived: it is fetched now, the page waiting for it
  // (a synchronous request: the game's file reads are). 1 when it is in the folder.
  function assetNow(name) {
    const f = pending.get('assets/' + name);
    if (!f || !fs) return 0;
    const x = new XMLHttpRequest();
    x.open('GET', f.path, false);
    x.overrideMimeType('text/plain; charset=x-user-defined'); // the bytes as they are
    try {
      x.send();
    } catch (e) {
      console.warn('could not download ' + f.path + ': ' + e);
      written(f, null);
      return 0;
    }
    if (x.status !== 200) {
      console.warn('could not download ' + f.path + ': HTTP ' + x.status + ' (left out)');
      written(f, null);
      return 0;
    }
    const text = x.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    if (bytes.length !== f.bytes) {
      console.warn(f.path + ' is not the file of this version of the game (left out)');
      written(f, null);
      return 0;
    }
    written(f, bytes);
    return 1;
  }

  // The rest of a first visit's files, while the child plays; then the offline copy is made
  // (its worker finds them in the browser's cache).
  async function fetchTheRest() {
    if (restStarted || !fs) return;
    restStarted = true;
    const list = Array.from(pending.values());
    let next = 0;
    const worker = async function () {
      while (next < list.length) {
        const f = list[next++];
        if (!pending.has(f.path)) continue; // asked for by the game meanwhile
        const bytes = await fetchCounted(f.path, f.bytes, function () {});
        if (bytes && !(await isListed(bytes, f))) {
          console.warn(f.path + ' is not the file of this version of the game (left out)');
          written(f, null);
        } else {
          written(f, bytes);
        }
      }
    };
    const workers = [];
    for (let i = 0; i < 6; i++) workers.push(worker());
    await Promise.all(workers);
    performance.mark('tc-all-files');
    document.documentElement.dataset.tcFiles = 'all';
    registerWorker();
  }

  // --- the frame loop -------------------------------------------------------------------------
  TC.loop = (function () {
    let M = null;
    let t0 = 0;
    let pending = false;
    let over = false;
    const channel = new MessageChannel();

    function plainFrame() {
      pending = false;
      if (over || TC.host.isHidden() || TC.host.isContextLost()) return;
      if (M._tc_frame(performance.now() / 1000 - t0) === 0) {
        over = true;
        return;
      }
      schedule();
    }
    function scriptSlice() {
      pending = false;
      if (over || TC.host.isContextLost()) return;
      if (M._tc_script_slice(SLICE_MS) === 0) {
        over = true;
        return;
      }
      schedule();
    }
    // Scripts do not wait for the display (nor stop in a hidden page): the next slice is a
    // message to the page itself, which browsers do not throttle as they do timers.
    channel.port1.onmessage = scriptSlice;
    function schedule() {
      if (pending || over) return;
      pending = true;
      if (opts.scripted) channel.port2.postMessage(0);
      else requestAnimationFrame(plainFrame);
    }
    return {
      start: function (module) {
        M = module;
        t0 = performance.now() / 1000;
        schedule();
      },
      kick: function () {
        if (M) schedule();
      },
    };
  })();

  // --- start ----------------------------------------------------------------------------------
  async function main() {
    TC.host.prepare(opts);
    if (await takeWaitingVersion()) return;
    if (!hasWebGL()) return noWebGL();

    let script = null;
    if (opts.scripted) {
      script = await readScript();
      if (script.error) {
        document.getElementById('loading').classList.add('done');
        return TC.host.scriptEnded(script.error);
      }
    }

    let manifest;
    try {
      const r = await fetch('files.json');
      manifest = await r.json();
    } catch (e) {
      console.error('the game\'s file list could not be read: ' + e);
      return;
    }
    document.documentElement.dataset.tcVersion = manifest.version;
    // The module's script is loaded by its tag below, checked by the browser against its hash.
    const moduleScript = manifest.files.find(function (f) { return f.path === 'toothclinic.js'; });
    // A first visit (no offline copy yet) starts with the module and the splash's picture and
    // fetches the rest while the child plays; a visit with the copy reads it all from there first.
    const lazy = !opts.scripted && !!(navigator.serviceWorker && !navigator.serviceWorker.controller);
    // The game's own files: its code and assets (the page's files are loaded already, each
    // checked by the browser against the hash index.html gives it).
    const game = manifest.files.filter(function (f) {
      return f.path === 'toothclinic.wasm' || f.path.startsWith('assets/');
    });
    const first = game.filter(function (f) {
      return !lazy || !f.path.startsWith('assets/') || f.path === 'assets/' + SPLASH;
    });
    if (lazy) {
      for (const f of game) if (first.indexOf(f) < 0) pending.set(f.path, f);
    } else {
      registerWorker();
    }
    const files = await downloadAll(first);
    performance.mark('tc-downloaded');
    if (files.foreign.length) return mixedDeployment(files.foreign);
    const wasm = files.get('toothclinic.wasm');
    if (!wasm) {
      console.error('the game\'s code (toothclinic.wasm) could not be downloaded');
      return;
    }

    const Module = {
      tcHost: TC.host,
      tcAssetNow: assetNow,
      // The game shows its first screen after the splash: the rest of a first visit's files come.
      tcScene: function (name) {
        if (name === 'SplashScreen' || restStarted) return;
        performance.mark('tc-title');
        fetchTheRest();
      },
      canvas: document.getElementById('canvas'),
      print: function (t) { console.log(t); },
      // The engine's lines say their level ("[info] ..."): each goes to the console's own.
      printErr: function (t) {
        const m = /^\[(debug|info|warning|error)\] /.exec(t);
        const level = m ? m[1] : 'warning';
        (level === 'debug' ? console.debug : level === 'info' ? console.info : level === 'error' ? console.error : console.warn)(t);
      },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { receive(r.instance); }, function (e) {
          console.error('the game\'s code could not start: ' + e);
        });
        return {};
      },
      preRun: [function () {
        performance.mark('tc-instantiated');
        const FS = Module.FS;
        FS.mkdir('/assets');
        FS.mkdir('/tc-out');
        for (const [path, bytes] of files) {
          if (!bytes || !path.startsWith('assets/')) continue;
          FS.writeFile('/' + path, bytes);
        }
        files.clear();
        fs = FS;
        // The rest comes once the title screen is up (the game's first scene after the splash).
        if (!pending.size) document.documentElement.dataset.tcFiles = 'all';
        TC.host.installEventDevice(FS);
        Module.addRunDependency('storage');
        TC.host.mountStorage(FS, Module.IDBFS, function () { Module.removeRunDependency('storage'); });
      }],
      onRuntimeInitialized: function () {
        performance.mark('tc-runtime');
        TC.host.attach(Module);
        TC.audio.attach(Module);
        const size = TC.host.canvasSize();
        const status = Module.ccall('tc_start', 'number',
          ['number', 'number', 'number', 'number', 'number', 'string', 'string'],
          [size[0], size[1], opts.seed || 0, opts.seed !== null ? 1 : 0, opts.events ? 1 : 0,
            scriptUrl || '', script ? script.text : null]);
        document.getElementById('loading').classList.add('done');
        if (status === 1) return noWebGL();
        if (status !== 0) return;
        performance.mark('tc-started');
        TC.host.started();
        TC.loop.start(Module);
      },
    };
    window.Module = Module;
    const tag = document.createElement('script');
    tag.src = 'toothclinic.js';
    if (moduleScript && moduleScript.sha256) tag.integrity = 'sha256-' + btoa(moduleScript.sha256.replace(/../g, function (h) {
      return String.fromCharCode(parseInt(h, 16));
    }));
    // Not there, or not the file of this version (which the browser refuses to run).
    tag.onerror = function () { mixedDeployment(['toothclinic.js']); };
    document.body.appendChild(tag);
  }

  main();
})();
