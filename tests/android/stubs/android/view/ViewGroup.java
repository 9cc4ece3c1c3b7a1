package android.view;
import android.content.Context;
public abstract class ViewGroup extends View implements ViewManager {
    public ViewGroup(Context context) { super(context); throw new RuntimeException("Stub!"); }
    public static class LayoutParams {
        public LayoutParams(int width, int height) { throw new RuntimeException("Stub!"); }
        public static final int MATCH_PARENT = -1;
        public int width;
        public int height;
    }
    public static class MarginLayoutParams extends ViewGroup.LayoutParams {
        public MarginLayoutParams(int width, int height) { super(width, height); throw new RuntimeException("Stub!"); }
    }
}
