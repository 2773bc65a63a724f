/** The studio's port for a 176x208 screen: new sizes and texts, classes renamed, methods
 * rewritten, one removed and one added. */
public class Game extends Stage {
  int lives = 7;
  int bonus = 100000;

  void paint(Panel s) {
    s.clip(0, 0, 176, 208);
    s.fill(10, 104, 100, 20);
    s.text("Points", 2, 3);
  }

  int step(int x) {
    if (x > 5) {
      x = x * 200;
    }
    return x;
  }

  int key(int code) {
    switch (code) {
      case -21:
        return 1;
      case -22:
        return 2;
      default:
        return 0;
    }
  }

  int score(int points) {
    return (points + 1) * 2;
  }

  void layout(Panel s) {
    s.reset();
    s.clip(0, 0, 176, 208);
  }

  void pause() {}
}
