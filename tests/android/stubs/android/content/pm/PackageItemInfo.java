// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.content.pm;
import android.os.Bundle;
public class PackageItemInfo {
    public PackageItemInfo() { throw new RuntimeException("Stub!"); }
    public Bundle metaData;
}
