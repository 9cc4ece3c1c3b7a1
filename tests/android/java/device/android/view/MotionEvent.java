package android.view;

/** A one-pointer touch event (pointer id 0), as MotionEvent.obtain makes it. */
public final class MotionEvent extends InputEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    private final int action;
    private final float x, y;

    private MotionEvent(int action, float x, float y) {
        this.action = action;
        this.x = x;
        this.y = y;
    }

    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y, int metaState) {
        return new MotionEvent(action, x, y);
    }

    public final int getActionMasked() { return action & 0xff; }

    public final int getActionIndex() { return (action >> 8) & 0xff; }

    public final int getPointerCount() { return 1; }

    public final int getPointerId(int pointerIndex) { return 0; }

    public final float getX(int pointerIndex) { return x; }

    public final float getY(int pointerIndex) { return y; }

    public final void recycle() {}
}
