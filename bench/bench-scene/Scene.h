#pragma once
// The benchmark scene: a busy play screen in a 1920 x 1080 design space,
// letterboxed into the window. Its pictures are sprites of one sprite pack and
// its texts are drawn with the game's bitmap fonts, whose glyphs of every size
// share one atlas: a frame switches textures only where pictures and texts
// take turns.
#include "ScenePack.h"

#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFont.h"

#include <string>

class Scene {
public:
    // assets: a folder of the scene's PNG files, or empty to make them here
    bool Load(const std::string& assets, const std::string& fontPath, std::string& error);
    // the letterbox for the open window
    void SetupView(int windowWidth, int windowHeight);
    void DrawFrame(int f);

private:
    enum Pic {
        BG,
        HUD,
        SLOT,
        OVERLAY,
        BAR_BG,
        BAR_FILL,
        BUBBLE,
        CURSOR,
        SWEET0,
        CHILD0 = SWEET0 + 6,
        PIC_COUNT = CHILD0 + 4
    };
    enum FontSize { F16, F20, F24, F28, F32, F40, FONT_COUNT };

    void Sprite(int pic, float x, float y);
    void Text(int font, const char* text, float x, float y);
    void Color(float r, float g, float b) {
        max2d::SetColor(static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f),
                        static_cast<int>(b * 255 + 0.5f));
    }

    ScenePack pack;
    int pics[PIC_COUNT] = {};
    TBitmapFont::Ptr fonts[FONT_COUNT];
    std::string line; // the text being drawn, kept to draw without allocating
};
