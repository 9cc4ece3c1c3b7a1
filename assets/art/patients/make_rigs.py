#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Writes the rig files (set-up offsets and animations) of the four patients and of the title
screen's dentist: Character_1..4/rig.json and Main_screen/rig.json, read by the skeleton build
step next to each parts.json.

    python3 assets/art/patients/make_rigs.py      (rewrites the five rig.json files)

The animations are tables of keys per bone and slot. Bones carry their slot's name (one bone per
slot); a translate adds to the set-up position, a rotate to the set-up angle (degrees,
counter-clockwise), a scale multiplies; slot colours are RRGGBBAA and replace the slot's colour.
Every frame starts from the set-up pose, so what an animation does not key stays as set up.

Patients: the room draws the open mouth itself at (384, 530), and the head turns about that
point, so the head bone is never moved or scaled, only turned by at most 2 degrees; body, which
carries the head, is never animated. Faces move inside the head: eyes, brows, tears, sweat,
stars, ears, cheeks and hair. The arms rest 560 below their drawing (out of sight behind the
tray) and come up to the cheeks in pain.

Room use: "Idle" loops; each reaction plays its Step_1 once and then loops its Step_2, so each
Step_1 ends in the pose its Step_2 starts with. "Yawn" plays once when the play time is over. The dentist: "Idle" loops, "Tap" plays once
(a hop and a wave, under the 3.33 s the title screen waits) and hands back to "Idle".
Standard library only.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

EASE = [0.42, 0, 0.58, 1]  # slow in, slow out
EASE_OUT = [0.2, 0.6, 0.35, 1]  # fast start, soft landing
BACK_OUT = [0.3, 1.45, 0.6, 1]  # overshoots, then settles
EASE_IN = [0.5, 0, 0.9, 0.6]  # gathering speed (a falling drop)
STEP = "stepped"
LINEAR = "linear"

ARM_REST_DY = -560.0  # parts.json "arm_rest_offset_y": the arms' set-up pose


class Anim:
    """One animation: timelines per bone and slot, and an explicit duration."""

    def __init__(self, duration):
        self.duration = duration
        self.bones = {}
        self.slots = {}

    @staticmethod
    def _keys(keys, fields):
        out = []
        for k in keys:
            k = list(k)
            curve = EASE
            if len(k) == len(fields) + 2:
                curve = k.pop()
            elif len(k) != len(fields) + 1:
                raise ValueError("key %r does not fit %r" % (k, fields))
            key = {"time": round(float(k[0]), 4)}
            for f, v in zip(fields, k[1:]):
                key[f] = round(v, 3) if isinstance(v, float) else v
            if curve != LINEAR:
                key["curve"] = curve
            out.append(key)
        times = [k["time"] for k in out]
        assert times == sorted(times), times
        return out

    def rotate(self, bone, *keys):
        self.bones.setdefault(bone, {})["rotate"] = self._keys(keys, ("angle",))
        return self

    def translate(self, bone, *keys):
        self.bones.setdefault(bone, {})["translate"] = self._keys(keys, ("x", "y"))
        return self

    def scale(self, bone, *keys):
        self.bones.setdefault(bone, {})["scale"] = self._keys(keys, ("x", "y"))
        return self

    def show(self, slot, *keys):
        """Attachment keys: (time, part name or None for nothing)."""
        ks = []
        for t, name in keys:
            k = {"time": round(float(t), 4)}
            if name:
                k["name"] = name
            ks.append(k)
        self.slots.setdefault(slot, {})["attachment"] = ks
        return self

    def color(self, slot, *keys):
        self.slots.setdefault(slot, {})["color"] = self._keys(keys, ("color",))
        return self

    def to_json(self):
        out = {"duration": self.duration}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        return out


def blink_keys(duration, at, shut=0.12, open_name="eyes_open"):
    """Eye attachment keys: open, closed at each time in `at` for `shut` seconds."""
    keys = [(0, open_name)]
    for t in at:
        keys += [(t, "eyes_closed"), (t + shut, open_name)]
    return keys


