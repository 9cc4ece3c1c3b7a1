#!/usr/bin/env python3
"""Loudness as a listener hears it: K-weighted, gated integrated loudness (BS.1770-4 / EBU R128,
in LUFS), loudness range (EBU Tech 3342, in LU) and true peak (4x oversampled, in dBTP).

Used by the sound generator to level every file and by people to measure one:
  loudness.py FILE...         a table of every file (any format sox reads), as played
  loudness.py --phone FILE... the same with the phone-speaker filter in front

"As played" means as the game plays it: a mono effect goes to both channels, so it counts
twice (+3.01 dB against one channel). A sound shorter than one 400 ms gating block is measured
as one block padded with silence: a 100 ms tap is heard as quieter than a 100 ms tone that
lasts, and this keeps both on one scale.
"""

import math
import subprocess
import sys

import numpy as np

BLOCK = 0.400  # s, the gating block
STEP = 0.100   # s, 75 % overlap
ABS_GATE = -70.0
REL_GATE = -10.0
OVERSAMPLE = 4
PHONE_HP_HZ = 400.0


def _shelf(fs):
    """The first stage of the K filter: a high shelf (+4 dB above about 1.7 kHz), bilinear
    from its analogue prototype so that any sample rate gets the same curve."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / fs)
    vh = 10.0 ** (gain_db / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return b, a


def _rlb(fs):
    """The second stage: the revised low-frequency B curve, a high-pass near 38 Hz."""
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / fs)
    a0 = 1.0 + k / q + k * k
    return [1.0, -2.0, 1.0], [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]


def _highpass(fs, f0, q):
    """A second-order Butterworth-section high-pass (bilinear, prewarped)."""
    k = math.tan(math.pi * f0 / fs)
    a0 = 1.0 + k / q + k * k
    b = [1.0 / a0, -2.0 / a0, 1.0 / a0]
    a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return b, a


def phone_sections(fs):
    """A phone's small speaker: a 4th-order Butterworth high-pass at 400 Hz (two sections)."""
    return [_highpass(fs, PHONE_HP_HZ, 0.5411961001461970),
            _highpass(fs, PHONE_HP_HZ, 1.3065629648763766)]


def biquad(x, b, a):
    """One biquad over a whole channel (b, a with a[0] = 1). numpy has no IIR filter and a
    Python loop over samples is slow, so the feed-forward part is vectorised and the feedback
    part is a convolution with its own (decaying) impulse response."""
    x = np.asarray(x, dtype=np.float64)
    ff = b[0] * x
    ff[1:] += b[1] * x[:-1]
    ff[2:] += b[2] * x[:-2]
    return _feedback(ff, a[1], a[2])


def _feedback(ff, a1, a2):
    # y[n] = ff[n] - a1 y[n-1] - a2 y[n-2] from rest is ff convolved with the impulse response
    # of 1 / (1 + a1 z^-1 + a2 z^-2); every filter here is stable, so that response dies away
    # and is cut where it is below 1e-13.
    n = len(ff)
    if n == 0:
        return ff
    h = [1.0, -a1]
    while len(h) < 200000:
        h.append(-a1 * h[-1] - a2 * h[-2])
        if len(h) > 64 and abs(h[-1]) < 1e-13 and abs(h[-2]) < 1e-13:
            break
    h = np.array(h)
    # FFT convolution of the whole signal with h gives y exactly (up to the truncation).
    size = 1 << int(math.ceil(math.log2(n + len(h))))
    y = np.fft.irfft(np.fft.rfft(ff, size) * np.fft.rfft(h, size), size)[:n]
    return y


