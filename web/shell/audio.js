// Web Audio for the game's audio engine (the web backend in web/src/WebAudioBackend.cpp calls
// these): one music track with its volume; effects by id with loop, pitch (playback rate),
// pan and gain, under one effects volume; stop by id, stop all, pause and resume all. Sounds
// are the MP3 files in the module's file system, decoded by the browser once and kept.
// Browsers keep a page silent until the person touches it: unlock() (from the first touch or
// key) and resume() (the page shown again) start the context, and rest() (the page hidden, once
// the game has paused its sounds) suspends it, so a hidden page keeps no audio device awake; a one-shot effect asked for
// while it is still silent is skipped rather than heard late, loops and music wait for it.
// Nothing starts or stops in one sample: every stop, pause, resume, change of volume and the
// start of a loop or of the music is a 15 ms ramp of a gain of its own (FADE), and the mix goes
// through a soft limiter (a wave shaper: linear up to -6 dBFS, then bending towards a ceiling
// of 0.97 it never reaches), so the page's output never clips.
// Runs on the page's one thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
'use strict';

var TC = window.TC || (window.TC = {});

TC.audio = (function () {
  let ctx = null;
  let effectsGain = null;
  let musicGain = null;
  let meter = null;
  let M = null;
  let musicVolume = 1;
  let effectsVolume = 1;
  const buffers = new Map(); // path -> Promise<AudioBuffer|null>
  const voices = new Map(); // id -> voice
  let music = null; // { path, loop, source, startedAt, offset, paused }
  let onEnded = null; // the backend's callback when a one-shot effect ends by itself
  const warned = new Set();
  const FADE = 0.015; // s
  const STOP_AFTER_FADE = 0.01; // s
  let limiter = null;

  // The limiter's curve over inputs of -2..2 (the shaper's -1..1 after halving): unchanged up
  // to the knee, then a tanh bend that stays under the ceiling however loud the mix gets.
  function limiterCurve() {
    const n = 4097, knee = 0.5, ceiling = 0.97, room = ceiling - knee;
    const curve = new Float32Array(n);
    for (let i = 0; i < n; i++) {
      const x = (2 * i) / (n - 1) * 2 - 2;
      const a = Math.abs(x);
      const y = a <= knee ? a : knee + room * Math.tanh((a - knee) / room);
      curve[i] = x < 0 ? -y : y;
    }
    return curve;
  }

  // Moves a gain to value over one fade from now (from where it stands, mid-ramp included).
  function ramp(param, value, from) {
    const t = ctx.currentTime;
    param.cancelScheduledValues(t);
    param.setValueAtTime(from !== undefined ? from : param.value, t);
    param.linearRampToValueAtTime(value, t + FADE);
  }

  function context() {
    if (ctx) return ctx;
    const Ctor = window.AudioContext || window.webkitAudioContext;
    if (!Ctor) {
      if (!warned.has('ctx')) console.warn('this browser has no Web Audio: the game plays silently');
      warned.add('ctx');
      return null;
    }
    try {
      ctx = new Ctor();
    } catch (e) {
      console.warn('no audio: ' + e);
      return null;
    }
    // Everything goes out through the limiter and one meter, which tells how loud the page is
    // right now.
    meter = ctx.createAnalyser();
    meter.fftSize = 2048;
    meter.connect(ctx.destination);
    const half = ctx.createGain();
    half.gain.value = 0.5;
    limiter = ctx.createWaveShaper();
    limiter.curve = limiterCurve();
    limiter.oversample = '4x';
    half.connect(limiter);
    limiter.connect(meter);
    effectsGain = ctx.createGain();
    effectsGain.gain.value = effectsVolume;
    effectsGain.connect(half);
    musicGain = ctx.createGain();
    musicGain.gain.value = musicVolume;
    musicGain.connect(half);
    return ctx;
  }

  function running() {
    return ctx && ctx.state === 'running';
  }

  // The sound at path (the game's name for it: name), decoded once; null when it cannot be.
  function decode(path, name) {
    if (buffers.has(path)) return buffers.get(path);
    const c = context();
    let p;
    if (!c || !M) {
      p = Promise.resolve(null);
    } else {
      let bytes;
      try {
        bytes = M.FS.readFile(path);
      } catch (e) {
        bytes = null;
      }
      if (!bytes) {
        p = Promise.resolve(null);
      } else {
        const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        p = new Promise(function (resolve) {
          c.decodeAudioData(copy, resolve, function (e) {
            if (M) M.ccall('tc_audio_undecodable', null, ['string', 'string'], [name || path, String(e || 'not a sound')]);
            resolve(null);
          });
        });
      }
    }
    buffers.set(path, p);
    return p;
  }

  // A source through a fade gain of its own into destination: fadeIn starts it from silence.
  function startSource(buffer, loop, rate, offset, destination, fadeIn) {
    const src = ctx.createBufferSource();
    src.buffer = buffer;
    src.loop = loop;
    src.playbackRate.value = rate;
    const fade = ctx.createGain();
    src.connect(fade);
    fade.connect(destination);
    src.fade = fade;
    if (fadeIn) ramp(fade.gain, 1, 0);
    src.start(0, offset % buffer.duration);
    return src;
  }

  // Fades a source out and stops it once the fade is over; then done() (if any) runs.
  function fadeOutSource(src, done) {
    src.onended = function () {
      src.disconnect();
      src.fade.disconnect();
      if (done) done();
    };
    ramp(src.fade.gain, 0);
    // Stopped a little after the fade is over: the ramp and the stop, both set from now, land a
    // few samples apart, and a stop at the ramp's very end cut its last tenth (measured).
    try { src.stop(ctx.currentTime + FADE + STOP_AFTER_FADE); } catch (e) { src.onended(); }
  }

  // --- effects --------------------------------------------------------------------------------
  function play(id, path, name, loop, pitch, pan, gain, volume) {
    const c = context();
    if (!c) return;
    setEffectsVolume(volume);
    if (!loop && !running()) return; // would be heard late, all at once
    const v = { id: id, path: path, loop: loop, rate: pitch > 0 ? pitch : 1, source: null, buffer: null,
      startedAt: 0, offset: 0, paused: false, stopped: false, node: null };
    const g = c.createGain();
    g.gain.value = Math.max(0, Math.min(1, gain));
    let out = g;
    if (c.createStereoPanner) {
      const p = c.createStereoPanner();
      p.pan.value = Math.max(-1, Math.min(1, pan));
      p.connect(g);
      out = p;
    }
    g.connect(effectsGain);
    v.node = out;
    v.gainNode = g;
    voices.set(id, v);
    decode(path, name).then(function (buffer) {
      if (v.stopped || !buffer) {
        if (!buffer) finish(v);
        return;
      }
      v.buffer = buffer;
      if (!v.paused) begin(v, 0, v.loop);
    });
  }

  function begin(v, offset, fadeIn) {
    v.offset = offset;
    v.startedAt = ctx.currentTime;
    v.source = startSource(v.buffer, v.loop, v.rate, offset, v.node, fadeIn);
    const src = v.source;
    src.onended = function () {
      if (v.source === src && !v.paused && !v.stopped) finish(v);
    };
  }

  // Ends a voice: it is no longer playing at once, its fade is only heard.
  function finish(v) {
    v.stopped = true;
    const node = v.gainNode;
    if (v.source) fadeOutSource(v.source, function () { node.disconnect(); });
    else node.disconnect();
    v.source = null;
    if (voices.get(v.id) === v) {
      voices.delete(v.id);
      if (onEnded) onEnded(v.id);
    }
  }

  function stop(id) {
    const v = voices.get(id);
    if (v) finish(v);
  }

  function stopAll() {
    for (const v of Array.from(voices.values())) finish(v);
  }

  function position(v) {
    return v.offset + (ctx.currentTime - v.startedAt) * v.rate;
  }

  function pauseAll() {
    for (const v of voices.values()) {
      if (v.paused) continue;
      v.paused = true;
      if (v.source) {
        // It goes on for the fade: it resumes after what the fade played.
        v.offset = position(v) + FADE * v.rate;
        const src = v.source;
        v.source = null;
        fadeOutSource(src, null);
      }
    }
  }

  function resumeAll() {
    for (const v of Array.from(voices.values())) {
      if (!v.paused) continue;
      v.paused = false;
      if (!v.buffer) continue; // still decoding: starts when ready
      if (!v.loop && v.offset >= v.buffer.duration) finish(v);
      else begin(v, v.offset, true);
    }
  }

  function setEffectsVolume(value) {
    effectsVolume = Math.max(0, Math.min(1, value));
    if (effectsGain) ramp(effectsGain.gain, effectsVolume);
  }

  // --- music ----------------------------------------------------------------------------------
  function musicStop() {
    if (music && music.source) fadeOutSource(music.source, null);
    music = null;
  }

  function musicPlay(path, name, loop, volume) {
    musicStop();
    setMusicVolume(volume);
    const c = context();
    if (!c) return;
    const m = { path: path, loop: loop, source: null, buffer: null, startedAt: 0, offset: 0, paused: false };
    music = m;
    decode(path, name).then(function (buffer) {
      if (music !== m || !buffer) return;
      m.buffer = buffer;
      if (!m.paused) musicBegin(m, 0);
    });
  }

  // The music may start or resume on a beat: it always fades in.
  function musicBegin(m, offset) {
    m.offset = offset;
    m.startedAt = ctx.currentTime;
    m.source = startSource(m.buffer, m.loop, 1, offset, musicGain, true);
  }

  function musicPause() {
    if (!music || music.paused) return;
    music.paused = true;
    if (music.source) {
      music.offset += ctx.currentTime - music.startedAt + FADE;
      fadeOutSource(music.source, null);
      music.source = null;
    }
  }

  function musicResume() {
    if (!music || !music.paused) return;
    music.paused = false;
    if (music.buffer && (music.loop || music.offset < music.buffer.duration)) musicBegin(music, music.offset);
  }

  function setMusicVolume(value) {
    musicVolume = Math.max(0, Math.min(1, value));
    if (musicGain) ramp(musicGain.gain, musicVolume);
  }

  // --- the context's life ---------------------------------------------------------------------
  function unlock() {
    const c = context();
    if (c && c.state !== 'running' && c.state !== 'closed') c.resume().catch(function () {});
  }

  function rest() {
    if (ctx && ctx.state === 'running') ctx.suspend().catch(function () {});
  }

  return {
    attach: function (module, endedCallback) {
      M = module;
      onEnded = endedCallback || null;
    },
    // Whether the browser has Web Audio at all (the context itself starts on the first touch).
    open: function () { return !!context(); },
    close: function () {
      stopAll();
      musicStop();
      buffers.clear();
    },
    preload: decode,
    play: play,
    stop: stop,
    stopAll: stopAll,
    pauseAll: pauseAll,
    resumeAll: resumeAll,
    setEffectsVolume: setEffectsVolume,
    musicPlay: musicPlay,
    musicStop: musicStop,
    musicPause: musicPause,
    musicResume: musicResume,
    setMusicVolume: setMusicVolume,
    isPlaying: function (id) { return voices.has(id); },
    unlock: unlock,
    resume: unlock,
    rest: rest,
    state: function () { return ctx ? ctx.state : 'none'; },
    // Where the page's sound leaves for the speakers (after the limiter), with its context, so
    // that a recorder can be attached to hear what a listener hears; null before the context.
    output: function () { return meter ? { context: ctx, node: meter } : null; },
    // The largest sample (absolute) of the last 2048 the page played, 0..1.
    peak: function () {
      if (!meter) return 0;
      const buf = new Float32Array(meter.fftSize);
      meter.getFloatTimeDomainData(buf);
      let p = 0;
      for (let i = 0; i < buf.length; i++) p = Math.max(p, Math.abs(buf[i]));
      return p;
    },
    // The loudness of what the page plays now: the RMS of the last 2048 samples, 0..1.
    level: function () {
      if (!meter) return 0;
      const buf = new Float32Array(meter.fftSize);
      meter.getFloatTimeDomainData(buf);
      let sum = 0;
      for (let i = 0; i < buf.length; i++) sum += buf[i] * buf[i];
      return Math.sqrt(sum / buf.length);
    },
  };
})();
