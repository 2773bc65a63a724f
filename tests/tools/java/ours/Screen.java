/** What the source build draws on. */
public class Screen {
  void clip(int x, int y, int w, int h) {}

  void fill(int x, int y, int w, int h) {}

  void text(String text, int x, int y) {}
}
