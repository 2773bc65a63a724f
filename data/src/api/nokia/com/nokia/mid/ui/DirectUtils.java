package com.nokia.mid.ui;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Nokia's image and drawing helpers, mapped onto MIDP 2.0. */
public class DirectUtils {
    private DirectUtils() {
    }

    public static DirectGraphics getDirectGraphics(Graphics g) {
        return new MidpDirectGraphics(g);
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        return Image.createImage(imageData, imageOffset, imageLength);
    }

    /** A mutable image filled with one ARGB colour. */
    public static Image createImage(int width, int height, int argbColor) {
        int[] pixels = new int[width * height];
        for (int i = 0; i < pixels.length; i++) {
            pixels[i] = argbColor;
        }
        if ((argbColor >>> 24) == 0xFF) {
            Image image = Image.createImage(width, height);
            Graphics g = image.getGraphics();
            g.setColor(argbColor & 0xFFFFFF);
            g.fillRect(0, 0, width, height);
            return image;
        }
        return Image.createRGBImage(pixels, width, height, true);
    }
}
