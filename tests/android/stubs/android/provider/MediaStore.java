// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.provider;
import android.net.Uri;
public final class MediaStore {
    public MediaStore() { throw new RuntimeException("Stub!"); }
    public interface MediaColumns {
        String DISPLAY_NAME = "_display_name";
        String MIME_TYPE = "mime_type";
        String RELATIVE_PATH = "relative_path";
        String IS_PENDING = "is_pending";
    }
    public static final class Images {
        public Images() { throw new RuntimeException("Stub!"); }
        public static final class Media {
            public Media() { throw new RuntimeException("Stub!"); }
            public static final Uri EXTERNAL_CONTENT_URI = null;
        }
    }
}
