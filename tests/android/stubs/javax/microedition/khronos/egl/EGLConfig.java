package javax.microedition.khronos.egl;
public abstract class EGLConfig {
    public EGLConfig() { throw new RuntimeException("Stub!"); }
}
