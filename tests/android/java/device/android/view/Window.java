package android.view;

public abstract class Window {
    public static final int FEATURE_NO_TITLE = 1;
    private int flags;

    public Window() {}

    public void setFlags(int flags, int mask) { this.flags = (this.flags & ~mask) | (flags & mask); }

    public void addFlags(int flags) { this.flags |= flags; }

    public final int platformFlags() { return flags; }
}