def as_played(x):
    """Channels as the game plays them: (frames, 2); a mono sound on both channels."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    if x.shape[1] == 1:
        x = np.repeat(x, 2, axis=1)
    return x


def _weighted(x, fs, phone):
    out = np.empty_like(x)
    for c in range(x.shape[1]):
        y = x[:, c]
        if phone:
            for b, a in phone_sections(fs):
                y = biquad(y, b, a)
        b, a = _shelf(fs)
        y = biquad(y, b, a)
        b, a = _rlb(fs)
        out[:, c] = biquad(y, b, a)
    return out


def _block_powers(x, fs, phone, block=BLOCK):
    """Mean square of the K-weighted signal summed over channels, per gating block."""
    y = _weighted(x, fs, phone)
    n = int(round(block * fs))
    step = int(round(STEP * fs))
    if len(y) < n:
        y = np.vstack([y, np.zeros((n - len(y), y.shape[1]))])
    sq = np.sum(y * y, axis=1)
    c = np.concatenate([[0.0], np.cumsum(sq)])
    starts = np.arange(0, len(y) - n + 1, step)
    return (c[starts + n] - c[starts]) / n


def _lufs(power):
    return -0.691 + 10.0 * math.log10(power) if power > 0 else -math.inf


def integrated(x, fs, phone=False):
    """Gated integrated loudness in LUFS of the sound as played; -inf for silence."""
    z = _block_powers(as_played(x), fs, phone)
    z = z[z > 10.0 ** ((ABS_GATE + 0.691) / 10.0)]
    if len(z) == 0:
        return -math.inf
    rel = _lufs(float(np.mean(z))) + REL_GATE
    z = z[z > 10.0 ** ((rel + 0.691) / 10.0)]
    return _lufs(float(np.mean(z))) if len(z) else -math.inf


def loudness_range(x, fs):
    """Loudness range in LU: the spread (10th to 95th percentile) of 3 s short-term loudness,
    gated at -70 LUFS and 20 LU under their mean."""
    z = _block_powers(as_played(x), fs, False, block=3.0)
    z = z[z > 10.0 ** ((ABS_GATE + 0.691) / 10.0)]
    if len(z) < 2:
        return 0.0
    rel = _lufs(float(np.mean(z))) - 20.0
    z = z[z > 10.0 ** ((rel + 0.691) / 10.0)]
    st = np.array([_lufs(float(p)) for p in z])
    return float(np.percentile(st, 95) - np.percentile(st, 10))


def _interpolator(taps_per_phase=24):
    """A Kaiser-windowed sinc for 4x interpolation, as polyphase rows (one per phase)."""
    n = taps_per_phase * OVERSAMPLE
    t = (np.arange(n) - (n - 1) / 2.0) / OVERSAMPLE
    h = np.sinc(t) * np.kaiser(n, 8.0)
    return [h[p::OVERSAMPLE] for p in range(OVERSAMPLE)]


_PHASES = _interpolator()


def true_peak(x):
    """The largest absolute value of the 4x oversampled signal, in dBTP; -inf for silence."""
    x = as_played(x)
    peak = float(np.max(np.abs(x))) if x.size else 0.0
    taps = len(_PHASES[0])
    size = 1 << int(math.ceil(math.log2(len(x) + taps)))
    for c in range(x.shape[1]):
        spectrum = np.fft.rfft(x[:, c], size)
        for h in _PHASES:
            # Each phase normalised to unity gain at DC, so a constant stays itself.
            y = np.fft.irfft(spectrum * np.fft.rfft(h / np.sum(h), size), size)[:len(x) + taps - 1]
            peak = max(peak, float(np.max(np.abs(y))))
    return 20.0 * math.log10(peak) if peak > 0 else -math.inf


def sample_peak(x):
    x = np.asarray(x)
    p = float(np.max(np.abs(x))) if x.size else 0.0
    return 20.0 * math.log10(p) if p > 0 else -math.inf


def read(path):
    """(samples as (frames, channels) float64 in [-1, 1], rate) of any file sox reads."""
    info = subprocess.run(["soxi", "-r", path], capture_output=True, check=True)
    fs = int(float(info.stdout.decode().strip()))
    chans = int(subprocess.run(["soxi", "-c", path], capture_output=True, check=True)
                .stdout.decode().strip())
    raw = subprocess.run(["sox", "-V1", path, "-t", "f32", "-"], capture_output=True, check=True)
    data = np.frombuffer(raw.stdout, dtype=np.float32).astype(np.float64)
    return data.reshape(-1, chans), fs


def measure(x, fs):
    """A dict of every figure of one sound."""
    return {
        "lufs": integrated(x, fs),
        "phone": integrated(x, fs, phone=True),
        "dbtp": true_peak(x),
        "lra": loudness_range(x, fs),
        "seconds": len(x) / fs,
    }


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    print("| file | seconds | LUFS | phone LUFS | dBTP | LRA |")
    print("|---|---|---|---|---|---|")
    for path in argv:
        x, fs = read(path)
        m = measure(x, fs)
        print("| %s | %.2f | %.1f | %.1f | %.1f | %.1f |" % (
            path.rsplit("/", 1)[-1], m["seconds"], m["lufs"], m["phone"], m["dbtp"], m["lra"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
