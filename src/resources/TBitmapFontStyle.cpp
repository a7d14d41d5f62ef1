/*
 * Tracks the font name, size, colour and bold or italic state that nested markup asks for, and
 * turns the current state into a font. The stacks and counters are independent: Push feeds them
 * together, but each is popped by its own call. GetFont passes the current values to
 * GetBitmapFont.
 */
#include "resources/TBitmapFontStyle.h"

#include "resources/TBitmapFontManager.h"

void TBitmapFontStyle::Reset() {
    fontNames.clear();
    fontSizes.clear();
    colors.clear();
    fontStyles[0] = fontStyles[1] = 0;
    ignoreColorTag = 0;
    ignoreStyleTags = 0;
}

TBitmapFontStyle& TBitmapFontStyle::Push(const std::string& fontName, int size, int style,
                                         const TPixelUtils::Tint* color) {
    PushFontName(fontName);
    PushFontSize(size);
    PushFontStyle(style);
    PushColor(color);
    return *this;
}

void TBitmapFontStyle::PushColor(const TPixelUtils::Tint* color) {
    colors.push_back(color ? *color : GetColor());
}

// Returns the colour being removed, not the one that becomes current.
TPixelUtils::Tint TBitmapFontStyle::PopColor() {
    if (colors.empty())
        return GetColor();
    TPixelUtils::Tint c = colors.back();
    colors.pop_back();
    return c;
}

// Counting lets the same style nest: after two pushes of 1 and one pop, fontStyles[0] is still 1
// and the text stays bold.
void TBitmapFontStyle::PushFontStyle(int style) {
    if (style & 1)
        ++fontStyles[0];
    if (style & 2)
        ++fontStyles[1];
}

void TBitmapFontStyle::PopFontStyle(int style) {
    if ((style & 1) && fontStyles[0] > 0)
        --fontStyles[0];
    if ((style & 2) && fontStyles[1] > 0)
        --fontStyles[1];
}

void TBitmapFontStyle::PushFontSize(int size) {
    // With no size pushed yet, 0 stores -1, which the font lookup replaces with the default font's
    // size.
    fontSizes.push_back(size == 0 ? GetFontSize() : size);
}

int TBitmapFontStyle::PopFontSize() {
    if (fontSizes.empty())
        return -1;
    int s = fontSizes.back();
    fontSizes.pop_back();
    return s;
}

void TBitmapFontStyle::PushFontName(const std::string& name) {
    fontNames.push_back(name);
}

std::string TBitmapFontStyle::PopFontname() {
    if (fontNames.empty())
        return "";
    std::string n = fontNames.back();
    fontNames.pop_back();
    return n;
}

TPixelUtils::Tint TBitmapFontStyle::GetColor() const {
    return colors.empty() ? TPixelUtils::Tint{} : colors.back();
}

std::string TBitmapFontStyle::GetFontName() const {
    return fontNames.empty() ? std::string() : fontNames.back();
}

int TBitmapFontStyle::GetFontSize() const {
    return fontSizes.empty() ? -1 : fontSizes.back();
}

// The result is 0 to 3 and never -1, so the lookup never falls back to the default font's style.
int TBitmapFontStyle::GetFontStyle() const {
    return (fontStyles[1] > 0 ? 2 : 0) + (fontStyles[0] > 0 ? 1 : 0);
}

std::shared_ptr<TBitmapFont> TBitmapFontStyle::GetFont() const {
    return GetBitmapFont(GetFontName(), GetFontSize(), GetFontStyle());
}
