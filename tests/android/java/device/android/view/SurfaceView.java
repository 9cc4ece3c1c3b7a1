// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;

import android.content.Context;

public class SurfaceView extends View {
    public SurfaceView(Context context) { super(context); }
}
