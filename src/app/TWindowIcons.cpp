/*
 * Reads the window's icon pictures in the listed sizes, turns them into ARGB pixels and hands them
 * to the window. Load skips a picture it cannot use and goes on with the next, so its list may be
 * short or empty. Install does this work once per process.
 */
#include "app/TWindowIcons.h"

#include "core/TLogger.h"
#include "platform/draw2d/Max2D.h"
#include "platform/os/OsFiles.h"
#include "platform/window/TWindow.h"

namespace {
const char* const SOURCE = "GraphicsManager.InitGraphics()";
}

std::string TWindowIcons::PathFor(int size) {
    return "res/icons/brimkettle_" + std::to_string(size) + ".png";
}

std::vector<TWindowIcon> TWindowIcons::Load() {
    std::vector<TWindowIcon> icons;
    for (int size : SIZES) {
        const std::string path = PathFor(size);
        if (os::FileType(path) != os::FILETYPE_FILE)
            continue;
        auto pixmap = max2d::LoadPixmap(path);
        if (!pixmap) {
            TLogger::Log(SOURCE, "Window icon \"" + path + "\" cannot be read: " + max2d::LastError(),
                         LOG_WRN);
            continue;
        }
        // The limits apply to the picture's real size, which need not match the size in its file
        // name.
        if (pixmap->width <= 0 || pixmap->height <= 0 || pixmap->width > MAX_SIZE ||
            pixmap->height > MAX_SIZE) {
            TLogger::Log(SOURCE, "Window icon \"" + path + "\" is left out: larger than 256 pixels.",
                         LOG_WRN);
            continue;
        }
        TWindowIcon icon;
        icon.width = pixmap->width;
        icon.height = pixmap->height;
        icon.argb.reserve(static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height));
        // Pixels are stored row by row, so x, y ends up at index y * width + x.
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                icon.argb.push_back(pixmap->ReadPixel(x, y));
        icons.push_back(std::move(icon));
    }
    return icons;
}

void TWindowIcons::Install() {
    static bool installed = false;
    if (installed)
        return;
    // Set before loading, so a load that finds no pictures is not repeated by later calls.
    installed = true;
    TWindow::GetInstance().SetIcons(Load());
}
