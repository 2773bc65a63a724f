// Draws the small pictures that seed the picture fuzz targets: PNG (colour, alpha, grey,
// palette with transparency, 16-bit grey), JPEG (colour and grey), GIF (with a transparent
// colour) and BMP (24-bit and palettes of 8, 4 and 1 bits). Run with
// "java MakeSeedPictures.java FOLDER"; the pictures are made anew each time, none is kept in
// the source tree.

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.awt.image.IndexColorModel;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

public class MakeSeedPictures {
  public static void main(String[] args) throws IOException {
    File folder = new File(args[0]);
    folder.mkdirs();
    write(draw(BufferedImage.TYPE_INT_RGB, 17, 11), "png", folder, "rgb.png");
    write(draw(BufferedImage.TYPE_INT_ARGB, 13, 9), "png", folder, "alpha.png");
    write(draw(BufferedImage.TYPE_BYTE_GRAY, 9, 14), "png", folder, "grey.png");
    write(draw(BufferedImage.TYPE_USHORT_GRAY, 6, 5), "png", folder, "grey16.png");
    write(palette(8, true, 12, 10), "png", folder, "palette.png");
    write(palette(2, false, 132, 3), "png", folder, "screenwide.png");
    write(draw(BufferedImage.TYPE_INT_RGB, 19, 8), "jpg", folder, "rgb.jpg");
    write(draw(BufferedImage.TYPE_BYTE_GRAY, 8, 8), "jpg", folder, "grey.jpg");
    write(palette(8, true, 10, 7), "gif", folder, "transparent.gif");
    write(draw(BufferedImage.TYPE_INT_RGB, 7, 5), "bmp", folder, "rgb24.bmp");
    write(palette(8, false, 9, 4), "bmp", folder, "palette8.bmp");
    write(palette(4, false, 11, 3), "bmp", folder, "palette4.bmp");
    write(palette(1, false, 13, 2), "bmp", folder, "palette1.bmp");
  }

  static BufferedImage draw(int type, int width, int height) {
    BufferedImage image = new BufferedImage(width, height, type);
    Graphics2D g = image.createGraphics();
    g.setColor(new Color(30, 120, 200, 160));
    g.fillRect(1, 1, width / 2, height / 2);
    g.setColor(new Color(250, 200, 10));
    g.drawLine(0, height - 1, width - 1, 0);
    g.dispose();
    return image;
  }

  /// A palette picture of 2^bits colours, the first one transparent when asked.
  static BufferedImage palette(int bits, boolean transparent, int width, int height) {
    int size = 1 << bits;
    byte[] r = new byte[size];
    byte[] g = new byte[size];
    byte[] b = new byte[size];
    for (int i = 0; i < size; i++) {
      r[i] = (byte) (i * 37);
      g[i] = (byte) (255 - i * 11);
      b[i] = (byte) (i * 73);
    }
    IndexColorModel colours = transparent
        ? new IndexColorModel(bits, size, r, g, b, 0)
        : new IndexColorModel(bits, size, r, g, b);
    int type = bits == 8 ? BufferedImage.TYPE_BYTE_INDEXED : BufferedImage.TYPE_BYTE_BINARY;
    BufferedImage image = new BufferedImage(width, height, type, colours);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        image.getRaster().setSample(x, y, 0, (x + 3 * y) % size);
      }
    }
    return image;
  }

  static void write(BufferedImage image, String format, File folder, String name)
      throws IOException {
    if (!ImageIO.write(image, format, new File(folder, name))) {
      throw new IOException("no writer for " + name);
    }
  }
}
