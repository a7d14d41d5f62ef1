#pragma once
// The window's icon, read from the game's own pictures
// ("res/icons/brimkettle_16.png" and the 32, 48 and 64 pixel sizes) and handed
// to the window as ARGB pixels. Sizes whose file is missing are left out
// without a word; a file that is there but cannot be read is logged and left
// out. With none, the window has no icon.
#include <string>
#include <vector>

#include "platform/window/TWindowIcon.h"

class TWindowIcons {
public:
    static constexpr int SIZES[] = {16, 32, 48, 64};
    // Larger pictures are refused: the icon travels as a window property.
    static constexpr int MAX_SIZE = 256;

    // The path of one size, relative to the game's folder.
    static std::string PathFor(int size);
    // The pictures that could be read, smallest first.
    static std::vector<TWindowIcon> Load();
    // Loads them on the first call and gives them to the window, which keeps
    // them for every later open.
    static void Install();
};
