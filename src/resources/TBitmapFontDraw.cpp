// Drawing and measuring text with a bitmap font: the markup, single strings,
// styled effects, line breaking and blocks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFont.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TStyledTextCursor.h"
#include "resources/TTextLayout.h"

namespace {

// Function-local statics, so the targets exist from the first use and are shared by every font in
// the program. Being shared pointers, they keep the image or pixmap alive until SetRenderTarget
// puts something else in its place.
std::shared_ptr<TImage>& TargetImage() {
    static std::shared_ptr<TImage> image;
    return image;
}

std::shared_ptr<TPixmap>& TargetPixmap() {
    static std::shared_ptr<TPixmap> pixmap;
    return pixmap;
}

// Style objects for draw calls, reused so that drawing text allocates nothing
// once warm. Draw calls nest (measuring inside a block), so each depth has
// its own object; and each thread its own pool (fonts are measured by their
// glyph effects while they are made on other threads).
class StyleLease {
public:
    // The depth counter picks the slot. drawLinesBlock takes slot 0, the GetWidth it calls for a
    // line takes slot 1 and gives it back on return. Leases must end in the reverse of the order
    // they began, which holds as long as they are plain local variables.
    StyleLease() {
        auto& p = Pool();
        if (Depth() >= static_cast<int>(p.size()))
            p.push_back(std::make_unique<TBitmapFontStyle>());
        // The pointer stays good when a deeper lease grows the pool, because the vector holds
        // unique_ptrs: only those move, not the style objects.
        _style = p[static_cast<size_t>(Depth())].get();
        ++Depth();
        // The object still holds whatever its last user left in it, for instance a tag that was
        // never closed.
        _style->Reset();
    }
    ~StyleLease() { --Depth(); }
    StyleLease(const StyleLease&) = delete;
    StyleLease& operator=(const StyleLease&) = delete;
    TBitmapFontStyle& Get() { return *_style; }

private:
    static std::vector<std::unique_ptr<TBitmapFontStyle>>& Pool() {
        thread_local std::vector<std::unique_ptr<TBitmapFontStyle>> pool;
        return pool;
    }
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
    TBitmapFontStyle* _style;
};

// Gives a fresh style object its bottom entry, the font's own name, size and style, before any
// markup is read. A null colour is handed on as null; __draw settles the real one from the drawing
// state.
void PushBase(TBitmapFontStyle& style, const std::string& name, int size, int fontStyle,
              const TColor* color) {
    if (color) {
        const TPixelUtils::Tint t(*color);
        style.Push(name, size, fontStyle, &t);
    } else {
        style.Push(name, size, fontStyle, nullptr);
    }
}

// Changes the global drawing state, so the caller has to save and restore it.
void ApplyColor(const TPixelUtils::Tint& c) {
    max2d::SetColor(c.r, c.g, c.b);
    max2d::SetAlpha(c.a);
}

} // namespace

void TBitmapFont::SetRenderTarget(const std::shared_ptr<TImage>& image,
                                  const std::shared_ptr<TPixmap>& pixmap) {
    TargetImage() = image;
    // The image wins when both are given, so at most one target is ever set.
    TargetPixmap() = image ? nullptr : pixmap;
}

