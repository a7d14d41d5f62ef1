#pragma once
// Packs the scene's pictures and the glyphs of its fonts into one texture, so
// a whole frame of the scene shares a single batch key. Each picture is
// surrounded by copies of its edge pixels, so filtered drawing at its border
// samples what a texture of its own (clamped to its edge) would give.
#include "platform/draw2d/Max2D.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SceneSprite {
    int sx = 0, sy = 0, w = 0, h = 0;
    bool opaque = false;
    // the picture without its empty corners: eight corners in picture
    // pixels, enough margin kept that filtering still sees every texel
    float outline[16] = {};
};

struct SceneGlyph {
    SceneSprite area;
    float x = 0, y = 0, advance = 0;
    bool hasPixels = false;
};

// the glyphs of one font size for the printable ASCII range
struct SceneFont {
    std::array<SceneGlyph, 95> glyphs;
    std::array<std::array<float, 95>, 95> kerning{}; // [left][right]
};

class SceneAtlas {
public:
    // a picture to pack; returns its index
    int AddPicture(const std::shared_ptr<TPixmap>& pixmap);
    // the printable ASCII glyphs of a font; returns the font index
    int AddFont(TImageFont& font);
    // packs everything and makes the image; false when it does not fit
    bool Build(std::string& error);

    const SceneSprite& Sprite(int index) const { return sprites[static_cast<size_t>(index)]; }
    const SceneFont& Font(int index) const { return fonts[static_cast<size_t>(index)]; }
    TImage* Image() const { return image.get(); }

private:
    struct Item {
        std::shared_ptr<TPixmap> pixels;
        int sprite = -1;           // index into sprites, or
        int font = -1, glyph = -1; // a glyph
    };
    std::vector<Item> items;
    std::vector<SceneSprite> sprites;
    std::vector<SceneFont> fonts;
    std::shared_ptr<TImage> image;
};
