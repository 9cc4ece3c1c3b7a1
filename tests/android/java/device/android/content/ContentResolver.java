// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.content;

import android.net.Uri;
import java.io.FileNotFoundException;
import java.io.OutputStream;

/** The device's content resolver: the system settings are read through it; no media store here. */
public abstract class ContentResolver {
    public ContentResolver(Context context) {}

    public final Uri insert(Uri url, ContentValues values) { throw new UnsupportedOperationException("no media store here"); }

    public final int update(Uri uri, ContentValues values, String where, String[] selectionArgs) {
        throw new UnsupportedOperationException("no media store here");
    }

    public final int delete(Uri url, String where, String[] selectionArgs) {
        throw new UnsupportedOperationException("no media store here");
    }

    public final OutputStream openOutputStream(Uri uri) throws FileNotFoundException {
        throw new UnsupportedOperationException("no media store here");
    }
}
