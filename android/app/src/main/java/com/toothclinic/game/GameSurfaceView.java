package com.toothclinic.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The game's GL surface: an OpenGL ES 2 context with the bits the game asks for (RGBA 8888,
 * 24-bit depth, 8-bit stencil), kept across pauses where the device can, and every touch sent
 * to the native library (which queues it for the next frame and follows one finger at a time).
 * The game is drawn for portrait: on a landscape screen (a tablet that does not turn the app)
 * the view is a 3:4 portrait frame, centred by its parent, as the browser build shows it.
 */
public final class GameSurfaceView extends GLSurfaceView {
    public GameSurfaceView(Context context, GLSurfaceView.Renderer renderer) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        setPreserveEGLContextOnPause(true);
        setRenderer(renderer);
    }

    /** The frame of a w x h screen in which the game is drawn: all of it unless it is landscape. */
    static int portraitWidth(int w, int h) {
        return w > h ? Math.min(w, Math.round(h * 3f / 4f)) : w;
    }

    @Override
    protected void onMeasure(int widthMeasureSpec, int heightMeasureSpec) {
        final int w = MeasureSpec.getSize(widthMeasureSpec), h = MeasureSpec.getSize(heightMeasureSpec);
        setMeasuredDimension(portraitWidth(w, h), h);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                send(GameLib.TOUCH_BEGAN, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); i++) send(GameLib.TOUCH_MOVED, event, i);
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                send(GameLib.TOUCH_ENDED, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); i++) send(GameLib.TOUCH_CANCELLED, event, i);
                break;
            default:
                return super.onTouchEvent(event);
        }
        return true;
    }

    private static void send(int phase, MotionEvent event, int index) {
        GameLib.nativeTouch(phase, event.getPointerId(index), event.getX(index), event.getY(index));
    }
}
