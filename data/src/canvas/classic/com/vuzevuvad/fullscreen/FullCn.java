package com.vuzevuvad.fullscreen;

import javax.microedition.lcdui.Canvas;

/**
 * The canvas an adapted game's screens derive from: the key-only canvas.
 * The platform calls keyPressed, keyReleased and keyRepeated here; the phone's code is
 * turned into the code the game was written for and handed to the game's renamed handlers.
 *
 * The values assigned in the static initialiser are placeholders that the adaptation
 * overwrites in the class file (see places.txt beside the descriptors). Keep each one a
 * distinct literal assigned in code: a constant would be inlined and lose its place.
 */
public abstract class FullCn extends Canvas {
    private static int pairs;
    private static int[] phoneCodes;
    private static int[] gameCodes;
    private static boolean fullScreenOn;
    private static boolean releaseOn;
    private static boolean repeatOn;
    private static int screenWidth;
    private static int screenHeight;

    static {
        pairs = 0x75;
        phoneCodes = new int[] {
            0x7A01, 0x7A02, 0x7A03, 0x7A04, 0x7A05, 0x7A06, 0x7A07,
            0x7A08, 0x7A09, 0x7A0A, 0x7A0B, 0x7A0C, 0x7A0D, 0x7A0E,
            0x7A0F, 0x7A10, 0x7A11, 0x7A12, 0x7A13, 0x7A14, 0x7A15
        };
        gameCodes = new int[] {
            0x7B01, 0x7B02, 0x7B03, 0x7B04, 0x7B05, 0x7B06, 0x7B07,
            0x7B08, 0x7B09, 0x7B0A, 0x7B0B, 0x7B0C, 0x7B0D, 0x7B0E,
            0x7B0F, 0x7B10, 0x7B11, 0x7B12, 0x7B13, 0x7B14, 0x7B15
        };
        fullScreenOn = true;
        releaseOn = true;
        repeatOn = true;
        screenWidth = 0x7D01;
        screenHeight = 0x7D02;
    }

    protected FullCn() {
        if (fullScreenOn) {
            setFullScreenMode(fullScreenOn);
        }
    }

    /** The game's code for a phone's key code: the first pair whose phone code matches. */
    public static int mapKey(int keyCode) {
        int count = pairs;
        if (count > phoneCodes.length) {
            count = phoneCodes.length;
        }
        for (int i = 0; i < count; i++) {
            if (phoneCodes[i] == keyCode) {
                return gameCodes[i];
            }
        }
        return keyCode;
    }

    /** Whether the adapted game runs in full-screen mode. */
    public static boolean fullScreen() {
        return fullScreenOn;
    }

    /** Whether key releases reach the game. */
    public static boolean releases() {
        return releaseOn;
    }

    /** Whether repeated presses reach the game. */
    public static boolean repeats() {
        return repeatOn;
    }

    protected void keyPressed(int keyCode) {
        KEYPRESSED(mapKey(keyCode));
    }

    protected void keyReleased(int keyCode) {
        if (releaseOn) {
            KEYRELEASED(mapKey(keyCode));
        }
    }

    protected void keyRepeated(int keyCode) {
        if (repeatOn) {
            KEYREPEATED(mapKey(keyCode));
        }
    }

    /** The game's own key handlers take these names; a game without them ignores keys. */
    protected void KEYPRESSED(int keyCode) {
    }

    protected void KEYRELEASED(int keyCode) {
    }

    protected void KEYREPEATED(int keyCode) {
    }

    public int getWidth() {
        return screenWidth;
    }

    public int getHeight() {
        return screenHeight;
    }

    /** The game keeps the size it was adapted to. */
    protected void sizeChanged(int w, int h) {
    }
}
