package android.view;

public interface WindowManager extends ViewManager {
    Display getDefaultDisplay();

    class LayoutParams {
        public static final int FLAG_KEEP_SCREEN_ON = 128;
        public static final int FLAG_FULLSCREEN = 1024;
    }
}
