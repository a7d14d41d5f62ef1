#pragma once
// The OpenGL graphics of one opened window. Every open makes a new object, so
// code that keeps GL objects tied to a window can tell by identity that the
// window was closed and opened again.
class TGLGraphics {
public:
    TGLGraphics(int w, int h, int d, int hz, int f) : width(w), height(h), depth(d), hertz(hz), flags(f) {}
    int width;
    int height;
    int depth;
    int hertz;
    int flags;
};
