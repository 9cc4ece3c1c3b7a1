// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.database;
import java.io.Closeable;
public interface Cursor extends Closeable {
    int getCount();
}
