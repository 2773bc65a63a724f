package com.vuzevuvad.fullscreen.game;

import com.vuzevuvad.fullscreen.FullCn;
import javax.microedition.lcdui.game.GameCanvas;

/**
 * Takes the place of the platform game canvas in an adapted game: the platform's key calls
 * reach the game's renamed handlers through the key table and switches of FullCn, which
 * every adapted game carries patched, and the game's questions about keys are answered in
 * the game's codes.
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

    /** The platform's action for the phone key that the game's code stands for. */
    public int getGameAction(int keyCode) {
        return super.getGameAction(FullCn.phoneKey(keyCode));
    }

    /** The game's code for the phone key of an action. */
    public int getKeyCode(int gameAction) {
        return FullCn.mapKey(super.getKeyCode(gameAction));
    }

    /** The name of the phone key that the game's code stands for. */
    public String getKeyName(int keyCode) {
        return super.getKeyName(FullCn.phoneKey(keyCode));
    }
}
