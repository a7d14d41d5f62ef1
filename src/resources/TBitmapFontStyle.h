#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/TPixelUtils.h"

class TBitmapFont;

// The state of the markup while one string is drawn: stacks of font names,
// sizes and colours (the last entry is current) and nesting counters for
// bold and italic.
class TBitmapFontStyle {
public:
    std::vector<std::string> fontNames;
    std::vector<int> fontSizes;
    std::vector<TPixelUtils::Tint> colors;
    int fontStyles[2] = {0, 0};
    int ignoreColorTag = 0;
    int ignoreStyleTags = 0;
    // The drawing alpha the string started with; markup colours are relative
    // to it.
    float baseAlpha = 1.0f;

    void Reset();
    TBitmapFontStyle& Push(const std::string& fontName, int size, int style, const TPixelUtils::Tint* color);
    // Null pushes the current colour again (white when there is none).
    void PushColor(const TPixelUtils::Tint* color);
    TPixelUtils::Tint PopColor();
    void PushFontStyle(int style);
    void PopFontStyle(int style);
    // 0 repeats the current size.
    void PushFontSize(int size);
    int PopFontSize();
    void PushFontName(const std::string& name);
    std::string PopFontname();
    TPixelUtils::Tint GetColor() const;
    std::string GetFontName() const;
    int GetFontSize() const;
    int GetFontStyle() const;
    std::shared_ptr<TBitmapFont> GetFont() const;
};
