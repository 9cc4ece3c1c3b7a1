// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.content.pm;
public class ApplicationInfo extends PackageItemInfo {
    public ApplicationInfo() { throw new RuntimeException("Stub!"); }
}
