package com.toothclinic.game;

import android.os.SystemClock;

/** Where the renderer takes each frame's time from, in nanoseconds. */
public interface FrameClock {
    /** The platform's monotonic clock (a stall or a sleep is clamped by the native side). */
    FrameClock SYSTEM = SystemClock::elapsedRealtimeNanos;

    long nanoTime();
}
