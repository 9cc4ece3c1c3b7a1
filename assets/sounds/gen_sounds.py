#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generates every sound of Tooth Clinic from this text file.

sox synthesises and shapes the sounds, flite speaks the children's words, lame encodes
the MP3 files, numpy measures and levels them (loudness.py: loudness as heard, true peak).
The output is deterministic: noise comes from seeded Python generators and every sox call runs
in repeatable mode (-R).

Usage:
  gen_sounds.py --list                       names of all sounds, one per line
  gen_sounds.py --out DIR [--work DIR] NAME  writes DIR/NAME (several names allowed)
  gen_sounds.py --out DIR --all              writes every sound

Kinds of sound and how they are finished (see finish()):
  shot   one-shot effect: short fades at both ends, levelled to -18 LUFS as played
  loop   tool sound that loops in the game: rendered periodically so its end flows
         sample-exactly into its start, started at its quietest point, levelled to -20 LUFS
  voice  a child's word or a reaction, levelled like a shot
  music  the background loop, stereo, rendered periodically like a loop, levelled to -12 LUFS

Every effect's true peak stays at or under -6 dBTP and the music's under -1 dBTP: where a
sound's peaks stand too far above its loudness, a smooth look-ahead limiter takes them down
before the level is set. Levels are checked on the encoded file itself (decoded again), and
the gain corrected when the encoder moved them.
"""

import argparse
import array
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402  (the meter beside this file)

RATE = 44100
F32 = ["-e", "floating-point", "-b", "32"]

# Loudness as played (LUFS) per kind, and the true-peak ceiling (dBTP). The music is louder
# than the effects because the game plays it at a fifth of full volume (-14 dB): it then sits
# about 6 LU under the tools.
TARGET_LUFS = {"shot": -18.0, "voice": -18.0, "loop": -20.0, "music": -12.0}
CEILING_DBTP = {"shot": -6.0, "voice": -6.0, "loop": -6.0, "music": -1.0}
# The limiter aims this far under the ceiling, leaving room for the encoder's overshoot.
LIMIT_MARGIN_DB = 0.8
LEAD_IN = 0.004  # s of silence before a one-shot

# MP3 settings: mono effects at 96 kbit/s, stereo music at 128 kbit/s, both CBR with the
# encoder's info tag (it carries the encoder delay and padding that gapless decoders trim).
LAME_SHOT = ["-b", "96", "-q", "2"]
LAME_MUSIC = ["-b", "128", "-q", "2", "-m", "j"]


# --------------------------------------------------------------------------------------------
# Running the tools


class Work:
    """A scratch folder for one sound; numbered temporary files inside it."""

    def __init__(self, root, name):
        os.makedirs(root, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=re.sub(r"[^A-Za-z0-9]", "_", name) + ".", dir=root)
        self.n = 0

    def tmp(self, ext="wav"):
        self.n += 1
        return os.path.join(self.dir, "t%04d.%s" % (self.n, ext))

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def run(cmd, capture=False):
    res = subprocess.run(cmd, check=False, stdout=subprocess.PIPE if capture else None,
                         stderr=subprocess.PIPE)
    if res.returncode != 0:
        sys.stderr.write(res.stderr.decode(errors="replace"))
        raise SystemExit("failed: " + " ".join(cmd))
    return res


def sox(*args, capture=False):
    """sox in repeatable mode. Its effects work on 32-bit integers inside, even between float
    files, so a level above full scale clips; any clipping warning stops the generator."""
    cmd = ["sox", "-R", "-V2"] + [str(a) for a in args]
    res = run(cmd, capture=capture)
    err = res.stderr.decode(errors="replace")
    if "clipped" in err:
        sys.stderr.write(err)
        raise SystemExit("clipping in: " + " ".join(cmd))
    return res


def num(x):
    return "%.6f" % x


def samples(seconds):
    return int(round(seconds * RATE))


def secs(seconds):
    """A length for synth on the null input, rounded to whole samples. (sox reads an "Ns"
    length there at its default rate of 48 kHz, not at the output rate, so seconds are used.)"""
    return "%.9f" % (samples(seconds) / RATE)


# --------------------------------------------------------------------------------------------
# Building blocks. Every intermediate file is 32-bit float WAV at 44.1 kHz, mono unless said.


def synth(w, dur, *spec, fx=(), channels=1):
    """sox synth: spec is everything after the length, fx the effects after it."""
    out = w.tmp()
    # Half scale leaves room for mixing and for filters that ring above the input.
    sox("-n", "-r", RATE, "-c", channels, *F32, out, "synth", secs(dur), *spec, "vol", "0.5", *fx)
    return out


def noise(w, dur, seed, fx=()):
    """Seeded white noise in [-0.5, 0.5], then effects (filters make it pink, brown, hiss...)."""
    rng = random.Random(seed)
    n = samples(dur)
    data = array.array("f", (rng.uniform(-0.5, 0.5) for _ in range(n)))
    raw = w.tmp("f32")
    with open(raw, "wb") as f:
        data.tofile(f)
    out = w.tmp()
    sox("-t", "f32", "-r", RATE, "-c", 1, raw, *F32, out, *fx)
    return out


def fx(w, src, *effects, channels=None):
    out = w.tmp()
    extra = ["-c", channels] if channels else []
    sox(src, *F32, *extra, out, *effects)
    return out


def silence(w, dur, channels=1):
    out = w.tmp()
    sox("-n", "-r", RATE, "-c", channels, *F32, out, "synth", secs(dur), "sine", "0",
        "vol", "0")
    return out


def mix(w, parts, fx_after=()):
    """Sums (file, gain) parts; shorter parts are padded with silence."""
    if len(parts) == 1:
        f, g = parts[0]
        return fx(w, f, "vol", num(g), *fx_after)
    out = w.tmp()
    args = ["-m"]
    for f, g in parts:
        args += ["-v", num(g), f]
    sox(*args, *F32, out, *fx_after)
    return out


def concat(w, files, fx_after=()):
    if len(files) == 1:
        return fx(w, files[0], *fx_after)
    out = w.tmp()
    sox(*files, *F32, out, *fx_after)
    return out


def place(w, total, events, channels=1):
    """Mixes events (time s, file, gain) into a track of exactly `total` seconds.

    Events are padded to their start through sox pipes and summed; the result is cut to the
    length, so an event reaching past the end is cut off (periodic() wraps it instead)."""
    parts = [(silence(w, total, channels), 1.0)]
    for t, f, g in events:
        parts.append(('|sox -R -V2 "%s" -p pad %ds' % (f, samples(t)), g))
    out = w.tmp()
    args = ["-m"]
    for f, g in parts:
        args += ["-v", num(g), f]
    sox(*args, *F32, out, "trim", "0", "%ds" % samples(total))
    return out


def periodic(w, raw, period, effects, copies=3):
    """Makes a seamless loop of `period` seconds from `raw`, which is at least that long.

    Events that reach past the period are folded back onto its start, the result is played
    `copies` times in a row through `effects` (filters, echoes, reverb: their tails and start-up
    transients then come from the neighbouring copies) and one inner copy is cut out. Its last
    sample flows into its first exactly as the sound would continue; modulations inside
    `effects` must have periods that divide `period`."""
    n = samples(period)
    total = length_samples(raw)
    if total > n:
        head = fx(w, raw, "trim", "0", "%ds" % n)
        tail = fx(w, raw, "trim", "%ds" % n)
        folded = mix(w, [(head, 1.0), (tail, 1.0)])
        raw = fx(w, folded, "trim", "0", "%ds" % n)
    elif total < n:
        raw = fx(w, raw, "pad", "0", "%ds" % (n - total))
    out = w.tmp()
    sox(*([raw] * copies), *F32, out, *effects, "trim", "%ds" % (n * (copies - 1)), "%ds" % n)
    return out


def length_samples(path):
    res = run(["soxi", "-s", path], capture=True)
    return int(res.stdout.decode().strip())


def read_mono(path):
    """The samples of a file (first channel mixed with the others) as floats."""
    res = sox(path, "-t", "f32", "-c", "1", "-", capture=True)
    data = array.array("f")
    data.frombytes(res.stdout)
    return data


def rotate_to_quiet(w, path, window=0.010):
    """Turns a loop so that it starts at its quietest moment, on a rising zero crossing.

    A loop that starts quietly does not click when the game starts it abruptly, and the join
    of its end and start falls where there is little to hear."""
    x = read_mono(path)
    n = len(x)
    win = max(1, samples(window))
    step = max(1, win // 10)
    energy = [v * v for v in x]
    # Sliding energy over the wrapped signal.
    best, best_i = None, 0
    acc = sum(energy[i % n] for i in range(win))
    for i in range(0, n):
        if i % step == 0 and (best is None or acc < best):
            best, best_i = acc, i
        acc += energy[(i + win) % n] - energy[i]
    centre = (best_i + win // 2) % n
    # Nearest rising zero crossing around the centre of the quiet window.
    pick = centre
    for d in range(0, win):
        for i in (centre + d, centre - d):
            a, b = x[(i - 1) % n], x[i % n]
            if a <= 0.0 < b:
                pick = i % n
                break
        else:
            continue
        break
    if pick == 0:
        return path
    a = fx(w, path, "trim", "%ds" % pick)
    b = fx(w, path, "trim", "0", "%ds" % pick)
    return concat(w, [a, b])


def read_array(path):
    """A float WAV as (frames, channels) float64."""
    x, fs = loudness.read(path)
    assert fs == RATE, path
    return x


def write_array(w, x):
    """(frames, channels) float samples into a 32-bit float WAV of the scratch folder."""
    raw = w.tmp("f32")
    np.ascontiguousarray(x, dtype=np.float32).tofile(raw)
    out = w.tmp()
    sox("-t", "f32", "-r", RATE, "-c", x.shape[1], raw, *F32, out)
    return out


def _sliding_min(g, width):
    """The minimum of g over a centred window of `width` samples (by doubling spans); outside
    the sound g counts as 1."""
    half = width // 2
    out = np.concatenate([np.ones(half), g, np.ones(width)])
    span = 1
    while span < width:
        step = min(span, width - span)
        out = np.minimum(out, np.concatenate([out[step:], np.ones(step)]))
        span += step
    return out[:len(g)]


def _moving_average(g, width):
    c = np.concatenate([[0.0], np.cumsum(g)])
    pad = width // 2
    idx = np.arange(len(g))
    lo = np.clip(idx - pad, 0, len(g))
    hi = np.clip(idx - pad + width, 0, len(g))
    # Outside the sound the gain counts as 1 (nothing to hold down there).
    return (c[hi] - c[lo] + (width - (hi - lo))) / width


def limit(x, ceiling_db, periodic=False):
    """Holds every sample (4x oversampled peaks estimated by the sample peak plus a margin)
    under ceiling_db with a smooth gain: a 20 ms minimum of the needed gain, averaged over
    10 ms, so that the gain never exceeds what a peak needs and never moves faster than a
    syllable. A periodic sound is limited as three copies in a row and the middle one kept,
    so its gain flows over the join as well."""
    n = len(x)
    y = np.vstack([x, x, x]) if periodic else x
    ceiling = 10.0 ** (ceiling_db / 20.0)
    peak = np.max(np.abs(y), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    if np.all(need >= 1.0):
        return x
    hold = _sliding_min(need, samples(0.020))
    gain = np.minimum(_moving_average(hold, samples(0.010)), 1.0)
    y = y * gain[:, None]
    return y[n:2 * n] if periodic else y


def level(x, kind):
    """Gain and limiting that bring x to its kind's loudness with its peaks under the ceiling
    (less the encoder's margin). Returns the levelled samples."""
    target, ceiling = TARGET_LUFS[kind], CEILING_DBTP[kind] - LIMIT_MARGIN_DB
    periodic = kind in ("loop", "music")
    y = x
    for _ in range(8):
        lufs = loudness.integrated(y, RATE)
        if abs(lufs - target) < 0.05:
            break
        y = y * 10.0 ** ((target - lufs) / 20.0)
        tp = loudness.true_peak(y)
        if tp > ceiling:
            # The sample-peak limiter misses peaks between samples: aim under by the amount
            # the true peak stood above the sample peak.
            y = limit(y, ceiling - max(0.0, tp - loudness.sample_peak(y)), periodic)
    # Whatever the loudness, the ceiling holds.
    tp = loudness.true_peak(y)
    if tp > ceiling:
        y = y * 10.0 ** ((ceiling - tp) / 20.0)
    return y


# --------------------------------------------------------------------------------------------
# Musical helpers

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """Equal-tempered frequency of a name such as C4, F#5, Bb3 (A4 = 440 Hz)."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", note)
    semis = NOTE_INDEX[m.group(1)] + {"": 0, "#": 1, "b": -1}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# --------------------------------------------------------------------------------------------
# Sound recipes. Each takes the scratch folder and returns (float wav, kind).


def env(dur, attack=0.004, release=None, shape="l"):
    """Effects for a note envelope: a quarter-sine attack, then a `shape` fade to the end."""
    release = dur - attack if release is None else release
    return ["fade", "q", num(attack), "fade", shape, "0", num(dur), num(release)]


SOFT = ["lowpass", "7000", "lowpass", "7000"]  # takes the edge off noise-based sounds


def bell(w, f, dur, partial=2.76, level=0.15, attack=0.004):
    """A small bell: a sine and one inharmonic partial, struck softly and dying away."""
    return mix(w, [(synth(w, dur, "sine", num(f)), 1.0), (synth(w, dur, "sine", num(f * partial)), level)],
               fx_after=env(dur, attack))


def s_tap(w):
    # A soft wooden "pop": a quick falling sine with a faint overtone.
    body = synth(w, 0.11, "sine", "1100:520", fx=env(0.11, 0.002, shape="q"))
    over = synth(w, 0.05, "sine", "2300:1500", fx=env(0.05, 0.002, shape="q"))
    return mix(w, [(body, 1.0), (over, 0.25)]), "shot"


def s_click(w):
    # The Play button: a rising "bloop" and a bright bell answer.
    up = synth(w, 0.09, "sine", "420:980", fx=["fade", "q", "0.003", "0.09", "0.03"])
    ring = bell(w, freq("G6"), 0.32, partial=2.01, level=0.2)
    return place(w, 0.42, [(0.0, up, 1.0), (0.07, ring, 0.55)]), "shot"


def s_title(w):
    # A rising whoosh under a four-note sparkle: the title swells and settles in 1.4 s.
    whoosh = noise(w, 0.75, 11, fx=["lowpass", "2200", "lowpass", "3000", "highpass", "300",
                                    "fade", "h", "0.45", "0.75", "0.3"])
    sweep = synth(w, 0.6, "sine", "300:900", fx=["fade", "h", "0.3", "0.6", "0.3"])
    events = [(0.0, whoosh, 0.6), (0.05, sweep, 0.25)]
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        events.append((0.38 + 0.09 * i, bell(w, freq(n), 0.7, partial=3.0, level=0.12), 0.5))
    dry = place(w, 1.45, events)
    return fx(w, dry, "reverb", "40", "50", "40", "100", "0", "-4", "trim", "0", "1.45"), "shot"


def s_sparkle(w):
    # Clean-up sparkle: a quick rising arpeggio of little bells with a shimmer of echoes.
    events = [(0.05 * i, bell(w, freq(n), 0.35), 0.45)
              for i, n in enumerate(["E6", "G#6", "B6", "E7", "G#7"])]
    dry = place(w, 0.75, events)
    return fx(w, dry, "echo", "0.8", "0.7", "60", "0.25", "lowpass", "10000", "trim", "0", "0.75"), "shot"


def s_jums(w):
    # A germ boings away: a springy falling tone with a wobble, then a soft pop.
    boing = mix(w, [(synth(w, 0.5, "sine", "820:190"), 1.0), (synth(w, 0.5, "sine", "1640:380"), 0.3)],
                fx_after=["tremolo", "22", "55", "fade", "q", "0.004", "0.5", "0.25"])
    pop = synth(w, 0.06, "sine", "300:900", fx=["fade", "q", "0.002", "0.06", "0.05"])
    return place(w, 0.62, [(0.0, boing, 1.0), (0.5, pop, 0.5)]), "shot"


def s_camera(w):
    # Flash charge whistle, then a two-part shutter "ch-chk" and a short shimmer of light.
    charge = synth(w, 0.35, "sine", "1200:3200", fx=["fade", "h", "0.25", "0.35", "0.05"])
    tick1 = noise(w, 0.03, 21, fx=["bandpass", "2500", "1.5q", *SOFT, "fade", "q", "0.002",
                                   "0.03", "0.026"])
    tick2 = noise(w, 0.045, 22, fx=["bandpass", "1700", "1.2q", *SOFT, "fade", "q", "0.002",
                                    "0.045", "0.04"])
    body = synth(w, 0.05, "sine", "260:140", fx=env(0.05, 0.002, shape="q"))
    shimmer = mix(w, [(synth(w, 0.45, "sine", num(freq("E7"))), 1.0),
                      (synth(w, 0.45, "sine", num(freq("B7"))), 0.6)],
                  fx_after=["tremolo", "18", "60", *env(0.45)])
    events = [(0.0, charge, 0.18), (0.36, tick1, 1.0), (0.36, body, 0.5), (0.43, tick2, 0.9),
              (0.43, body, 0.4), (0.45, shimmer, 0.12)]
    return place(w, 0.95, events), "shot"


def s_plucker(w):
    # The plucker takes or drops a piece: a rounded plucked "plink" over a soft pop.
    pl = synth(w, 0.3, "pluck", num(freq("A5")), fx=["lowpass", "4000", "lowpass", "5000",
                                                     *env(0.3, 0.002, 0.2, shape="q")])
    pop = synth(w, 0.05, "sine", "700:260", fx=env(0.05, 0.002, shape="q"))
    return place(w, 0.32, [(0.0, pop, 0.6), (0.01, pl, 1.0)]), "shot"


def s_gel(w):
    # Gel or cream laid on a tooth: a soft squelch (a falling filtered swish) with two bubbles.
    sq = noise(w, 0.35, 31, fx=["lowpass", "1400", "lowpass", "1400", "fade", "q", "0.02",
                                "0.35", "0.2"])
    wah = synth(w, 0.35, "sine", "520:180", fx=["tremolo", "30", "40", "fade", "q", "0.01",
                                                "0.35", "0.2"])
    b1 = synth(w, 0.05, "sine", "380:900", fx=["fade", "q", "0.003", "0.05", "0.03"])
    b2 = synth(w, 0.05, "sine", "460:1100", fx=["fade", "q", "0.003", "0.05", "0.03"])
    return place(w, 0.5, [(0.0, sq, 0.7), (0.0, wah, 0.45), (0.22, b1, 0.35),
                          (0.33, b2, 0.3)]), "shot"


def s_injection_place(w):
    # The syringe settles on its spot: a small rounded click and a soft "pip".
    click = noise(w, 0.02, 41, fx=["bandpass", "2200", "2q", "lowpass", "5000", "lowpass", "5000",
                                   "fade", "q", "0.002", "0.02", "0.016"])
    pip = bell(w, freq("E6"), 0.12, partial=2.0, level=0.1)
    return place(w, 0.22, [(0.0, click, 1.0), (0.03, pip, 0.35)]), "shot"


def s_injection_push(w):
    # The plunger goes down over 1.2 s: a gentle airy "pssh" with a soft rising whistle.
    air = noise(w, 1.25, 51, fx=["bandpass", "2800", "1.2q", "lowpass", "5000", "lowpass", "5000",
                                 "fade", "h", "0.08", "1.25", "0.45"])
    whistle = synth(w, 1.2, "sine", "600:950", fx=["fade", "h", "0.2", "1.2", "0.5"])
    return place(w, 1.3, [(0.0, air, 1.0), (0.05, whistle, 0.06)]), "shot"


# ---- tool loops ------------------------------------------------------------------------------
# Each loop is rendered by periodic(): its length is the period, and any modulation (tremolo)
# has a whole number of cycles in it, so the last sample flows into the first.


def l_shower(w):
    # Water shower: soft spray noise, a slow swell and little droplet blips.
    p = 2.0
    spray = noise(w, p, 101)
    rng = random.Random(102)
    events = [(0.0, spray, 0.5)]
    for i in range(40):
        f = rng.uniform(1500, 3800)
        d = synth(w, 0.025, "sine", "%.1f:%.1f" % (f, f * 1.5), fx=env(0.025, 0.002, shape="q"))
        events.append((rng.uniform(0, p), d, rng.uniform(0.04, 0.1)))
    raw = place(w, p + 0.05, events)
    return periodic(w, raw, p, ["highpass", "350", "lowpass", "5000", "lowpass", "7000",
                                "tremolo", "1.5", "15"]), "loop"


def l_air_spray(w):
    # Smoking spray (Tool1): a soft breathy hiss that puffs with the smoke, 0.4 s per puff.
    p = 2.0
    hiss = noise(w, p, 111)
    return periodic(w, hiss, p, ["bandpass", "2600", "0.9q", "lowpass", "6000", *SOFT,
                                 "tremolo", "2.5", "45"]), "loop"


def l_brush(w):
    # Foam brush (Tool2): brisk back-and-forth scrub strokes with small foam bubbles.
    p = 2.0
    strokes = []
    for i in range(8):
        centre = 2600 if i % 2 == 0 else 3400
        s = noise(w, 0.24, 120 + i, fx=["bandpass", str(centre), "1q", *SOFT,
                                        "fade", "h", "0.07", "0.24", "0.12"])
        strokes.append((i * 0.25, s, 0.9))
    rng = random.Random(129)
    for i in range(14):
        f = rng.uniform(500, 900)
        b = synth(w, 0.035, "sine", "%.1f:%.1f" % (f, f * 2.2), fx=env(0.035, 0.003, shape="q"))
        strokes.append((rng.uniform(0, p), b, rng.uniform(0.15, 0.3)))
    raw = place(w, p + 0.3, strokes)
    return periodic(w, raw, p, ["highpass", "150"]), "loop"


def l_drill(w):
    # Spinning polisher (Tool8): a light toy-drill whirr, two close tones beating, 10 wobbles
    # a second like the tool's animation. Every frequency is a whole multiple of 1/period.
    p = 2.0
    a = synth(w, p, "sine", "880")
    b = synth(w, p, "sine", "884")
    c = synth(w, p, "sine", "1760")
    hum = synth(w, p, "triangle", "220")
    air = noise(w, p, 131, fx=["lowpass", "2500", "highpass", "400"])
    raw = mix(w, [(a, 0.4), (b, 0.4), (c, 0.12), (hum, 0.12), (air, 0.2)])
    return periodic(w, raw, p, ["tremolo", "10", "25", "lowpass", "5000"]), "loop"


def l_polisher(w):
    # Tool11: a round motor hum with a gentle swish, wobbling six times a second.
    p = 2.0
    hum = synth(w, p, "triangle", "240")
    h2 = synth(w, p, "sine", "480")
    h3 = synth(w, p, "sine", "721")
    swish = noise(w, p, 141, fx=["lowpass", "1800", "highpass", "250"])
    raw = mix(w, [(hum, 0.22), (h2, 0.3), (h3, 0.16), (swish, 0.3)])
    return periodic(w, raw, p, ["tremolo", "6", "30", "highpass", "200", "lowpass", "3000"]), "loop"


def l_toothbrush(w):
    # Tool12: an electric toothbrush, a soft "bzz-bzz" buzz pulsing 12 times a second. Its
    # body is in the buzz's harmonics (300 Hz-2 kHz), which a phone's small speaker plays.
    p = 2.0
    buzz = synth(w, p, "sawtooth", "155")
    sub = synth(w, p, "sine", "155")
    raw = mix(w, [(buzz, 0.45), (sub, 0.08)])
    return periodic(w, raw, p, ["highpass", "280", "lowpass", "2200", "lowpass", "3000",
                                "tremolo", "12", "45"]), "loop"


def l_spray(w):
    # Spray bottle (cs5_spray1): one soft "psshh" puff per second over a faint mist.
    p = 1.0
    puff = noise(w, 0.6, 151, fx=["bandpass", "4000", "0.8q", *SOFT, "fade", "q", "0.05",
                                  "0.6", "0.4"])
    mist = noise(w, p, 152, fx=["bandpass", "3500", "0.7q", *SOFT, "vol", "0.15"])
    raw = place(w, p, [(0.0, mist, 1.0), (0.15, puff, 1.0)])
    return periodic(w, raw, p, ["highpass", "1000"]), "loop"


def l_vacuum(w):
    # Suction (vakuumCleaner): a round hum, a rush of sucked air and bubbly gurgles; most of
    # it sits between 200 Hz and 2 kHz, where a phone's small speaker still plays it.
    p = 2.0
    hum = synth(w, p, "triangle", "220")
    hum2 = synth(w, p, "sine", "440")
    rush = noise(w, p, 161, fx=["bandpass", "900", "0.8q", "lowpass", "2500"])
    slurp = noise(w, p, 163, fx=["bandpass", "500", "2q", "tremolo", "3", "60"])
    events = [(0.0, mix(w, [(hum, 0.2), (hum2, 0.08), (rush, 1.0), (slurp, 0.6)]), 1.0)]
    rng = random.Random(162)
    for i in range(16):
        f = rng.uniform(300, 650)
        g = synth(w, 0.06, "sine", "%.1f:%.1f" % (f, f * 1.8), fx=env(0.06, 0.008, shape="q"))
        events.append((rng.uniform(0, p), g, rng.uniform(0.12, 0.25)))
    raw = place(w, p + 0.1, events)
    return periodic(w, raw, p, ["highpass", "150", "lowpass", "3000"]), "loop"


def l_dryer(w):
    # Air blower ("hair dryer"): warm airflow with a quiet motor whine.
    p = 2.0
    air = noise(w, p, 171, fx=["lowpass", "2500", "highpass", "150"])
    whine = synth(w, p, "sine", "330")
    whine2 = synth(w, p, "sine", "660.5")
    raw = mix(w, [(air, 1.0), (whine, 0.08), (whine2, 0.04)])
    return periodic(w, raw, p, ["tremolo", "4", "8", "lowpass", "4000"]), "loop"


def l_warm_light(w):
    # Magic light tool ("hair straightener"): a soft warm hum with a twinkling chord that
    # pulses with the tool's 0.25 s light frames.
    p = 2.0
    hum = synth(w, p, "sine", "262")
    c1 = synth(w, p, "sine", "1046.5")
    c2 = synth(w, p, "sine", "1318.5")
    c3 = synth(w, p, "sine", "1568")
    fizz = noise(w, p, 181, fx=["bandpass", "5000", "1q", *SOFT, "vol", "0.5"])
    chord = mix(w, [(c1, 0.3), (c2, 0.25), (c3, 0.2)], fx_after=["tremolo", "4", "70"])
    raw = mix(w, [(hum, 0.12), (chord, 0.6), (fizz, 0.08)])
    return periodic(w, raw, p, ["lowpass", "7000"]), "loop"


def l_ice(w):
    # Ice tool: light icy scraping strokes and crystal tinkles.
    p = 2.0
    frost = noise(w, p, 189, fx=["bandpass", "4000", "1q", *SOFT])
    events = [(0.0, frost, 0.2)]
    for i in range(8):
        s = noise(w, 0.3, 190 + i, fx=["bandpass", "4500", "1.4q", *SOFT, "fade",
                                       "h", "0.1", "0.3", "0.15"])
        events.append((i * p / 8, s, 0.6))
    rng = random.Random(199)
    notes = ["E7", "B6", "G#7", "C#7", "E7", "A6", "B7", "F#7", "G#6", "E7"]
    for i, n in enumerate(notes):
        t = bell(w, freq(n), 0.18, partial=2.4, level=0.2, attack=0.003)
        events.append((i * p / len(notes) + rng.uniform(0, 0.05), t, 0.18))
    raw = place(w, p + 0.3, events)
    return periodic(w, raw, p, ["highpass", "500", "lowpass", "10000"]), "loop"


# ---- voices ----------------------------------------------------------------------------------

# The children's words come from flite, raised a little (3 semitones or less, so that the voice
# keeps natural formants: a larger shift turns a voice into a chipmunk and its words into
# mumble); the boy is flite's US male voice raised 3 semitones, the girl its US female voice
# raised 2. An offline recogniser hears every praise word as said (docs/sound.md). "Ouch", "aww"
# and the giggle are cartoon sounds, not speech: a synthetic voice saying them is heard as
# mumble, a sound in a cartoon's manner as what it means. They are front-loaded (their point in
# the first 0.2 s), because the next reaction cuts the one before.
GIRL = {"voice": "slt", "shift": 200, "tone": 1.19}
BOY = {"voice": "rms", "shift": 300, "tone": 1.0}


def speak(w, who, text):
    raw = w.tmp()
    run(["flite", "-voice", who["voice"], "-t", text, "-o", raw])
    # Drop the leading and trailing silence, raise the voice, soften the synthetic edge.
    return fx(w, raw, "vol", "0.5", "rate", "-v", str(RATE), "silence", "1", "0.005", "0.3%", "reverse",
              "silence", "1", "0.005", "0.3%", "reverse", "pitch", str(who["shift"]),
              "highpass", "320", "highpass", "320", "equalizer", "2500", "1q", "7", "lowpass", "7500",
              # Soft edges where the silence was cut (a fade-in of the reversed sound is the
              # fade-out), then a little air around the word.
              "fade", "q", "0.01", "reverse", "fade", "q", "0.04", "reverse", "pad", "0.01", "0.03")


def v_ouch(who):
    def r(w):
        # "Ouch!" as a cartoon: a wooden bonk and a slide whistle falling fast with a wobble.
        k = who["tone"]
        bonk = synth(w, 0.07, "sine", "%.1f:%.1f" % (760 * k, 420 * k), fx=env(0.07, 0.002, shape="q"))
        knock = noise(w, 0.03, 401, fx=["bandpass", str(int(1800 * k)), "2q", *SOFT,
                                        "fade", "q", "0.001", "0.03", "0.025"])
        slide = mix(w, [(synth(w, 0.38, "sine", "%.1f:%.1f" % (1250 * k, 380 * k)), 1.0),
                        (synth(w, 0.38, "sine", "%.1f:%.1f" % (2500 * k, 760 * k)), 0.15)],
                    fx_after=["tremolo", "16", "35", "fade", "q", "0.005", "0.38", "0.22"])
        return place(w, 0.46, [(0.0, bonk, 0.9), (0.0, knock, 0.5), (0.05, slide, 0.8)]), "voice"
    return r


def v_sad(who):
    def r(w):
        # "Aww" as a cartoon: a muted horn's "wah-wah", two falling notes, the first the strongest.
        k = who["tone"]

        def wah(f0, f1, dur, seed):
            body = mix(w, [(synth(w, dur, "sawtooth", "%.1f:%.1f" % (f0 * k, f1 * k)), 1.0),
                           (synth(w, dur, "sine", "%.1f:%.1f" % (f0 * k, f1 * k)), 0.6)])
            return fx(w, body, "lowpass", "1400", "lowpass", "2200", "tremolo", "6", "30",
                      "fade", "q", "0.015", num(dur), num(dur * 0.5))

        return place(w, 0.7, [(0.0, wah(466, 440, 0.3, 1), 1.0), (0.28, wah(415, 370, 0.42, 2), 0.7)]), "voice"
    return r


def v_giggle(who, notes):
    def r(w):
        # A musical giggle: quick "hee" chirps up and down, like a flute's trill laughing.
        k = who["tone"]
        events = []
        for i, f in enumerate(notes):
            chirp = mix(w, [(synth(w, 0.075, "sine", "%.1f:%.1f" % (f * k, f * k * 1.18)), 1.0),
                            (synth(w, 0.075, "sine", "%.1f:%.1f" % (2 * f * k, 2 * f * k * 1.18)), 0.2)],
                        fx_after=env(0.075, 0.006, shape="q"))
            events.append((0.085 * i, chirp, 1.0 - 0.08 * i))
        return place(w, 0.085 * len(notes) + 0.05, events), "voice"
    return r


def v_happy(who, text):
    def r(w):
        return speak(w, who, text), "voice"
    return r


# ---- music -----------------------------------------------------------------------------------

BPM = 120
EIGHTH = 60.0 / BPM / 2  # 0.25 s

# One bar = 8 eighths. Melody tokens: NOTE:EIGHTHS or R:EIGHTHS (rest). The last bar climbs
# C-D into the first bar's E, so the end of the loop leads straight into its start.
MELODY = [
    "E4:2 G4:2 C5:2 G4:2", "A4:2 C5:2 A4:2 F4:2", "G4:1 A4:1 B4:2 D5:2 B4:2", "C5:4 G4:2 E4:2",
    "E4:2 G4:2 C5:2 E5:2", "F5:2 E5:1 D5:1 C5:2 A4:2", "B4:2 D5:2 G4:2 B4:2", "D5:4 B4:2 G4:2",
    "A4:2 C5:2 E5:2 C5:2", "F4:2 A4:2 C5:4", "G4:2 E4:2 G4:2 C5:2", "B4:2 A4:2 G4:4",
    "E5:2 D5:2 C5:2 E5:2", "F5:2 A5:2 F5:2 C5:2", "D5:2 B4:2 G4:2 F5:2", "E5:2 C5:2 G4:2 C4:1 D4:1",
]
# Chords per half bar.
CHORDS = [
    "C C", "F F", "G G", "C C", "C C", "F F", "G G", "G7 G7",
    "Am Am", "F F", "C C", "G G", "C C", "F F", "G7 G7", "C G",
]
CHORD_NOTES = {
    "C": (["C4", "E4", "G4"], "C3", "G2"), "F": (["F4", "A4", "C5"], "F2", "C3"),
    "G": (["D4", "G4", "B4"], "G2", "D3"), "G7": (["D4", "F4", "B4"], "G2", "D3"),
    "Am": (["C4", "E4", "A4"], "A2", "E3"),
}
BAR = 8 * EIGHTH

# The song: 24 bars (48 s) in three sections, so that it changes before it repeats and sits at
# different levels (a loudness range of several LU). Each entry: the melody and chord bars it
# plays, the lead instrument, whether the drums play, the section's level. The middle section
# has no drums and a music-box lead, softer; the last one brings the drums back with a plucked
# lead doubled by bells. Its last bar ends on G7, which leads back into the first bar's C.
SECTIONS = [
    (range(0, 8), "flute", True, 1.0),
    (range(8, 16), "musicbox", False, 1.0),
    (range(0, 8), "pluck", True, 1.2),
]
SONG = [(m, lead, drums, level) for bars, lead, drums, level in SECTIONS for m in bars]
BARS = len(SONG)


class NoteCache:
    """Notes are rendered once per (instrument, pitch, length)."""

    def __init__(self, w):
        self.w, self.cache = w, {}

    def get(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]


def lead_note(w, f, dur):
    # A soft mallet-flute: triangle with a faint octave and twelfth, quick attack, decaying over
    # the note; its harmonics carry it on a phone's small speaker.
    return mix(w, [(synth(w, dur, "triangle", num(f)), 1.0), (synth(w, dur, "sine", num(2 * f)), 0.3),
                   (synth(w, dur, "sine", num(3 * f)), 0.12)],
               fx_after=["lowpass", "4500", "fade", "q", "0.006", num(dur), num(dur * 0.85)])


def musicbox_note(w, f, dur):
    # A music box, an octave up: a struck sine with a bright inharmonic partial, ringing on.
    return mix(w, [(synth(w, dur, "sine", num(2 * f)), 1.0), (synth(w, dur, "sine", num(5.4 * f)), 0.18),
                   (synth(w, dur, "sine", num(4 * f)), 0.1)],
               fx_after=["fade", "l", "0.002", num(dur), num(dur * 0.97)])


def pluck_note(w, f, dur):
    # A plucked string (sox's pluck) with a little body under it.
    return mix(w, [(synth(w, dur, "pluck", num(f)), 1.0), (synth(w, dur, "triangle", num(f)), 0.3)],
               fx_after=["lowpass", "5000", "fade", "q", "0.003", num(dur), num(dur * 0.9)])


LEADS = {"flute": lead_note, "musicbox": musicbox_note, "pluck": pluck_note}


def bell_note(w, f, dur):
    return mix(w, [(synth(w, dur, "sine", num(2 * f)), 1.0), (synth(w, dur, "sine", num(6 * f)), 0.12)],
               fx_after=["fade", "l", "0.002", num(dur), num(dur * 0.95)])


def bass_note(w, f, dur):
    return mix(w, [(synth(w, dur, "sine", num(f)), 1.0), (synth(w, dur, "triangle", num(2 * f)), 0.25)],
               fx_after=["lowpass", "700", "fade", "q", "0.008", num(dur), num(dur * 0.55)])


def chord_stab(w, names, dur):
    parts = [(synth(w, dur, "pluck", num(freq(n))), 0.5) for n in names]
    return mix(w, parts, fx_after=["lowpass", "3000", "fade", "q", "0.002", num(dur), num(dur * 0.7)])


def kick(w):
    return mix(w, [(synth(w, 0.18, "sine", "140:48"), 1.0),
                   (noise(w, 0.01, 301, fx=["lowpass", "3000"]), 0.2)],
               fx_after=["fade", "q", "0.002", "0.18", "0.15"])


def clap(w):
    n = noise(w, 0.12, 302, fx=["bandpass", "1600", "1q", "fade", "q", "0.002", "0.12", "0.11"])
    body = synth(w, 0.08, "sine", "240:180", fx=["fade", "q", "0.002", "0.08", "0.07"])
    return mix(w, [(n, 0.8), (body, 0.4)])


def shaker(w, seed):
    return noise(w, 0.06, seed, fx=["highpass", "6000", "fade", "q", "0.01", "0.06", "0.045"])


def tom(w, f):
    return synth(w, 0.2, "sine", "%.1f:%.1f" % (f, f * 0.6), fx=["fade", "q", "0.002", "0.2", "0.17"])


def tokens(bar):
    for t in bar.split():
        n, d = t.split(":")
        yield n, int(d)


def m_music(w):
    cache = NoteCache(w)
    total = BARS * BAR

    def seq(items):
        # items: (file or None, eighths); rests are silence of the same length.
        files = []
        for f, d in items:
            files.append(f if f else cache.get(("rest", d), lambda d=d: silence(w, d * EIGHTH)))
        return concat(w, files)

    def at_level(key, make, level):
        # A note rendered once, and once more per level it is played at.
        base = cache.get(key, make)
        if level == 1.0:
            return base
        return cache.get(key + (level,), lambda: fx(w, base, "vol", num(level)))

    # The melody in the section's instrument, and bells doubling it in the last section.
    lead_items, bell_items = [], []
    for m, lead, _, level in SONG:
        bar = MELODY[m]
        assert sum(d for _, d in tokens(bar)) == 8, bar
        for n, d in tokens(bar):
            dur = d * EIGHTH
            if n == "R":
                lead_items.append((None, d))
                bell_items.append((None, d))
                continue
            f = freq(n)
            make = lambda f=f, dur=dur, lead=lead: LEADS[lead](w, f, dur)
            lead_items.append((at_level((lead, n, d), make, level), d))
            if lead == "pluck":
                bell_items.append((cache.get(("bell", n, d), lambda f=f, dur=dur: bell_note(w, f, dur)), d))
            else:
                bell_items.append((None, d))
    lead = seq(lead_items)
    bell = seq(bell_items)

    # Bass on beats 1 and 3, chord stabs on 2 and 4 (oom-pah); the quiet section keeps only
    # the bass's first beat and softer chords.
    chord_items, bass_items = [], []
    for m, _, drums, level in SONG:
        halves = CHORDS[m].split()
        for i, half in enumerate(halves):
            notes, root, fifth = CHORD_NOTES[half]
            chord_items.append((None, 2))
            chord_items.append((at_level(("chord", half), lambda notes=notes: chord_stab(w, notes, 2 * EIGHTH), level), 2))
            # The bass alternates root and fifth when a chord fills the whole bar.
            bn = root if i == 0 or halves[0] != halves[1] else fifth
            f = freq(bn)
            if drums or i == 0:
                bass_items.append((at_level(("bass", bn), lambda f=f: bass_note(w, f, 2 * EIGHTH), level), 2))
            else:
                bass_items.append((None, 2))
            bass_items.append((None, 2))
    bass = seq(bass_items)
    chords = seq(chord_items)

    # Drums: kick on 1 and 3, clap on 2 and 4, shaker on every eighth (off-beats louder); the
    # bar before a section with drums ends with two toms that fall into its first beat; the
    # quiet section has only a soft shaker on the off-beats. Every hit fits in its eighth, so
    # the track is a chain of eighth-long slots, each rendered once.
    hits = {"kick": (kick(w), 0.55), "clap": (clap(w), 0.4), "sh_on": (shaker(w, 311), 0.09),
            "sh_off": (shaker(w, 312), 0.16), "sh_soft": (shaker(w, 312), 0.08),
            "tom_hi": (tom(w, 260), 0.5), "tom_lo": (tom(w, 190), 0.55)}

    def slot(names):
        def make():
            m = mix(w, [(hits[n][0], hits[n][1]) for n in names] + [(silence(w, EIGHTH), 1.0)])
            return fx(w, m, "trim", "0", "%ds" % samples(EIGHTH))
        return cache.get(("drums",) + names, make)

    drum_slots = []
    for b, (_, _, drums, _) in enumerate(SONG):
        fill = SONG[(b + 1) % BARS][2] and (b + 1) % 8 == 0
        for e in range(8):
            names = []
            if drums:
                if e in (0, 4):
                    names.append("kick")
                if e in (2, 6) and not (fill and e == 6):
                    names.append("clap")
                names.append("sh_off" if e % 2 else "sh_on")
            elif e % 2:
                names.append("sh_soft")
            if fill and e == 6:
                names.append("tom_hi")
            if fill and e == 7:
                names.append("tom_lo")
            drum_slots.append(slot(tuple(names)))
    drums = concat(w, drum_slots)

    # Pan the instruments a little and mix to stereo.
    def pan(f, left, right):
        return fx(w, f, "remix", "1v%.3f" % left, "1v%.3f" % right, channels=2)

    parts = [
        (pan(lead, 0.85, 0.6), 0.6),
        (pan(bell, 0.45, 0.75), 0.16),
        (pan(bass, 0.75, 0.75), 0.4),
        (pan(chords, 0.5, 0.85), 0.45),
        (pan(drums, 0.7, 0.7), 0.6),
    ]
    raw = mix(w, parts)
    # Presence where a phone's speaker plays (1-3 kHz), less of the boom under 150 Hz it cannot.
    song = periodic(w, raw, total, ["reverb", "35", "50", "60", "80", "0", "-6",
                                    "equalizer", "2000", "1.2q", "3", "bass", "-4", "150"], copies=2)
    return song, "music"


# --------------------------------------------------------------------------------------------
# The table of sounds: exact file names as the game loads them.

SOUNDS = {
    "BG_Sound.mp3": m_music,
    "tap.mp3": s_tap,
    "click.mp3": s_click,
    "title.mp3": s_title,
    # Patients 3 and 4 (girls): weird = giggle, pain = ouch, sad = whimper.
    "char_expr3.mp3": v_giggle(GIRL, [880, 988, 1109, 988, 880]),
    "char_expr4.mp3": v_ouch(GIRL),
    "char_expr5.mp3": v_sad(GIRL),
    # Patients 1 and 2 (boys): pain, sad, weird.
    "char_expr7.mp3": v_ouch(BOY),
    "char_expr8.mp3": v_sad(BOY),
    "char_expr9.mp3": v_giggle(BOY, [784, 880, 988, 880, 784]),
    "b_happy_1.mp3": v_happy(BOY, "Yay!"),
    "b_happy_2.mp3": v_happy(BOY, "Woo hoo!"),
    "g_happy_1.mp3": v_happy(GIRL, "Yay!"),
    "g_happy_2.mp3": v_happy(GIRL, "Yippee!"),
    "Sfxlab_shower.mp3": l_shower,
    "Tool1.mp3": l_air_spray,
    "Tool2.mp3": l_brush,
    "Tool8.mp3": l_drill,
    "Tool11.mp3": l_polisher,
    "Tool12.mp3": l_toothbrush,
    "cs5_spray1.mp3": l_spray,
    "vakuumCleaner.mp3": l_vacuum,
    "Sfxlab_hair dryer.mp3": l_dryer,
    "Sfxlab_hair straightener.mp3": l_warm_light,
    "ice_move.mp3": l_ice,
    "plucker.mp3": s_plucker,
    "sc3_kremica.mp3": s_gel,
    "sc6_injection.mp3": s_injection_place,
    "Injectionshuck.mp3": s_injection_push,
    "object_tap_sparkle.mp3": s_sparkle,
    "jums.mp3": s_jums,
    "Camera Flashing.mp3": s_camera,
}


# --------------------------------------------------------------------------------------------
# Finishing and encoding


def finish(w, path, kind):
    """Shapes, levels and turns a rendered sound into the 16-bit WAV that lame encodes."""
    if kind == "loop":
        path = rotate_to_quiet(w, path)
    elif kind != "music":
        # (The music keeps its first downbeat at the start: the game starts it from there.)
        n = length_samples(path)
        dur = n / RATE
        # A few ms of silence in front keep the encoder's start-up error away from the sound.
        path = fx(w, path, "fade", "q", "0.002", "%ds" % n, num(min(0.02, dur / 4)),
                  "pad", num(LEAD_IN), "0")
    return to_pcm16(w, write_array(w, level(read_array(path), kind)), 0.0)


def to_pcm16(w, path, gain_db):
    out = w.tmp()
    # Dither is seeded by -R, so the 16-bit file is repeatable too.
    sox(path, "-e", "signed-integer", "-b", "16", out, "gain", num(gain_db))
    return out


def encode(wav, dest, kind):
    tmp = dest + ".part"
    opts = LAME_MUSIC if kind == "music" else LAME_SHOT
    run(["lame", "--quiet", *opts, wav, tmp])
    return tmp


def check_encoded(w, mp3, kind):
    """(gain correction in dB, figures) of an encoded file decoded again: the encoder's
    filtering moves loudness and peaks a little."""
    dec = w.tmp()
    run(["lame", "--quiet", "--decode", mp3, dec])
    x = read_array(dec)
    lufs, tp = loudness.integrated(x, RATE), loudness.true_peak(x)
    fix = TARGET_LUFS[kind] - lufs
    fix = min(fix, CEILING_DBTP[kind] - 0.2 - tp)
    return fix, (lufs, tp)


def generate(name, out_dir, work_root, wav_dir=None):
    w = Work(work_root, name)
    try:
        path, kind = SOUNDS[name](w)
        wav = finish(w, path, kind)
        os.makedirs(out_dir, exist_ok=True)
        dest = os.path.join(out_dir, name)
        tmp = encode(wav, dest, kind)
        fix, _ = check_encoded(w, tmp, kind)
        if abs(fix) > 0.15:
            wav = to_pcm16(w, wav, fix)
            tmp = encode(wav, dest, kind)
        os.replace(tmp, dest)
        if wav_dir:
            os.makedirs(wav_dir, exist_ok=True)
            shutil.copyfile(wav, os.path.join(wav_dir, name[:-4] + ".wav"))
    finally:
        w.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", action="store_true", help="print the sound names")
    ap.add_argument("--out", help="folder for the MP3 files")
    ap.add_argument("--work", help="scratch folder (default: a temporary one)")
    ap.add_argument("--all", action="store_true", help="generate every sound")
    ap.add_argument("--wav", help="also keep the 16-bit WAV that was encoded, in this folder")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    if a.list:
        for n in SOUNDS:
            print(n)
        return 0
    if not a.out:
        ap.error("--out is needed")
    names = list(SOUNDS) if a.all else a.names
    for n in names:
        if n not in SOUNDS:
            ap.error("unknown sound: " + n)
    work_root = a.work or tempfile.gettempdir()
    for n in names:
        generate(n, a.out, work_root, a.wav)
    return 0


if __name__ == "__main__":
    sys.exit(main())