def wave(duration, amp, period, phase=0.0, base=0.0, n_per=4):
    """Keys of a smooth periodic swing: base + amp * sin(2 pi (t / period) + phase), sampled at the
    quarter periods (eased between), ending exactly where it started."""
    assert abs(duration / period - round(duration / period)) < 1e-6, "the loop must hold whole periods"
    keys = []
    steps = int(round(duration / period * n_per))
    for i in range(steps + 1):
        t = duration * i / steps
        keys.append((t, base + amp * math.sin(2 * math.pi * t / period + phase)))
    return keys


def alpha(a, rgb="FFFFFF"):
    return "%s%02X" % (rgb, int(round(a * 255)))


# ================================================================ patients

# Per-patient touches: how the back hair follows the head (pigtails swing, puffs bounce), a
# slightly different blink rhythm so the four do not look wound up alike, brows set lower where
# the curls (2) or the fringe (3) would hide them, and the goggling eyes kept clear of the curls.
PATIENT_STYLE = {
    1: dict(blinks=(1.5, 3.3), back_hair=None, brow_dy=0.0, goggle_dy=0.0),
    2: dict(blinks=(1.2, 3.1), back_hair=None, brow_dy=-14.0, goggle_dy=-16.0),
    3: dict(blinks=(1.6, 3.35), back_hair="swing", brow_dy=-10.0, goggle_dy=0.0),
    4: dict(blinks=(1.3, 3.2), back_hair="bounce", brow_dy=0.0, goggle_dy=0.0),
}

HEAD_MAX_DEG = 1.8  # the hole under the lips moves at most 214 * sin(1.8 deg) = 6.7 units


def patient_idle(style):
    d = 4.2
    a = Anim(d)
    # The head turns gently one way and the other about the mouth.
    a.rotate("head", (0, 0.0), (1.05, 1.2), (2.1, 0.0), (3.15, -1.2), (4.2, 0.0))
    a.show("eyes", *blink_keys(d, style["blinks"]))
    # Glances: the eyes drift a little to one side and back, and the brows lift once.
    a.translate("eyes", (0, 0, 0), (0.5, 0, 0), (0.8, 7, 1), (1.4, 7, 1), (1.8, 0, 0), (2.5, 0, 0), (2.8, -7, 1), (3.0, -7, 1), (3.5, 0, 0), (4.2, 0, 0))
    for brow in ("brow_L", "brow_R"):
        a.translate(brow, (0, 0, 0), (2.2, 0, 0), (2.45, 0, 7), (2.9, 0, 7), (3.2, 0, 0), (4.2, 0, 0))
    a.rotate("brow_L", (0, 0.0), (2.2, 0.0), (2.45, 4.0), (2.9, 4.0), (3.2, 0.0), (4.2, 0.0))
    a.rotate("brow_R", (0, 0.0), (2.2, 0.0), (2.45, -4.0), (2.9, -4.0), (3.2, 0.0), (4.2, 0.0))
    # Hair lags behind the head a little; the blush breathes.
    a.translate("hair_front", (0, 0, 0), (1.3, 0, 3), (2.35, 0, 0), (3.4, 0, 3), (4.2, 0, 0))
    a.scale("cheeks", (0, 1, 1), (1.05, 1.025, 1.04), (2.1, 1, 1), (3.15, 1.025, 1.04), (4.2, 1, 1))
    a.translate("ear_L", (0, 0, 0), (1.05, 0, 2), (2.1, 0, 0), (3.15, 0, -2), (4.2, 0, 0))
    a.translate("ear_R", (0, 0, 0), (1.05, 0, -2), (2.1, 0, 0), (3.15, 0, 2), (4.2, 0, 0))
    back_hair(a, style, [(0, 0.0), (1.3, 1.0), (2.35, 0.0), (3.4, -1.0), (4.2, 0.0)])
    return a


