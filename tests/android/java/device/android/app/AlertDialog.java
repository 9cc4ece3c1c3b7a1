package android.app;

import android.content.Context;
import android.content.DialogInterface;
import com.toothclinic.standin.Platform;

/** A dialog the test can read (title, choices) and answer (platformPress) on the UI thread. */
public class AlertDialog extends Dialog implements DialogInterface {
    public static final int BUTTON_POSITIVE = -1;
    public static final int BUTTON_NEGATIVE = -2;

    private CharSequence title = "";
    private CharSequence[] items;
    private DialogInterface.OnClickListener positive, negative, itemListener;

    protected AlertDialog(Context context) {
        super(context);
    }

    public void cancel() { dismiss(); }

    public void dismiss() { Platform.dialogs.remove(this); }

    public final CharSequence platformTitle() { return title; }

    public final CharSequence[] platformItems() { return items; }

    /** The player presses a button (BUTTON_POSITIVE, BUTTON_NEGATIVE) or item index 0.. */
    public final void platformPress(int which) {
        DialogInterface.OnClickListener l =
                which == BUTTON_POSITIVE ? positive : which == BUTTON_NEGATIVE ? negative : itemListener;
        dismiss();
        if (l != null) l.onClick(this, which);
    }

    public static class Builder {
        private final AlertDialog dialog;

        public Builder(Context context) { dialog = new AlertDialog(context); }

        public AlertDialog.Builder setTitle(CharSequence title) { dialog.title = title; return this; }

        public AlertDialog.Builder setIcon(int iconId) { return this; }

        public AlertDialog.Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener listener) {
            dialog.positive = listener;
            return this;
        }

        public AlertDialog.Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener listener) {
            dialog.negative = listener;
            return this;
        }

        public AlertDialog.Builder setItems(CharSequence[] items, DialogInterface.OnClickListener listener) {
            dialog.items = items;
            dialog.itemListener = listener;
            return this;
        }

        public AlertDialog show() {
            if (!Platform.onUiThread()) Platform.problem("a dialog shown off the UI thread");
            Platform.dialogs.add(dialog);
            Platform.request("dialog " + dialog.title);
            return dialog;
        }
    }
}
