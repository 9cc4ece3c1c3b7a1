// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.window;

public interface OnBackInvokedCallback {
    void onBackInvoked();
}