def back_hair(a, style, phase_keys):
    """Pigtails swing a little behind the head; puffs bounce. phase_keys: (time, -1..1)."""
    if style["back_hair"] == "swing":
        a.rotate("hair_back", *[(t, 1.2 * v) for t, v in phase_keys])
    elif style["back_hair"] == "bounce":
        a.translate("hair_back", *[(t, 0, 3 * abs(v)) for t, v in phase_keys])


# Pain: eyes squeezed shut, brows knotted down towards the nose, a flushed face, sweat and
# tears squeezed out, both hands up at the cheeks, a shudder.
PAIN_BROW = dict(brow_L=(-16.0, 8.0, -10.0), brow_R=(16.0, -8.0, -10.0))  # angle, dx, dy
FLUSH = "FF8C8CFF"  # tint on the blush: redder


def patient_pain_1(style):
    d = 0.45
    a = Anim(d)
    a.show("eyes", (0, "eyes_pain"))
    a.scale("eyes", (0, 1.18, 0.62, EASE_OUT), (0.12, 0.92, 1.1), (0.28, 1.03, 0.95), (0.45, 1, 1))
    a.rotate("head", (0, 0.0, EASE_OUT), (0.08, -HEAD_MAX_DEG), (0.2, 1.3), (0.33, -0.6), (0.45, 0.0))
    for b, (ang, dx, dy) in PAIN_BROW.items():
        a.rotate(b, (0, 0.0, EASE_OUT), (0.1, ang * 1.2), (0.25, ang))
        a.translate(b, (0, 0, 0, EASE_OUT), (0.1, dx, dy - 4), (0.25, dx, dy))
    a.show("sweat", (0, "sweat"))
    a.color("sweat", (0, alpha(0)), (0.15, alpha(1)))
    a.translate("sweat", (0, 0, 14, EASE_OUT), (0.2, 0, 0))
    for t in ("tears_L", "tears_R"):
        a.show(t, (0, t))
        a.scale(t, (0, 0.3, 0.3, BACK_OUT), (0.25, 0.8, 0.8))
        a.translate(t, (0, 0, 16, EASE_OUT), (0.25, 0, 6))
    a.color("cheeks", (0, "FFFFFFFF"), (0.15, FLUSH))
    a.scale("cheeks", (0, 1, 1, EASE_OUT), (0.15, 1.12, 1.2), (0.45, 1.06, 1.1))
    for arm in ("arm_L", "arm_R"):  # the hands fly up to the cheeks
        a.translate(arm, (0, 0, 0, EASE_OUT), (0.2, 0, -ARM_REST_DY + 14), (0.32, 0, -ARM_REST_DY - 6), (0.45, 0, -ARM_REST_DY))
    a.translate("hair_front", (0, 0, 0, EASE_OUT), (0.08, 0, 8), (0.25, 0, -2), (0.45, 0, 0))
    a.translate("ear_L", (0, 0, 0, EASE_OUT), (0.1, 0, 8), (0.45, 0, 4))
    a.translate("ear_R", (0, 0, 0, EASE_OUT), (0.1, 0, 8), (0.45, 0, 4))
    return a