// Carries out one markup command on the style stacks and then updates currentFont. An unknown
// command returns early and changes neither. The two ignore counters let a caller switch off the
// colour tags or the bold and italic tags.
void TBitmapFont::ProcessCommand(std::string_view name, std::string_view value, TBitmapFontStyle& styleObj,
                                 Ptr& currentFont) {
    if (name == "color") {
        if (!styleObj.ignoreColorTag) {
            int r, g, b, a;
            if (TStyledTextCursor::ParseColorValue(value, r, g, b, a) >= 3) {
                // The tag's alpha is scaled by the alpha in force when the text began, so coloured
                // words fade with the rest: an alpha of 128 under a base of 0.5 gives about 0.25.
                TPixelUtils::Tint c{r, g, b, static_cast<float>(a) / 255.0f * styleObj.baseAlpha};
                styleObj.PushColor(&c);
            } else {
                styleObj.PushColor(nullptr);
            }
        }
    } else if (name == "/color") {
        // The last colour stays on the stack, so a surplus closing tag cannot leave GetColor
        // without an entry.
        if (!styleObj.ignoreColorTag && styleObj.colors.size() > 1)
            styleObj.PopColor();
    } else if (name == "b") {
        if (!styleObj.ignoreStyleTags)
            styleObj.PushFontStyle(1);
    } else if (name == "/b") {
        if (!styleObj.ignoreStyleTags)
            styleObj.PopFontStyle(1);
    } else if (name == "i") {
        if (!styleObj.ignoreStyleTags)
            styleObj.PushFontStyle(2);
    } else if (name == "/i") {
        if (!styleObj.ignoreStyleTags)
            styleObj.PopFontStyle(2);
    } else {
        return;
    }
    // When no font comes back for the new style, the text goes on in the font it had.
    if (auto f = styleObj.GetFont())
        currentFont = f;
}

