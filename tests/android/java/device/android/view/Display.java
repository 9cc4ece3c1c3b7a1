package android.view;

import com.toothclinic.standin.Platform;

/** The screen, turned as the stand-in device says. */
public final class Display {
    public Display() {}

    public int getRotation() { return Platform.rotation; }
}