def patient_pain_2(style):
    d = 0.9
    a = Anim(d)
    a.show("eyes", (0, "eyes_pain"))
    # A shudder: the head trembles, the squeezed eyes pulse, the hands shake.
    a.rotate("head", *wave(d, 0.8, 0.3))
    a.scale("eyes", (0, 1, 1), (0.15, 1.06, 0.9), (0.3, 1, 1), (0.45, 1.06, 0.9), (0.6, 1, 1), (0.75, 1.06, 0.9), (0.9, 1, 1))
    for b, (ang, dx, dy) in PAIN_BROW.items():
        a.rotate(b, *[(t, ang + v) for t, v in wave(d, 3.0, 0.3)])
        a.translate(b, (0, dx, dy), (0.45, dx, dy - 3), (0.9, dx, dy))
    # Sweat runs down the brow, fades, and a new drop forms at the top.
    a.show("sweat", (0, "sweat"))
    a.translate("sweat", (0, 0, 0, EASE_IN), (0.75, 0, -42, STEP), (0.76, 0, 0), (0.9, 0, 0))
    a.color("sweat", (0, alpha(1)), (0.5, alpha(1)), (0.75, alpha(0), STEP), (0.76, alpha(0)), (0.9, alpha(1)))
    for t in ("tears_L", "tears_R"):
        a.show(t, (0, t))
        a.scale(t, (0, 0.8, 0.8), (0.45, 0.9, 0.9), (0.9, 0.8, 0.8))
        a.translate(t, (0, 0, 6), (0.45, 0, 2), (0.9, 0, 6))
    a.color("cheeks", (0, FLUSH))
    a.scale("cheeks", (0, 1.06, 1.1), (0.45, 1.1, 1.16), (0.9, 1.06, 1.1))
    a.translate("arm_L", (0, 0, -ARM_REST_DY))
    a.translate("arm_R", (0, 0, -ARM_REST_DY))
    a.rotate("arm_L", *wave(d, 3.5, 0.3))
    a.rotate("arm_R", *wave(d, 3.5, 0.3, phase=math.pi))
    a.translate("ear_L", (0, 0, 4))
    a.translate("ear_R", (0, 0, 4))
    return a


# Sad: big wet eyes, brows lifted in the middle, the head hangs a little, tears run down the
# cheeks one after the other, a sob now and then.
SAD_BROW = dict(brow_L=(20.0, 0.0, 2.0), brow_R=(-20.0, 0.0, 2.0))
SAD_HEAD = -1.4
PALE = "D9E4FFFF"  # tint on the blush: paler, bluish


def patient_sad_1(style):
    d = 0.6
    a = Anim(d)
    a.show("eyes", (0, "eyes_sad"))
    a.translate("eyes", (0, 0, 0), (0.4, 0, -4))
    a.scale("eyes", (0, 0.9, 0.9, BACK_OUT), (0.3, 1, 1))
    for b, (ang, dx, dy) in SAD_BROW.items():
        a.rotate(b, (0, 0.0), (0.3, ang))
        a.translate(b, (0, 0, 0), (0.3, dx, dy))
    a.rotate("head", (0, 0.0), (0.5, SAD_HEAD))
    for t in ("tears_L", "tears_R"):
        a.show(t, (0, None), (0.2, t))
        a.color(t, (0.2, alpha(0)), (0.4, alpha(1)))
        a.scale(t, (0.2, 0.4, 0.4, BACK_OUT), (0.45, 1, 1))
    a.color("cheeks", (0, "FFFFFFFF"), (0.4, PALE))
    a.translate("hair_front", (0, 0, 0), (0.5, 0, -4))
    a.translate("ear_L", (0, 0, 0), (0.5, 0, -6))
    a.translate("ear_R", (0, 0, 0), (0.5, 0, -6))
    back_hair(a, style, [(0, 0.0), (0.5, -1.0)])
    return a


def tear_run(delay):
    """One tear's keys over the 2 s loop: waits `delay`, runs down the cheek and fades, then a
    new one wells up under the eye before the loop ends."""
    t0, t1, t2 = delay, delay + 1.0, delay + 1.4
    trans = [(0, 0, 0), (t0, 0, 0, EASE_IN), (t1, 0, -50), (t2, 0, -72, STEP), (t2 + 0.01, 0, 0), (2.0, 0, 0)]
    col = [(0, alpha(1)), (t1, alpha(1)), (t2, alpha(0), STEP), (t2 + 0.01, alpha(0)), (2.0, alpha(1))]
    scl = [(0, 1, 1), (t0, 1, 1), (t1, 0.85, 1.15), (t2, 0.7, 1.2, STEP), (t2 + 0.01, 0.5, 0.5), (2.0, 1, 1)]
    return trans, col, scl