// Drawing and measuring share this one walk over the text; doDraw = 0 only leaves out the output,
// so measured sizes match what is drawn. It moves a pen (lineX, lineY) from the start of the text
// and returns the widest line and the height reached. The font must be owned by a shared_ptr,
// since shared_from_this is used.
TSpriteAlign TBitmapFont::__draw(const std::string& text, float x, float y, const TColor* color, int doDraw,
                                 TBitmapFontStyle& styleObj) {
    EnsureGlyphs(text);
    int savedR = 255, savedG = 255, savedB = 255;
    float savedAlpha = 1.0f;
    max2d::GetColor(savedR, savedG, savedB);
    savedAlpha = max2d::GetAlpha();
    TPixelUtils::Tint used =
        color ? TPixelUtils::Tint(*color) : TPixelUtils::Tint{savedR, savedG, savedB, 1.0f};
    // The colour's alpha multiplies the current one instead of replacing it: 0.5 drawn under 0.5
    // gives 0.25. Without a colour, the current colour and alpha are used as they are.
    used.a = (color ? color->a : 1.0f) * savedAlpha;
    styleObj.baseAlpha = savedAlpha;
    if (doDraw)
        ApplyColor(used);
    // Pushed when measuring too, because the PopColor at the end runs in both cases.
    styleObj.PushColor(&used);

    // The glyph offsets follow the current rotation and scale.
    float sx = 1, sy = 1;
    max2d::GetScale(sx, sy);
    const float rotation = max2d::GetRotation();
    const float rad = rotation * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Rotation times scale, applied to the glyph offsets only; the pen has its own rules further
    // down. At 90 degrees and scale 1 an offset of (3, 5) becomes (-5, 3).
    const float m00 = cs * sx, m01 = -sn * sy, m10 = sn * sx, m11 = cs * sy;
    // The remainder keeps its sign, so a quarter turn may arrive as -90 or as 270; the tests below
    // accept both.
    const int rot = static_cast<int>(std::lround(rotation)) % 360;

    TImage* targetImage = TargetImage().get();
    TPixmap* targetPixmap = TargetPixmap().get();
    Ptr font = shared_from_this();
    // lh is the tallest glyph so far and is not reset between lines, so a blank line after some
    // text still takes up that height.
    float lineX = 0, lineY = 0, lh = 0, width = 0;
    std::string_view all(text);
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t end = all.find_first_of("\r\n", start);
        std::string_view line =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!first)
            lineY += std::ceil(lh * (font->lineHeightModifier - 1.0f));
        first = false;
        lineX = 0;
        TStyledTextCursor cursor(line);
        for (auto t = cursor.Next(); t.kind != TStyledTextCursor::END; t = cursor.Next()) {
            if (t.kind == TStyledTextCursor::COMMAND) {
                Ptr before = font;
                ProcessCommand(t.name, t.value, styleObj, font);
                // Only the starting font was given its glyphs at the top. A font reached through
                // markup needs them before the next GetChar, or its characters would fall back to
                // the question mark.
                if (font != before)
                    font->EnsureGlyphs(text);
                if (doDraw)
                    ApplyColor(styleObj.GetColor());
                continue;
            }
            const uint32_t c = t.code;
            const TBitmapFontChar* glyph = font->GetChar(c);
            TSprite* sprite = font->GetCharSprite(c);
            // A code the font lacks shows as a question mark; if that is missing as well, the
            // character is skipped and takes no width.
            if (!glyph) {
                glyph = font->GetChar('?');
                sprite = font->GetCharSprite('?');
            }
            if (c == '\t') {
                // Moves to the next multiple of tabWidth, always forward: with a width of 15, a
                // pen at 20 goes to 30 and one already at 30 goes to 45.
                lineX = static_cast<float>(
                    (static_cast<int>(lineX / static_cast<float>(font->tabWidth)) + 1) * font->tabWidth);
                continue;
            }
            if (!glyph)
                continue;
            const float ox = glyph->area.x * m00 + glyph->area.y * m01;
            const float oy = glyph->area.x * m10 + glyph->area.y * m11;
            // Spaces and control codes do not count towards the height, so a text of spaces alone
            // measures 0 high.
            if (c > 32)
                lh = std::max(lh, glyph->area.h);
            // hasPixels is tested beside img because the picture may have been released once the
            // sprite's atlas holds it.
            if (doDraw && sprite && (glyph->img || glyph->hasPixels)) {
                // The casts drop the fraction so that glyphs land on whole pixels. The pen itself
                // keeps its fraction, so rounding does not add up along the line.
                const float gx = static_cast<float>(static_cast<int>(x + lineX + ox));
                const float gy = static_cast<float>(static_cast<int>(y + lineY + oy - font->displaceY));
                if (targetImage || targetPixmap) {
                    // An image or pixmap target is passed the tint directly, while drawing to the
                    // screen relies on the colour ApplyColor has set.
                    TPixelUtils::Tint current = styleObj.GetColor();
                    sprite->DrawOnImage(targetImage, targetPixmap, static_cast<int>(gx), static_cast<int>(gy),
                                        -1, nullptr, &current);
                } else {
                    sprite->Draw(gx, gy);
                }
            }
            // At quarter turns the pen runs along y, and at a half turn it runs backwards along x.
            // Any other angle advances as if unrotated. Since the returned width is the largest
            // lineX, a quarter-turned text without tabs reports 0 wide and its length shows up in
            // the height.
            if (rot == -90 || rot == 270) {
                lineY -= std::min(lh, glyph->charWidth);
            } else if (rot == 90 || rot == -270) {
                lineY += std::min(lh, glyph->charWidth);
            } else if (rot == 180 || rot == -180) {
                lineX -= glyph->charWidth * sx;
            } else if (c == ' ') {
                lineX += glyph->charWidth * sx * font->spaceWidthModifier;
            } else {
                lineX += glyph->charWidth * sx;
            }
        }
        width = std::max(width, lineX);
        lineY += lh;
        if (end == std::string_view::npos)
            break;
        lineY += std::ceil(lh * (font->lineHeightModifier - 1.0f));
        start = end + 1;
    }
    if (doDraw) {
        max2d::SetColor(savedR, savedG, savedB);
        max2d::SetAlpha(savedAlpha);
    }
    styleObj.PopColor();
    return {width, lineY};
}

