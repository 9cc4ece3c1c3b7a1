// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;

public abstract class InputEvent {
    InputEvent() {}
}
