#pragma once
// An image font rasterised from a TrueType/OpenType file through FreeType at
// one pixel size. Style bits: 1 bold, 2 italic (both made by FreeType when
// the face has no such style), 4 smooth (anti-aliased, and glyph images get
// the filtered and mip-mapped flags; otherwise one-bit glyphs).
#include "platform/draw2d/TImageFont.h"

#include <memory>
#include <string>
#include <vector>

class TFreeTypeImageFont : public TImageFont {
public:
    static constexpr int STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_SMOOTH = 4;
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

    // null (and LastError()) when the file is missing or not a font
    static std::shared_ptr<TFreeTypeImageFont> Load(const std::string& path, int size, int style);
    static const std::string& LastError();

    ~TFreeTypeImageFont() override;

    int CountGlyphs() const override { return glyphCount; }
    int CharToGlyph(uint32_t codePoint) const override;
    float Kerning(int leftGlyph, int rightGlyph) const override;
    int Size() const { return pixelSize; }
    int Style() const { return style; }

protected:
    bool Rasterize(int index, std::shared_ptr<TPixmap>& pixels, float& x, float& y, float& advance) override;

private:
    TFreeTypeImageFont() = default;

    std::vector<unsigned char> fileData; // FreeType reads the face from here
    void* face = nullptr;                // FT_Face
    int glyphCount = 0;
    bool hasKerning = false;
    int pixelSize = 0;
    int style = 0;
};
