package android.hardware;

import com.toothclinic.standin.Platform;
import java.util.ArrayList;
import java.util.List;

/**
 * The device's sensors: an accelerometer or none. Samples (on the device's natural axes, in
 * m/s^2) reach the listeners registered at that moment, on the UI thread, as the platform
 * delivers them to a listener registered without a handler.
 */
public abstract class SensorManager {
    public static final int SENSOR_DELAY_GAME = 1;
    public static final float GRAVITY_EARTH = 9.80665F;
    private final Sensor accelerometer;
    private final List<SensorEventListener> listeners = new ArrayList<>();

    public SensorManager() {
        this(true);
    }

    protected SensorManager(boolean hasAccelerometer) {
        accelerometer = hasAccelerometer ? new Sensor() : null;
    }

    /** A device with or without an accelerometer. */
    public static SensorManager platformDevice(boolean hasAccelerometer) {
        return new SensorManager(hasAccelerometer) {};
    }

    public Sensor getDefaultSensor(int type) {
        return type == Sensor.TYPE_ACCELEROMETER ? accelerometer : null;
    }

    public boolean registerListener(SensorEventListener listener, Sensor sensor, int samplingPeriodUs) {
        if (sensor == null || sensor != accelerometer) return false;
        synchronized (listeners) {
            if (!listeners.contains(listener)) listeners.add(listener);
        }
        Platform.request("register sensor listener");
        return true;
    }

    public void unregisterListener(SensorEventListener listener) {
        synchronized (listeners) {
            listeners.remove(listener);
        }
        Platform.request("unregister sensor listener");
    }

    public final int platformListeners() {
        synchronized (listeners) {
            return listeners.size();
        }
    }

    /** One sample to every listener registered now; call on the UI thread. */
    public final void platformSample(float x, float y, float z, long timestampNs) {
        if (accelerometer == null) return;
        List<SensorEventListener> now;
        synchronized (listeners) {
            now = new ArrayList<>(listeners);
        }
        for (SensorEventListener l : now) l.onSensorChanged(new SensorEvent(accelerometer, new float[] {x, y, z}, timestampNs));
    }
}
