package com.vuzevuvad.fullscreen.game;

import com.vuzevuvad.fullscreen.FullCn;
import javax.microedition.lcdui.game.GameCanvas;

/**
 * Takes the place of the platform game canvas in an adapted game: the platform's key calls
 * reach the game's renamed handlers through the key table and switches of FullCn, which
 * every adapted game carries patched.
 */
public abstract class GAMECANVAS extends GameCanvas {
    protected GAMECANVAS(boolean suppressKeyEvents) {
        super(suppressKeyEvents);
        if (FullCn.fullScreen()) {
            setFullScreenMode(true);
        }
    }

    protected void keyPressed(int keyCode) {
        KEYPRESSED(FullCn.mapKey(keyCode));
    }

    protected void keyReleased(int keyCode) {
        if (FullCn.releases()) {
            KEYRELEASED(FullCn.mapKey(keyCode));
        }
    }

    protected void keyRepeated(int keyCode) {
        if (FullCn.repeats()) {
            KEYREPEATED(FullCn.mapKey(keyCode));
        }
    }

    protected void KEYPRESSED(int keyCode) {
    }

    protected void KEYRELEASED(int keyCode) {
    }

    protected void KEYREPEATED(int keyCode) {
    }
}