def patient_sad_2(style):
    d = 2.0
    a = Anim(d)
    a.show("eyes", (0, "eyes_sad"), (1.25, "eyes_closed"), (1.45, "eyes_sad"))
    a.translate("eyes", (0, 0, -4))
    a.scale("eyes", (0, 1, 1), (0.25, 1.03, 0.94), (0.4, 1, 1), (0.55, 1.03, 0.94), (0.7, 1, 1), (2.0, 1, 1))
    for b, (ang, dx, dy) in SAD_BROW.items():
        a.rotate(b, (0, ang), (0.25, ang * 1.2), (0.4, ang), (0.55, ang * 1.2), (0.7, ang), (2.0, ang))
        a.translate(b, (0, dx, dy))
    # Two sobs, then the head hangs and sways slowly.
    a.rotate("head", (0, SAD_HEAD), (0.25, SAD_HEAD - 0.4), (0.4, SAD_HEAD), (0.55, SAD_HEAD - 0.4), (0.7, SAD_HEAD), (1.35, SAD_HEAD + 0.6), (2.0, SAD_HEAD))
    for t, delay in (("tears_L", 0.0), ("tears_R", 0.3)):
        trans, col, scl = tear_run(delay)
        a.show(t, (0, t))
        a.translate(t, *trans)
        a.color(t, *col)
        a.scale(t, *scl)
    a.color("cheeks", (0, PALE))
    a.translate("hair_front", (0, 0, -4), (0.25, 0, -6), (0.4, 0, -4), (0.55, 0, -6), (0.7, 0, -4))
    a.translate("ear_L", (0, 0, -6))
    a.translate("ear_R", (0, 0, -6))
    back_hair(a, style, [(0, -1.0), (1.35, 0.0), (2.0, -1.0)])
    return a


# Weird: dizzy spinning swirl eyes, stars circling over the head, one brow up and one down
# (they swap), ears wiggling, cheeks puffed, the head rocking.
WEIRD_EYES = 1.3  # the swirls are drawn eye-sized; goggling bigger is funnier
WEIRD_BROW_A = dict(brow_L=(12.0, 0.0, 18.0), brow_R=(-14.0, 0.0, -6.0))
WEIRD_BROW_B = dict(brow_L=(-14.0, 0.0, -6.0), brow_R=(12.0, 0.0, 18.0))


def patient_weird_1(style):
    d = 0.5
    a = Anim(d)
    a.show("eyes", (0, "eyes_weird"))
    a.scale("eyes", (0, 0.6, 0.6, BACK_OUT), (0.22, WEIRD_EYES * 1.15, WEIRD_EYES * 1.15), (0.4, WEIRD_EYES, WEIRD_EYES))
    a.translate("eyes", (0, 0, 0), (0.22, 0, style["goggle_dy"]))
    a.show("stars", (0, None), (0.08, "stars"))
    a.color("stars", (0.08, alpha(0)), (0.25, alpha(1)))
    a.scale("stars", (0.08, 0.3, 0.3, BACK_OUT), (0.4, 1, 1))
    for b, (ang, dx, dy) in WEIRD_BROW_A.items():
        a.rotate(b, (0, 0.0, BACK_OUT), (0.3, ang))
        a.translate(b, (0, 0, 0, BACK_OUT), (0.3, dx, dy))
    a.rotate("head", (0, 0.0, EASE_OUT), (0.25, HEAD_MAX_DEG), (0.5, 1.5))
    a.scale("cheeks", (0, 1, 1, BACK_OUT), (0.3, 1.08, 1.25))
    a.translate("ear_L", (0, 0, 0), (0.25, 0, 10), (0.5, 0, 0))
    a.translate("ear_R", (0, 0, 0), (0.25, 0, -6), (0.5, 0, 0))
    a.translate("hair_front", (0, 0, 0, EASE_OUT), (0.2, 0, 6), (0.5, 0, 0))
    back_hair(a, style, [(0, 0.0), (0.25, 1.3), (0.5, 1.0)])
    return a


