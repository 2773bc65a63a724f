/** The source build of a small game, drawn for a 128x128 screen. */
public class Game extends Base {
  int lives = 5;
  int bonus = 70000;

  void paint(Screen s) {
    s.clip(0, 0, 128, 128);
    s.fill(10, 64, 100, 20);
    s.text("Score", 2, 3);
  }

  int step(int x) {
    // The branch spans the push that the other builds widen from bipush to sipush.
    if (x > 5) {
      x = x * 100;
    }
    return x;
  }

  int key(int code) {
    switch (code) {
      case -6:
        return 1;
      case -7:
        return 2;
      default:
        return 0;
    }
  }

  int score(int points) {
    return points + 1;
  }

  void layout(Screen s) {
    s.clip(0, 0, 128, 128);
  }

  void cheat() {}
}
