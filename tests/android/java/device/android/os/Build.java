package android.os;

/** The device's API level, from the JVM's "android.sdk" property (36 unless set). */
public class Build {
    public static class VERSION {
        public static final int SDK_INT = Integer.getInteger("android.sdk", 36);
    }
}