def patient_weird_2(style):
    d = 1.2
    a = Anim(d)
    a.show("eyes", (0, "eyes_weird"))
    # Mirroring the pair of swirls turns each one half round: flicked every 0.15 s they spin.
    flips = [(i * 0.15, WEIRD_EYES * (1 if i % 2 == 0 else -1), WEIRD_EYES, STEP) for i in range(8)]
    flips.append((d, WEIRD_EYES, WEIRD_EYES))
    a.scale("eyes", *flips)
    a.translate("eyes", (0, 0, style["goggle_dy"]))
    # Stars go round over the head on a flat ellipse, tipping as they go.
    n = 12
    a.translate("stars", *[(d * i / n, 34 * math.sin(2 * math.pi * i / n), 10 * (math.cos(2 * math.pi * i / n) - 1), LINEAR) for i in range(n + 1)])
    a.rotate("stars", *wave(d, 6.0, d, n_per=4))
    a.show("stars", (0, "stars"))
    a.rotate("head", *wave(d, 1.5, d, phase=math.pi / 2))
    for (b, (ang_a, dx_a, dy_a)), (_, (ang_b, dx_b, dy_b)) in zip(WEIRD_BROW_A.items(), WEIRD_BROW_B.items()):
        a.rotate(b, (0, ang_a), (0.45, ang_a), (0.6, ang_b), (1.05, ang_b), (1.2, ang_a))
        a.translate(b, (0, dx_a, dy_a), (0.45, dx_a, dy_a), (0.6, dx_b, dy_b), (1.05, dx_b, dy_b), (1.2, dx_a, dy_a))
    a.scale("cheeks", (0, 1.08, 1.25), (0.3, 1.14, 1.35), (0.6, 1.08, 1.25), (0.9, 1.14, 1.35), (1.2, 1.08, 1.25))
    # Ears wiggle up and down in turn.
    a.translate("ear_L", (0, 0, 0), (0.15, 0, 10), (0.3, 0, 0), (0.45, 0, 10), (0.6, 0, 0), (1.2, 0, 0))
    a.translate("ear_R", (0, 0, 0), (0.6, 0, 0), (0.75, 0, 10), (0.9, 0, 0), (1.05, 0, 10), (1.2, 0, 0))
    a.translate("hair_front", (0, 0, 0), (0.3, 0, 4), (0.6, 0, 0), (0.9, 0, 4), (1.2, 0, 0))
    back_hair(a, style, [(0, 1.0), (0.6, -1.0), (1.2, 1.0)])
    return a


# Yawn: the end of play. The eyes squeeze shut, the brows lift, the head tips back as far as it
# turns, both arms stretch up beside the head and come down again, the ears and hair rise with
# the stretch; it ends drowsy, eyes shut and the head a little down. Played once.
YAWN_ARM_DY = -ARM_REST_DY + 40.0  # the hands above the cheeks