// Draws the effect copies first and the real text over them. The returned size is that of the text
// alone, without the offsets of the copies.
TSpriteAlign TBitmapFont::__drawStyled(const std::string& text, float x, float y, const TColor* color,
                                       int style, int doDraw, float special, TBitmapFontStyle& styleObj) {
    // -1 is the default of drawStyled and stands for full strength.
    if (special == -1.0f)
        special = 1.0f;
    if (drawAtFixedPoints) {
        x = static_cast<float>(static_cast<int>(x));
        y = static_cast<float>(static_cast<int>(y));
    }
    if (doDraw && style != STYLE_NONE) {
        int r, g, b;
        max2d::GetColor(r, g, b);
        const float a = max2d::GetAlpha();
        // Colour tags are ignored in the copies, or a red word would cast a red shadow. Bold and
        // italic tags still count, so the copies keep the shape of the text.
        ++styleObj.ignoreColorTag;
        const TColor white(255, 255, 255, 1.0f), black(0, 0, 0, 1.0f);
        if (style == STYLE_EMBOSS) {
            // __draw multiplies by the current alpha, so the strength is set there and not in the
            // colour: a caller's alpha of 0.8 with special 1 gives a copy at 0.4.
            max2d::SetAlpha(a * special * 0.5f);
            __draw(text, x, y + 1, &white, doDraw, styleObj);
        } else if (style == STYLE_SHADOW) {
            max2d::SetAlpha(a * special * 0.5f);
            __draw(text, x + 1, y + 1, &black, doDraw, styleObj);
        } else if (style == STYLE_GLOW) {
            // Four faint copies two pixels out make the soft rim, and two stronger ones a pixel
            // away on the diagonal darken its inside. Each __draw puts the colour and alpha back,
            // so one SetAlpha serves all the copies that follow it.
            max2d::SetAlpha(a * special * 0.25f);
            __draw(text, x - 2, y, &black, doDraw, styleObj);
            __draw(text, x + 2, y, &black, doDraw, styleObj);
            __draw(text, x, y - 2, &black, doDraw, styleObj);
            __draw(text, x, y + 2, &black, doDraw, styleObj);
            max2d::SetAlpha(a * special * 0.5f);
            __draw(text, x + 1, y + 1, &black, doDraw, styleObj);
            __draw(text, x - 1, y - 1, &black, doDraw, styleObj);
        }
        --styleObj.ignoreColorTag;
        // Must come before the final __draw, which takes the current alpha as its base and,
        // without a colour argument, the current colour too.
        max2d::SetColor(r, g, b);
        max2d::SetAlpha(a);
    }
    return __draw(text, x, y, color, doDraw, styleObj);
}

TSpriteAlign TBitmapFont::draw(const std::string& text, float x, float y, const TColor* color, int doDraw) {
    StyleLease lease;
    PushBase(lease.Get(), FName, FSize, FStyle, color);
    return __draw(text, x, y, color, doDraw, lease.Get());
}

TSpriteAlign TBitmapFont::drawStyled(const std::string& text, float x, float y, const TColor* color,
                                     int style, int doDraw, float special) {
    StyleLease lease;
    PushBase(lease.Get(), FName, FSize, FStyle, color);
    return __drawStyled(text, x, y, color, style, doDraw, special, lease.Get());
}

// Measures under the current scale and rotation, which __draw reads even when it draws nothing.
// The same text is twice as wide at a horizontal scale of 2.
float TBitmapFont::GetWidth(const std::string& text) {
    return draw(text, 0, 0, nullptr, 0).x;
}

float TBitmapFont::GetHeight(const std::string& text) {
    return draw(text, 0, 0, nullptr, 0).y;
}

// The layout code measures through GetWidth, so lines are broken by the widths that drawing will
// produce. Each call breaks the text anew; drawBlock goes through _CachedLines instead.
std::vector<std::string> TBitmapFont::TextToMultiLine(const std::string& text, float w, float h,
                                                      float lineHeight, int wrapLastLine) {
    return TTextLayout::TextToMultiLine(
        text, w, h, lineHeight, wrapLastLine, [this](const std::string& s) { return GetWidth(s); },
        GetEllipsis());
}

