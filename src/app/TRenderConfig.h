#pragma once

#include <memory>

#include "base/TColor.h"
#include "base/TRectangle.h"
#include "base/TVec2D.h"

// A snapshot of the drawing state. Push before drawing that changes colour,
// blend, transform or viewport (clipped GUI drawing does), Pop afterwards.
class TRenderConfig {
public:
    static std::shared_ptr<TRenderConfig> Push();
    // Null (and nothing changed) when the stack is empty.
    static std::shared_ptr<TRenderConfig> Pop();
    static int StackSize();

    TColor clsColor;
    TColor color;
    int blendMode = 3;
    TVec2D scale;
    TVec2D origin;
    float rotation = 0;
    TRectangle viewPort;
};
