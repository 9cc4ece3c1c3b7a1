package android.os;

import com.toothclinic.standin.Platform;

/** The device's clock: the test's virtual one (Platform.clockNanos). */
public final class SystemClock {
    private SystemClock() {}

    public static long elapsedRealtimeNanos() { return Platform.clockNanos; }
}
