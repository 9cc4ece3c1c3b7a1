// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package javax.microedition.khronos.opengles;
public interface GL10 extends GL {}
