/** What the studio's port draws on. */
public class Panel {
  void clip(int x, int y, int w, int h) {}

  void fill(int x, int y, int w, int h) {}

  void text(String text, int x, int y) {}

  void reset() {}
}
