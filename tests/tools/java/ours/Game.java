/** An adaptation of the source build to the studio's phone: some sizes as the studio has
 * them, one otherwise, one left and one changed that the studio kept. */
public class Game extends Base {
  int lives = 5;
  int bonus = 70000;

  void paint(Screen s) {
    s.clip(0, 0, 176, 176);
    s.fill(10, 64, 100, 28);
    s.text("Score", 2, 3);
  }

  int step(int x) {
    if (x > 5) {
      x = x * 200;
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
    s.clip(0, 0, 176, 176);
  }

  void cheat() {}
}
