#pragma once

#include "screens/TScreenFader.h"

// Four black rectangles grow from the corners of the area until they meet in
// the middle (fading out) and shrink back (fading in).
class TScreenFaderClosingRects : public TScreenFader {
public:
    void Render() override;
};
