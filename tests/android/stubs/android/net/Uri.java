// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.net;
import android.os.Parcelable;
public abstract class Uri implements Parcelable, Comparable<Uri> {
    Uri() { throw new RuntimeException("Stub!"); }
    public static Uri parse(String uriString) { throw new RuntimeException("Stub!"); }
    public abstract String getLastPathSegment();
    public static final class Builder {
        public Builder() { throw new RuntimeException("Stub!"); }
        public Uri.Builder scheme(String scheme) { throw new RuntimeException("Stub!"); }
        public Uri.Builder authority(String authority) { throw new RuntimeException("Stub!"); }
        public Uri.Builder appendPath(String newSegment) { throw new RuntimeException("Stub!"); }
        public Uri build() { throw new RuntimeException("Stub!"); }
    }
}
