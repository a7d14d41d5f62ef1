// The one place that asks OpenGL for its limits.
#include "platform/draw2d/Max2D.h"

#include <GL/glew.h>

namespace max2d {

int MaxTextureSize() {
    static int cached = 0;
    if (cached > 0)
        return cached;
    if (!CurrentGraphics())
        return 8192;
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    if (v <= 0)
        return 8192;
    cached = v < 16384 ? v : 16384;
    return cached;
}

} // namespace max2d
