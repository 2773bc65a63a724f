package com.nokia.mid.ui;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** DirectGraphics over a MIDP 2.0 Graphics: rotations and flips become region transforms. */
class MidpDirectGraphics implements DirectGraphics {
    // The transforms of javax.microedition.lcdui.game.Sprite.
    private static final int TRANS_NONE = 0;
    private static final int TRANS_MIRROR_ROT180 = 1;
    private static final int TRANS_MIRROR = 2;
    private static final int TRANS_ROT180 = 3;
    private static final int TRANS_MIRROR_ROT270 = 4;
    private static final int TRANS_ROT90 = 5;
    private static final int TRANS_ROT270 = 6;
    private static final int TRANS_MIRROR_ROT90 = 7;

    private final Graphics g;
    private int alpha = 0xFF;

    MidpDirectGraphics(Graphics g) {
        this.g = g;
    }

    /**
     * Nokia flips first and then rotates counter-clockwise; MIDP rotates clockwise, after
     * mirroring. A vertical flip equals a horizontal flip turned by 180 degrees, and a
     * counter-clockwise turn after a mirror equals the mirror after the clockwise turn.
     */
    static int transform(int manipulation) {
        boolean mirror = (manipulation & FLIP_HORIZONTAL) != 0;
        int degrees = manipulation & 0x1FF;
        if ((manipulation & FLIP_VERTICAL) != 0) {
            mirror = !mirror;
            degrees += 180;
        }
        degrees %= 360;
        if (mirror) {
            switch (degrees) {
            case 90: return TRANS_MIRROR_ROT270;
            case 180: return TRANS_MIRROR_ROT180;
            case 270: return TRANS_MIRROR_ROT90;
            default: return TRANS_MIRROR;
            }
        }
        switch (degrees) {
        case 90: return TRANS_ROT270;
        case 180: return TRANS_ROT180;
        case 270: return TRANS_ROT90;
        default: return TRANS_NONE;
        }
    }

    public void setARGBColor(int argbColor) {
        alpha = argbColor >>> 24;
        g.setColor(argbColor & 0xFFFFFF);
    }

    public void drawImage(Image img, int x, int y, int anchor, int manipulation) {
        if (manipulation == 0) {
            g.drawImage(img, x, y, anchor);
        } else {
            g.drawRegion(img, 0, 0, img.getWidth(), img.getHeight(), transform(manipulation),
                         x, y, anchor);
        }
    }

    public void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        setARGBColor(argbColor);
        g.drawLine(x1, y1, x2, y2);
        g.drawLine(x2, y2, x3, y3);
        g.drawLine(x3, y3, x1, y1);
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        setARGBColor(argbColor);
        g.fillTriangle(x1, y1, x2, y2, x3, y3);
    }

    public void drawPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
                            int argbColor) {
        setARGBColor(argbColor);
        for (int i = 0; i < nPoints; i++) {
            int j = (i + 1) % nPoints;
            g.drawLine(xPoints[xOffset + i], yPoints[yOffset + i],
                       xPoints[xOffset + j], yPoints[yOffset + j]);
        }
    }

    /** Fills the polygon as a fan of triangles from its first point (exact for convex ones). */
    public void fillPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
                            int argbColor) {
        setARGBColor(argbColor);
        for (int i = 1; i + 1 < nPoints; i++) {
            g.fillTriangle(xPoints[xOffset], yPoints[yOffset],
                           xPoints[xOffset + i], yPoints[yOffset + i],
                           xPoints[xOffset + i + 1], yPoints[yOffset + i + 1]);
        }
    }

    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {
        if (format != TYPE_INT_8888_ARGB && format != TYPE_INT_888_RGB) {
            throw new IllegalArgumentException();
        }
        g.drawRGB(pixels, offset, scanlength, x, y, width, height,
                  transparency && format == TYPE_INT_8888_ARGB);
    }

    public void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {
        int[] argb = new int[width * height];
        for (int row = 0; row < height; row++) {
            for (int col = 0; col < width; col++) {
                int p = pixels[offset + row * scanlength + col] & 0xFFFF;
                argb[row * width + col] = toArgb(p, format);
            }
        }
        g.drawRGB(argb, 0, width, x, y, width, height, transparency);
    }

    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                           int x, int y, int width, int height, int manipulation, int format) {
        throw new IllegalArgumentException();
    }

    /** Pixels of a drawing surface cannot be read back in MIDP 2.0: they read as white. */
    public void getPixels(int[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {
        for (int row = 0; row < height; row++) {
            for (int col = 0; col < width; col++) {
                pixels[offset + row * scanlength + col] = 0xFFFFFFFF;
            }
        }
    }

    public void getPixels(short[] pixels, int offset, int scanlength, int x, int y, int width,
                          int height, int format) {
        for (int row = 0; row < height; row++) {
            for (int col = 0; col < width; col++) {
                pixels[offset + row * scanlength + col] = (short) 0xFFFF;
            }
        }
    }

    public void getPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
                          int x, int y, int width, int height, int format) {
        throw new IllegalArgumentException();
    }

    public int getNativePixelFormat() {
        return TYPE_INT_8888_ARGB;
    }

    public int getAlphaComponent() {
        return alpha;
    }

    /** One 16-bit pixel of a Nokia format as 0xAARRGGBB. */
    private static int toArgb(int p, int format) {
        int r4 = (p >> 8) & 0xF;
        int g4 = (p >> 4) & 0xF;
        int b4 = p & 0xF;
        switch (format) {
        case TYPE_USHORT_4444_ARGB:
            return ((p >> 12) & 0xF) * 0x11000000 | r4 * 0x110000 | g4 * 0x1100 | b4 * 0x11;
        case TYPE_USHORT_444_RGB:
            return 0xFF000000 | r4 * 0x110000 | g4 * 0x1100 | b4 * 0x11;
        case TYPE_USHORT_565_RGB:
            return 0xFF000000 | ((p >> 11) & 0x1F) << 19 | ((p >> 5) & 0x3F) << 10
                | (p & 0x1F) << 3;
        case TYPE_USHORT_555_RGB:
            return 0xFF000000 | ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11
                | (p & 0x1F) << 3;
        case TYPE_USHORT_1555_ARGB:
            return ((p & 0x8000) != 0 ? 0xFF000000 : 0) | ((p >> 10) & 0x1F) << 19
                | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
        default:
            throw new IllegalArgumentException();
        }
    }
}
