/** The superclass of the studio's game. */
public class Stage {}
