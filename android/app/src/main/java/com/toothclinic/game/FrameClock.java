// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

/** Where the renderer takes each frame's time from, in nanoseconds. */
public interface FrameClock {
    /** The monotonic clock of the platform. */
    FrameClock SYSTEM = System::nanoTime;

    long nanoTime();
}
