// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.app;

import android.content.Context;

public class Dialog {
    public Dialog(Context context) {}
}