def patient_yawn(style):
    d = 2.6
    a = Anim(d)
    a.show("eyes", (0, "eyes_open"), (0.35, "eyes_closed"), (1.9, "eyes_open"), (2.05, "eyes_closed"))
    a.scale("eyes", (0, 1, 1), (0.35, 1.12, 0.75), (1.5, 1.12, 0.75), (1.9, 1, 0.8), (2.6, 1, 0.9))
    for b, ang in (("brow_L", 10.0), ("brow_R", -10.0)):
        a.rotate(b, (0, 0.0), (0.4, ang), (1.5, ang), (2.1, ang * 0.4), (2.6, ang * 0.4))
        a.translate(b, (0, 0, 0), (0.4, 0, 12), (1.5, 0, 12), (2.1, 0, -2), (2.6, 0, -2))
    a.rotate("head", (0, 0.0), (0.6, HEAD_MAX_DEG), (1.5, HEAD_MAX_DEG), (2.2, -0.8), (2.6, -0.8))
    for arm, side in (("arm_L", 1.0), ("arm_R", -1.0)):
        a.translate(arm, (0, 0, 0, EASE_OUT), (0.6, -18 * side, YAWN_ARM_DY), (1.4, -18 * side, YAWN_ARM_DY), (2.1, 0, 0), (2.6, 0, 0))
        a.rotate(arm, (0, 0.0), (0.6, 16 * side), (1.0, 22 * side), (1.4, 16 * side), (2.1, 0.0), (2.6, 0.0))
    a.scale("cheeks", (0, 1, 1), (0.5, 0.94, 1.18), (1.5, 0.94, 1.18), (2.1, 1, 1), (2.6, 1, 1))
    a.translate("ear_L", (0, 0, 0), (0.5, 0, 8), (1.5, 0, 8), (2.1, 0, -4), (2.6, 0, -4))
    a.translate("ear_R", (0, 0, 0), (0.5, 0, 8), (1.5, 0, 8), (2.1, 0, -4), (2.6, 0, -4))
    a.translate("hair_front", (0, 0, 0), (0.6, 0, 6), (1.5, 0, 6), (2.2, 0, -2), (2.6, 0, -2))
    back_hair(a, style, [(0, 0.0), (0.6, 1.0), (1.5, 1.0), (2.2, -0.5), (2.6, -0.5)])
    return a


PATIENT_ANIMS = [
    ("Idle", patient_idle),
    ("Pain_Step_1", patient_pain_1),
    ("Pain_Step_2", patient_pain_2),
    ("Sad_Step_1", patient_sad_1),
    ("Sad_Step_2", patient_sad_2),
    ("Weired_Step_1", patient_weird_1),
    ("Weired_Step_2", patient_weird_2),
    ("Yawn", patient_yawn),
]


def patient_rig(n):
    style = PATIENT_STYLE[n]
    setup = {"arm_L": {"y": ARM_REST_DY}, "arm_R": {"y": ARM_REST_DY}}
    if style["brow_dy"]:
        setup.update({"brow_L": {"y": style["brow_dy"]}, "brow_R": {"y": style["brow_dy"]}})
    return {
        "note": "Animations of patient %d (written by make_rigs.py). Idle and the Step_2 reactions loop; "
        "the Step_1 reactions play once and end where their Step_2 begins; Yawn plays once at the end of play. "
        "The head only turns, about the mouth." % n,
        "required": [name for name, _ in PATIENT_ANIMS],
        "setup": setup,
        "animations": {name: fn(style).to_json() for name, fn in PATIENT_ANIMS},
    }


# ================================================================ the title screen's dentist
# Bones: body (pivot (0, 300)), head (neck, (0, 555)), upperarm_L/R (shoulders), forearm_L (elbow,
# holding the giant toothbrush), forearm_R (elbow, the glove raised to wave), eyes, mouth, ears,
# hair. Skeleton space: origin between the feet, y up.


def dentist_idle():
    d = 4.0
    a = Anim(d)
    # Breathing: the coat swells a little and the head rides on it.
    a.scale("body", (0, 1, 1), (1.0, 1.012, 1.018), (2.0, 1, 1), (3.0, 1.012, 1.018), (4.0, 1, 1))
    a.rotate("head", (0, 0.0), (1.0, 3.0), (2.0, 0.0), (3.0, -2.5), (4.0, 0.0))
    a.translate("head", (0, 0, 0), (1.0, 0, 3), (2.0, 0, 0), (3.0, 0, 3), (4.0, 0, 0))
    a.rotate("hair_back", (0, 0.0), (1.3, -1.5), (2.3, 0.0), (3.3, 1.5), (4.0, 0.0))
    a.show("eyes", *blink_keys(d, (1.4, 3.4, 3.62)))
    # The raised glove sways as if about to wave; the brush arm rocks gently.
    a.rotate("forearm_R", (0, 0.0), (1.0, 6.0), (2.0, 0.0), (3.0, 6.0), (4.0, 0.0))
    a.rotate("upperarm_R", (0, 0.0), (1.0, 2.0), (2.0, 0.0), (3.0, 2.0), (4.0, 0.0))
    a.rotate("upperarm_L", (0, 0.0), (2.0, -2.0), (4.0, 0.0))
    a.rotate("forearm_L", (0, 0.0), (2.0, 3.0), (4.0, 0.0))
    return a


