package android.view;

import android.content.Context;

public class View {
    public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 4;
    public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 256;
    public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 512;
    public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 1024;
    public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;
    private int systemUi;
    private int measuredWidth, measuredHeight;

    public View(Context context) {}

    public void setSystemUiVisibility(int visibility) { systemUi = visibility; }

    public boolean onTouchEvent(MotionEvent event) { return false; }

    protected void onMeasure(int widthMeasureSpec, int heightMeasureSpec) {
        setMeasuredDimension(MeasureSpec.getSize(widthMeasureSpec), MeasureSpec.getSize(heightMeasureSpec));
    }

    protected final void setMeasuredDimension(int w, int h) {
        measuredWidth = w;
        measuredHeight = h;
    }

    /** Sizes given as exact (a MATCH_PARENT child of a full-screen window). */
    public static class MeasureSpec {
        public static final int EXACTLY = 1 << 30;

        public static int getSize(int measureSpec) { return measureSpec & ~(3 << 30); }

        public static int makeMeasureSpec(int size, int mode) { return size | mode; }
    }

    public final int platformSystemUi() { return systemUi; }

    /** The window measures the view for a w x h screen; its measured size comes back. */
    public final int[] platformMeasure(int w, int h) {
        onMeasure(MeasureSpec.makeMeasureSpec(w, MeasureSpec.EXACTLY), MeasureSpec.makeMeasureSpec(h, MeasureSpec.EXACTLY));
        return new int[] {measuredWidth, measuredHeight};
    }
}
