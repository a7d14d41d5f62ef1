#pragma once
// One video mode of the display: size in pixels, colour depth in bits and
// refresh rate in hertz (0 where the display does not tell).
struct TDisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    int hertz = 0;
};
