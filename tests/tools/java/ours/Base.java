/** The superclass of the source build's game. */
public class Base {}
