// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import java.io.File;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;

/** Names of saved pictures: new for every save, never one that is already taken. */
final class PictureNames {
    private PictureNames() {}

    /** "Tooth Clinic 20240131-154502.png" for the moment given. */
    static String forMoment(Date when) {
        return "Tooth Clinic " + new SimpleDateFormat("yyyyMMdd-HHmmss", Locale.US).format(when) + ".png";
    }

    /** The file of that name in dir, or "name (2).png", "name (3).png" ... the first that is free. */
    static File unused(File dir, String name) {
        File f = new File(dir, name);
        final String stem = name.endsWith(".png") ? name.substring(0, name.length() - 4) : name;
        for (int n = 2; f.exists(); n++) f = new File(dir, stem + " (" + n + ").png");
        return f;
    }
}