// The result refers to storage inside the font and holds only until the next call, which may
// overwrite the slot, clear the cache or make it grow. Code that draws the lines must not call
// back into this method.
const std::vector<std::string>& TBitmapFont::_CachedLines(const std::string& text, float w, float h,
                                                          float lineHeight, int wrapLastLine) {
    // A width or height of 0 or less means no limit. The measuring comes last, so it is skipped
    // when a cheaper test already fails.
    if (text.find_first_of("\r\n") == std::string::npos && (h <= 0 || h >= lineHeight) &&
        (w <= 0 || GetWidth(text) <= w)) {
        // what the line breaking gives for it, without building it
        _oneLine.resize(1);
        _oneLine[0].assign(text);
        return _oneLine;
    }
    if (_blockCacheStale) {
        _blockCache.clear();
        _blockCacheNext = 0;
        _blockCacheStale = 0;
    }
    const size_t hash = std::hash<std::string_view>()(text);
    for (const BlockLayout& b : _blockCache) {
        // The cheap comparisons come first; the full text comparison at the end settles two texts
        // with the same hash. spaceWidthModifier is part of the key because it can be changed at
        // any time and alters the line widths.
        if (b.hash == hash && b.w == w && b.h == h && b.lineHeight == lineHeight &&
            b.wrapLastLine == wrapLastLine && b.spaceWidth == spaceWidthModifier && b.text == text)
            return b.lines;
    }
    if (_blockCache.size() < BLOCK_CACHE_SIZE)
        _blockCache.emplace_back();
    // While the cache fills, the index points at the slot just added. At 32 entries it wraps, so
    // the 33rd layout replaces the first: the oldest goes, however recently it was used.
    BlockLayout& slot = _blockCache[_blockCacheNext % _blockCache.size()];
    _blockCacheNext = (_blockCacheNext + 1) % BLOCK_CACHE_SIZE;
    slot.hash = hash;
    slot.text = text;
    slot.w = w;
    slot.h = h;
    slot.lineHeight = lineHeight;
    slot.spaceWidth = spaceWidthModifier;
    slot.wrapLastLine = wrapLastLine;
    slot.lines = TextToMultiLine(text, w, h, lineHeight, wrapLastLine);
    return slot.lines;
}

// Draws lines that are already broken, from top to bottom, so wrapLastLine has no effect here.
// Alignment values are fractions of the spare room: 0 is left or top, 0.5 the middle, 1 right or
// bottom.
TSpriteAlign TBitmapFont::drawLinesBlock(const std::vector<std::string>& lines, float x, float y, float w,
                                         float h, const TSpriteAlign* alignment, const TColor* color,
                                         int style, int doDraw, float special, int /*wrapLastLine*/,
                                         int capHeightForSingleLine, int fixedLineHeight) {
    float lh = static_cast<float>(GetMaxCharHeight(1));
    // A fixed line height overrides the cap height, which applies only to a single line and lets a
    // label be placed without room for descenders.
    if (fixedLineHeight > 0) {
        lh = static_cast<float>(fixedLineHeight);
    } else if (lines.size() == 1 && capHeightForSingleLine) {
        lh = static_cast<float>(GetMaxCharHeight(0));
    }
    float blockHeight = lh * static_cast<float>(lines.size());
    if (fixedLineHeight <= 0 && lines.size() > 1)
        blockHeight += lh * (lineHeightModifier - 1.0f);
    // Taken before the alignment moves y, so the returned height includes that shift: one line of
    // fixed height 20, centred in a height of 100, starts 40 down and returns 60.
    const float startY = y;
    if (alignment && alignment->y != 0 && h > 0)
        y += alignment->y * (h - blockHeight);
    const float top = y;
    StyleLease lease;
    PushBase(lease.Get(), FName, FSize, FStyle, color);
    float blockWidth = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Measured under its own deeper lease, so the tags in the line do not touch the style
        // object that is about to draw it.
        const float lineWidth = GetWidth(lines[i]);
        blockWidth = std::max(blockWidth, lineWidth);
        float lineX = x;
        if (alignment && alignment->x != 0 && w > 0)
            lineX = x + alignment->x * (w - lineWidth);
        TSpriteAlign drawn = __drawStyled(lines[i], lineX, y, color, style, doDraw, special, lease.Get());
        // A line that comes out taller than lh pushes the following ones down, unless the height
        // is fixed.
        y += fixedLineHeight > 0 ? static_cast<float>(fixedLineHeight) : std::max(lh, drawn.y);
        // No gap follows the last line: three lines of 20 with a modifier of 1.2 and no fixed
        // height take 3 * 20 + 2 * 4 = 68.
        if (i + 1 < lines.size())
            y += lh * (lineHeightModifier - 1.0f);
    }
    (void)top;
    return {blockWidth, y - startY};
}

