// The shared state of a run: the chosen patient, the two mute flags and the tall-layout flag
// with its vertical offset. Plain globals with external linkage, read and written directly by
// the scenes; nothing here is saved, and nothing resets them when scenes change.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

/// Patient chosen on the patient selection screen, 1 to 4; starts at 1.
extern int32_t Selected_Charater;
/// true = sound effects are muted (effects volume 0). Starts false.
extern bool isSoundOnOff;
/// true = background music is muted (music volume 0). Starts false.
extern bool isMusicOnOff;
/// Tall layout: the window's short side over its long side is at most 0.7. Set once at start.
extern bool isIphone5;
/// Design units by which edge-pinned elements move in the tall layout: 167 there, else 0.
extern int32_t Iphone_Pos;
