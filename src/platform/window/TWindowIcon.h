#pragma once
// One picture of the window's icon, as the window manager is given it: 32-bit
// ARGB pixels (alpha in the top byte), row by row from the top.
#include <cstdint>
#include <vector>

struct TWindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
