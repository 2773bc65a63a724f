package com.nokia.mid.ui;

/**
 * Lights and vibration. MIDP 2.0 reaches them only through the Display of the running
 * MIDlet, which this class cannot obtain, so the calls are accepted and do nothing; games
 * that test for vibration support are told it is absent.
 */
public class DeviceControl {
    private DeviceControl() {
    }

    public static void setLights(int num, int level) {
        if (num != 0 || level < 0 || level > 100) {
            throw new IllegalArgumentException();
        }
    }

    public static void flashLights(long duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
    }

    public static void startVibra(int freq, long duration) {
        if (freq < 0 || freq > 100 || duration < 0) {
            throw new IllegalArgumentException();
        }
        throw new IllegalStateException();
    }

    public static void stopVibra() {
    }
}
