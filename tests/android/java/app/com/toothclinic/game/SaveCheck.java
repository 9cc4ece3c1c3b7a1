package com.toothclinic.game;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * The old Android's album save (HostActivity.writeThenRename) on real files in dir: a picture
 * arrives whole under its name with no part file left; when the source is missing, or the name
 * is taken by a folder the rename cannot replace, the error is thrown and neither a part file
 * nor a picture is left behind.
 */
public final class SaveCheck {
    private SaveCheck() {}

    private static List<String> leftovers(File dir) {
        List<String> out = new ArrayList<>();
        String[] names = dir.list();
        if (names != null) {
            for (String n : names) {
                if (n.endsWith(".part")) out.add(n);
            }
        }
        return out;
    }

    /** "" or what went wrong. */
    public static String run(String dirPath) throws IOException {
        List<String> problems = new ArrayList<>();
        File dir = new File(dirPath);
        File source = new File(dir, "Image_Save.png");
        byte[] picture = "a picture's bytes".getBytes(StandardCharsets.US_ASCII);
        Files.write(source.toPath(), picture);

        File saved = new File(dir, "Tooth Clinic 1.png");
        HostActivity.writeThenRename(source, saved);
        if (!java.util.Arrays.equals(Files.readAllBytes(saved.toPath()), picture)) problems.add("saved picture differs");
        if (!leftovers(dir).isEmpty()) problems.add("part left after a save: " + leftovers(dir));

        File taken = new File(dir, "Tooth Clinic 2.png");
        if (!taken.mkdir()) problems.add("cannot make the folder in the way");
        try {
            HostActivity.writeThenRename(source, taken);
            problems.add("a rename onto a folder reported no error");
        } catch (IOException e) {
            // expected
        }
        if (!leftovers(dir).isEmpty()) problems.add("part left after a failed rename: " + leftovers(dir));

        File missing = new File(dir, "nothing.png");
        File never = new File(dir, "Tooth Clinic 3.png");
        try {
            HostActivity.writeThenRename(missing, never);
            problems.add("a missing source reported no error");
        } catch (IOException e) {
            // expected
        }
        if (never.exists()) problems.add("a picture appeared from a missing source");
        if (!leftovers(dir).isEmpty()) problems.add("part left after a missing source: " + leftovers(dir));
        return String.join("; ", problems);
    }
}
