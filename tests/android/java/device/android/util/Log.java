package android.util;

import com.toothclinic.standin.Platform;

/** The system log: warnings go to standard error and are kept as requests ("log ..."). */
public final class Log {
    private Log() {}

    public static int w(String tag, String msg) {
        return w(tag, msg, null);
    }

    public static int w(String tag, String msg, Throwable tr) {
        System.err.println("W/" + tag + ": " + msg + (tr == null ? "" : " " + tr));
        Platform.request("log " + msg);
        return 0;
    }
}