def dentist_tap():
    """A happy hop with a laugh, then a big wave of the giant toothbrush over the head."""
    d = 2.8
    a = Anim(d)
    # Crouch, hop, land with a squash, settle.
    a.translate("body", (0, 0, 0), (0.18, 0, -12, EASE_OUT), (0.45, 0, 44, EASE_IN), (0.7, 0, 0), (0.8, 0, -8), (0.95, 0, 0), (2.8, 0, 0))
    a.scale("body", (0, 1, 1), (0.18, 1.04, 0.9, EASE_OUT), (0.4, 0.96, 1.06), (0.7, 1, 1), (0.8, 1.03, 0.93), (0.95, 1, 1), (2.8, 1, 1))
    a.show("eyes", (0, "eyes_open"), (0.15, "eyes_happy"), (2.55, "eyes_open"))
    a.show("mouth", (0, "mouth_smile"), (0.15, "mouth_open"), (2.55, "mouth_smile"))
    a.rotate("head", (0, 0.0), (0.45, -4.0), (0.8, 0.0), (1.2, 6.0), (2.2, 6.0), (2.8, 0.0))
    a.translate("head", (0, 0, 0), (0.18, 0, -6), (0.45, 0, 8), (0.8, 0, -4), (0.95, 0, 0), (2.8, 0, 0))
    a.rotate("hair_back", (0, 0.0), (0.5, 4.0), (0.85, -3.0), (1.1, 0.0), (2.8, 0.0))
    # The wave is the toothbrush's: the elbow swings out, and the forearm waves the brush over
    # the head, leaning away from the face.
    a.rotate("upperarm_L", (0, 0.0), (0.4, -22.0, EASE_OUT), (2.3, -22.0), (2.8, 0.0))
    swing = [(0, 0.0), (0.4, 40.0, EASE_OUT), (0.9, 40.0)]
    t = 0.9
    for i in range(6):
        t += 0.22
        swing.append((t, 58.0 if i % 2 == 0 else 22.0))
    swing += [(2.5, 30.0), (2.8, 0.0)]
    a.rotate("forearm_L", *swing)
    # The glove is turned in while the coat squashes wide (the dentist stands near the screen's
    # right edge), then sways happily.
    a.rotate("upperarm_R", (0, 0.0), (0.4, -6.0, EASE_OUT), (2.3, -6.0), (2.8, 0.0))
    a.rotate("forearm_R", (0, 0.0), (0.15, 10.0), (0.9, 10.0), (1.45, 18.0), (2.0, 8.0), (2.4, 14.0), (2.8, 0.0))
    return a


# The title screen shows the dentist at (560, 50) at 0.85, under the title whose banner comes down
# to about y 545 (500 with its wobble). Drawn full size she would stand with her face behind it,
# so the set-up pose makes her smaller and lower, behind the table: her face clears the banner and
# her coat shows above the table top (y 290).
DENTIST_FIT = {"body": {"y": -80.0, "scaleX": 0.72, "scaleY": 0.72}}


def dentist_rig():
    return {
        "setup": DENTIST_FIT,
        "note": "Animations of the title screen's dentist (written by make_rigs.py): Idle loops; "
        "Tap plays once (2.8 s, under the title screen's 3.33 s busy pause) and hands back to Idle.",
        "required": ["Idle", "Tap"],
        "animations": {"Idle": dentist_idle().to_json(), "Tap": dentist_tap().to_json()},
    }


def write(folder, rig):
    path = os.path.join(HERE, folder, "rig.json")
    with open(path, "w") as f:
        json.dump(rig, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    for n in (1, 2, 3, 4):
        write("Character_%d" % n, patient_rig(n))
    write("Main_screen", dentist_rig())