TSpriteAlign TBitmapFont::drawBlock(const std::string& text, float x, float y, float w, float h,
                                    const TSpriteAlign* alignment, const TColor* color, int style, int doDraw,
                                    float special, int wrapLastLine, int capHeightForSingleLine,
                                    int fixedLineHeight) {
    return drawLinesBlock(_CachedLines(text, w, h, static_cast<float>(GetMaxCharHeight(1)), wrapLastLine), x,
                          y, w, h, alignment, color, style, doDraw, special, wrapLastLine,
                          capHeightForSingleLine, fixedLineHeight);
}

// Goes through the whole layout without drawing, sharing the cached line breaks, so measuring a
// block before drawing it with the same box does not break it twice.
float TBitmapFont::GetBlockWidth(const std::string& text, float w, float h) {
    return drawBlock(text, 0, 0, w, h, nullptr, nullptr, 0, 0, 1.0f, 1, 0, -1).x;
}

float TBitmapFont::GetBlockHeight(const std::string& text, float w, float h) {
    return drawBlock(text, 0, 0, w, h, nullptr, nullptr, 0, 0, 1.0f, 1, 0, -1).y;
}

// Gives width and height from one pass, where calling GetBlockWidth and GetBlockHeight would walk
// the lines twice.
TSpriteAlign TBitmapFont::GetBlockDimension(const std::string& text, float w, float h, int fixedLineHeight) {
    return drawBlock(text, 0, 0, w, h, nullptr, nullptr, 0, 0, 1.0f, 1, 0, fixedLineHeight);
}

TSpriteAlign TBitmapFont::drawWithBG(const std::string& text, int x, int y, float bgAlpha, int bgGrey,
                                     int style) {
    // The size is needed first, since the box has to be drawn before the text that lies on it.
    const TSpriteAlign size = draw(text, 0, 0, nullptr, 0);
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float a = max2d::GetAlpha();
    max2d::SetColor(bgGrey, bgGrey, bgGrey);
    // Set outright, not multiplied by the caller's alpha, so the box does not fade along with the
    // text.
    max2d::SetAlpha(bgAlpha);
    max2d::DrawRect(static_cast<float>(x), static_cast<float>(y), size.x, size.y);
    // The text is drawn without a colour of its own and so takes the current one; without this
    // step it would come out in the colour of the box.
    max2d::SetColor(r, g, b);
    max2d::SetAlpha(a);
    return drawStyled(text, static_cast<float>(x), static_cast<float>(y), nullptr, style, 1, -1.0f);
}

// Works byte by byte, and backslashes inside the text are copied as they are. For example, a|b
// followed by a backslash becomes a\|b.
std::string TBitmapFont::EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '|')
            out += '\\';
        out += c;
    }
    while (!out.empty() && out.back() == '\\') {
        // An escaped pipe ends in "|", so only a bare backslash gets here.
        out.pop_back();
    }
    return out;
}
