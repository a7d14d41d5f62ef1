#pragma once
// The benchmark scene: a busy play screen in a 1920 x 1080 design space,
// letterboxed into the window. Everything it draws comes from one atlas.
#include "SceneAtlas.h"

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

    SceneAtlas atlas;
    int pics[PIC_COUNT] = {};
    int fonts[FONT_COUNT] = {};
};
