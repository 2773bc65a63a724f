import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.IndexColorModel;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import javax.imageio.ImageIO;

/**
 * Draws the pictures the program and the fixture games ship, so that no binary picture
 * lives in the source tree. Output is the same on every run.
 *
 *   java MakePictures.java data OUT      img/Mobi.bmp, img/Size.bmp, key/*.bmp under OUT
 *   java MakePictures.java fixtures OUT  PNG images (with transparency) and a melody
 */
public class MakePictures {
    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: MakePictures data|fixtures OUT");
            System.exit(2);
        }
        File out = new File(args[1]);
        if (args[0].equals("data")) {
            data(out);
        } else if (args[0].equals("fixtures")) {
            fixtures(out);
        } else {
            System.err.println("unknown set " + args[0]);
            System.exit(2);
        }
    }

    // ---- program data: BMP files. The bottom-left pixel is the transparent colour.

    private static final Color KEY = new Color(255, 0, 255);

    private static void data(File out) throws IOException {
        writeBmp(phoneIcon(), new File(out, "img/Mobi.bmp"));
        writeBmp(sizeIcon(), new File(out, "img/Size.bmp"));
        writeBmp(preview(0), new File(out, "key/Classic.bmp"));
        writeBmp(preview(4), new File(out, "key/Touch3x4.bmp"));
        writeBmp(preview(5), new File(out, "key/Touch3x5.bmp"));
    }

    private static BufferedImage canvas(int w, int h) {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = img.createGraphics();
        g.setColor(KEY);
        g.fillRect(0, 0, w, h);
        g.dispose();
        return img;
    }

    private static BufferedImage phoneIcon() {
        BufferedImage img = canvas(16, 16);
        Graphics2D g = img.createGraphics();
        g.setColor(new Color(40, 40, 48));
        g.fillRect(4, 0, 8, 16);
        g.setColor(new Color(120, 200, 255));
        g.fillRect(5, 2, 6, 5);
        g.setColor(new Color(200, 200, 200));
        for (int row = 0; row < 3; row++) {
            for (int col = 0; col < 3; col++) {
                g.fillRect(5 + col * 2, 9 + row * 2, 1, 1);
            }
        }
        g.dispose();
        return img;
    }

    private static BufferedImage sizeIcon() {
        BufferedImage img = canvas(16, 16);
        Graphics2D g = img.createGraphics();
        g.setColor(new Color(0, 90, 160));
        g.drawRect(1, 3, 13, 10);
        g.setColor(new Color(160, 220, 255));
        g.fillRect(2, 4, 12, 9);
        g.setColor(new Color(200, 40, 40));
        g.drawLine(3, 11, 12, 5);
        g.drawLine(12, 5, 10, 5);
        g.drawLine(12, 5, 12, 7);
        g.dispose();
        return img;
    }

    /** A phone with its screen; touch variants show the grid of touch areas. */
    private static BufferedImage preview(int rows) {
        BufferedImage img = canvas(64, 112);
        Graphics2D g = img.createGraphics();
        g.setColor(new Color(50, 50, 60));
        g.fillRoundRect(2, 2, 60, 108, 12, 12);
        g.setColor(new Color(150, 210, 250));
        int sx = 8;
        int sy = 10;
        int sw = 48;
        int sh = rows == 0 ? 56 : 92;
        g.fillRect(sx, sy, sw, sh);
        g.setColor(new Color(20, 60, 120));
        if (rows == 0) {
            g.fillRect(sx + 18, sy + 22, 12, 12);
            g.setColor(new Color(210, 210, 210));
            for (int row = 0; row < 4; row++) {
                for (int col = 0; col < 3; col++) {
                    g.fillRect(12 + col * 15, 72 + row * 8, 10, 5);
                }
            }
        } else {
            for (int col = 1; col < 3; col++) {
                g.drawLine(sx + col * sw / 3, sy, sx + col * sw / 3, sy + sh - 1);
            }
            for (int row = 1; row < rows; row++) {
                g.drawLine(sx, sy + row * sh / rows, sx + sw - 1, sy + row * sh / rows);
            }
        }
        g.dispose();
        return img;
    }

    /** An uncompressed 24-bit BMP, rows bottom up, each padded to four bytes. */
    private static void writeBmp(BufferedImage img, File file) throws IOException {
        int w = img.getWidth();
        int h = img.getHeight();
        int stride = (w * 3 + 3) & ~3;
        int size = 54 + stride * h;
        ByteArrayOutputStream b = new ByteArrayOutputStream(size);
        b.write('B');
        b.write('M');
        le32(b, size);
        le32(b, 0);
        le32(b, 54);
        le32(b, 40);
        le32(b, w);
        le32(b, h);
        le16(b, 1);
        le16(b, 24);
        le32(b, 0);
        le32(b, stride * h);
        le32(b, 2835);
        le32(b, 2835);
        le32(b, 0);
        le32(b, 0);
        for (int y = h - 1; y >= 0; y--) {
            for (int x = 0; x < w; x++) {
                int rgb = img.getRGB(x, y);
                b.write(rgb & 0xFF);
                b.write((rgb >> 8) & 0xFF);
                b.write((rgb >> 16) & 0xFF);
            }
            for (int pad = w * 3; pad < stride; pad++) {
                b.write(0);
            }
        }
        save(b.toByteArray(), file);
    }

    private static void le16(ByteArrayOutputStream b, int v) {
        b.write(v & 0xFF);
        b.write((v >> 8) & 0xFF);
    }

    private static void le32(ByteArrayOutputStream b, int v) {
        le16(b, v & 0xFFFF);
        le16(b, (v >> 16) & 0xFFFF);
    }

    private static void save(byte[] bytes, File file) throws IOException {
        file.getParentFile().mkdirs();
        OutputStream o = new FileOutputStream(file);
        try {
            o.write(bytes);
        } finally {
            o.close();
        }
    }

    // ---- fixture games: PNG images with an alpha channel or a transparent palette entry,
    // and a short MIDI melody.

    private static void fixtures(File out) throws IOException {
        BufferedImage hero = new BufferedImage(16, 16, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = hero.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setColor(new Color(230, 60, 40, 255));
        g.fillOval(1, 1, 14, 14);
        g.setColor(new Color(255, 255, 255, 128));
        g.fillOval(4, 3, 5, 4);
        g.dispose();
        ImageIO.write(hero, "png", file(out, "hero.png"));

        BufferedImage logo = new BufferedImage(66, 22, BufferedImage.TYPE_INT_ARGB);
        g = logo.createGraphics();
        g.setColor(new Color(20, 90, 200, 200));
        g.fillRoundRect(0, 0, 66, 22, 8, 8);
        g.setColor(new Color(255, 220, 0, 255));
        g.fillRect(6, 6, 54, 10);
        g.dispose();
        ImageIO.write(logo, "png", file(out, "logo.png"));

        byte[] r = {0, (byte) 40, (byte) 200, (byte) 250};
        byte[] gr = {0, (byte) 160, (byte) 120, (byte) 250};
        byte[] bl = {0, (byte) 40, (byte) 60, (byte) 250};
        byte[] a = {0, (byte) 255, (byte) 255, (byte) 255};
        IndexColorModel palette = new IndexColorModel(2, 4, r, gr, bl, a);
        BufferedImage tile = new BufferedImage(8, 8, BufferedImage.TYPE_BYTE_BINARY, palette);
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                tile.getRaster().setSample(x, y, 0, (x + y) % 4);
            }
        }
        ImageIO.write(tile, "png", file(out, "tile.png"));

        save(melody(), file(out, "theme.mid"));
    }

    private static File file(File dir, String name) {
        dir.mkdirs();
        return new File(dir, name);
    }

    /** A format-0 MIDI file: four quarter notes on one channel. */
    private static byte[] melody() {
        ByteArrayOutputStream track = new ByteArrayOutputStream();
        int[] notes = {60, 64, 67, 72};
        for (int i = 0; i < notes.length; i++) {
            track.write(0);
            track.write(0x90);
            track.write(notes[i]);
            track.write(100);
            track.write(0x60);
            track.write(0x80);
            track.write(notes[i]);
            track.write(0);
        }
        track.write(0);
        track.write(0xFF);
        track.write(0x2F);
        track.write(0);
        byte[] t = track.toByteArray();
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        byte[] head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k'};
        b.write(head, 0, head.length);
        b.write((t.length >> 24) & 0xFF);
        b.write((t.length >> 16) & 0xFF);
        b.write((t.length >> 8) & 0xFF);
        b.write(t.length & 0xFF);
        b.write(t, 0, t.length);
        return b.toByteArray();
    }
}
