// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.os;
import java.io.Closeable;
import java.io.File;
import java.io.FileNotFoundException;
public class ParcelFileDescriptor implements Parcelable, Closeable {
    ParcelFileDescriptor() { throw new RuntimeException("Stub!"); }
    public static final int MODE_READ_ONLY = 268435456;
    public static ParcelFileDescriptor open(File file, int mode) throws FileNotFoundException { throw new RuntimeException("Stub!"); }
    public void close() { throw new RuntimeException("Stub!"); }
}
