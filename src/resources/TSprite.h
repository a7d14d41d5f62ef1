#pragma once

#include <memory>
#include <string>

#include "resources/TPixelUtils.h"
#include "resources/TResourceConfig.h"
#include "resources/TSpritePack.h"
#include "resources/TSpriteTypes.h"

// Only pointers to these two are used here, so a declaration is enough; code that reads their
// members has to include the full types.
class TImage;
class TPixmap;

// A named rectangle of a pack's picture, optionally cut into animation frames
// (left to right, then top to bottom) and optionally a nine-patch whose
// borders stay unscaled while its middle stretches. Every pixel window of a
// sprite is clipped to its pack's picture, so an area that sticks out is never
// read or written outside it.
class TSprite : public std::enable_shared_from_this<TSprite> {
public:
    using Ptr = std::shared_ptr<TSprite>;

    static constexpr int NINEPATCH_MARKER_WIDTH = 1;
    // One bit per side, so sides combine with a bitwise or: left and top make 1 + 4 = 5, and all
    // four make 15.
    static constexpr int BORDER_NONE = 0;
    static constexpr int BORDER_LEFT = 1;
    static constexpr int BORDER_RIGHT = 2;
    static constexpr int BORDER_TOP = 4;
    static constexpr int BORDER_BOTTOM = 8;
    static constexpr int BORDER_ALL = 15;

    // Counted in GetWidth and GetHeight only when includeOffset is set.
    TSpriteBorder offset;
    TSpriteBorder padding;
    // In pixels of the pack's picture. It is stored as given and may reach past the picture's
    // edge.
    TSpriteRect area;
    int id = 0;
    std::string name;
    // Size of a single frame. With a frame count and no explicit sizes, Init divides the area's
    // width by the count and rounds up.
    int frameW = 0;
    int frameH = 0;
    // 0 means the sprite is not cut into frames, and GetPixmap then returns the whole area for any
    // frame number.
    int frames = 0;
    // In degrees. GetWidth and GetHeight swap the sides of the area for 90 and -90; any other
    // value leaves them as they are.
    int rotated = 0;
    // Shared ownership keeps the pack, and the picture it holds, alive as long as the sprite
    // refers to it.
    std::shared_ptr<TSpritePack> parent;
    // Pixels of the whole area, kept by ReadNinePatchMarker after its first use so that the
    // markers of both sides are read from one pixmap.
    std::shared_ptr<TPixmap> _pix;
    int ninePatchEnabled = 0;
    // Size of the stretchable middle: the area less the two stretch borders and the marker pixel
    // on each side.
    float ninePatch_centerDimensionX = 0;
    float ninePatch_centerDimensionY = 0;
    // Taken from the top and left markers. These are the parts that keep their size, and their
    // sums give the smallest width and height.
    TSpriteBorder ninePatch_borderDimension;
    // Taken from the bottom and right markers.
    TSpriteBorder ninePatch_contentBorder;
    float ninePatch_borderDimensionScale = 1.0f;

    TSprite& Init(const std::shared_ptr<TSpritePack>& pack, const std::string& name, const TSpriteRect& area,
                  const TSpriteBorder* offset = nullptr, int frames = 0, float frameSizeX = 0,
                  float frameSizeY = 0, int id = 0);
    static Ptr InitFromImage(const std::shared_ptr<TImage>& image, const std::string& name, int frames = 0);
    static Ptr InitFromConfig(const TResourceConfig& config);
    // A sprite of the whole picture in `file`. A picture that cannot be read
    // is logged with the decoder's reason and replaced by a placeholder of
    // the size the file declares (32 x 32 when it declares none).
    static Ptr InitFromFile(const std::string& file, const std::string& name, int frames = 0);

    const std::string& GetName() const { return name; }
    void SetPadding(const TSpriteBorder& p) { padding = p; }
    int IsNinePatchEnabled() const { return ninePatchEnabled; }
    // Returns 1 when nine-patch drawing is on afterwards. Changing the area later does not update
    // the borders or the middle, so it has to be called again, with _pix cleared first.
    int EnableNinePatch();
    const TSpriteBorder& GetNinePatchBorderDimension() const { return ninePatch_borderDimension; }
    const TSpriteBorder& GetNinePatchContentBorder() const { return ninePatch_contentBorder; }
    // Pass 0 for the stretch borders and any other value for the content borders.
    TSpriteBorder ReadNinePatchMarker(int side);

    std::shared_ptr<TImage> GetImage(int frame = -1, int fullArea = 0);
    std::shared_ptr<TImage> GetFrameImage(int frame);
    std::shared_ptr<TPixmap> GetPixmap(int frame = -1);
    std::shared_ptr<TImage> GetImageCopy(int animated = 1);
    std::shared_ptr<TImage> GetColorizedImage(const TPixelUtils::Tint& color, int frame = -1, int mode = 0);
    void ClearImageData();
    void SetImageContent(TImage* image, const TPixelUtils::Tint& color);
    void Colorize(const TPixelUtils::Tint& color);
    void DrawOnImage(TImage* targetImage, TPixmap* targetPixmap, int x, int y, int frame = -1,
                     const TSpriteAlign* alignment = nullptr, const TPixelUtils::Tint* color = nullptr);
    int PixelIsOpaque(int x, int y);

    int GetMinWidth(int includeOffset = 1) const;
    // includeOffset is on by default, so pass 0 for the size without offsets.
    int GetWidth(int includeOffset = 1) const;
    int GetMinHeight(int includeOffset = 1) const;
    int GetHeight(int includeOffset = 1) const;
    // Measured from the corner of the area, not of the picture; a negative frame gives (0, 0).
    TSpriteAlign GetFramePos(int frame) const;

    void Draw(float x, float y, int frame = -1, const TSpriteAlign* alignment = nullptr, float scale = 1.0f,
              int wholeArea = 0);
    void DrawResized(const TSpriteRect& target, const TSpriteRect* source = nullptr, int frame = -1,
                     int wholeArea = 0, const TSpriteRect* clipRect = nullptr);
    void DrawArea(float x, float y, float w = -1, float h = -1, int frame = -1, int skipBorders = 0,
                  const TSpriteRect* clipRect = nullptr);
    void DrawClipped(const TSpriteRect& rect, float offsetX = 0, float offsetY = 0, int frame = -1);
    void TileDrawHorizontal(float x, float y, float w, float scale = 1.0f, int frame = -1);
    void TileDrawVertical(float x, float y, float h, float scale = 1.0f);
    void TileDraw(float x, float y, int w, int h, float scale = 1.0f);

    // The pack's picture, or null.
    TImage* PackImage() const;

private:
    // Frames per row of the area, never below 1.
    int _PerRow(bool roundUp) const;
    // The pack's pixels inside (x, y, w, h) of the area, clipped to the
    // picture; null when nothing is left.
    std::shared_ptr<TPixmap> _PackWindow(int x, int y, int w, int h, bool write) const;
    void _DrawSource(float x, float y, float w, float h, float sx, float sy, float sw, float sh, float hx,
                     float hy) const;
};

// A default that is left out is a null value, which holds no sprite.
std::shared_ptr<TSprite> GetSpriteFromRegistry(const std::string& name,
                                               const TRegistryValue& defaultObject = {});
std::shared_ptr<TSpritePack> GetSpritePackFromRegistry(const std::string& name,
                                                       const TRegistryValue& defaultObject = {});
std::vector<std::shared_ptr<TSprite>> GetSpriteGroupFromRegistry(const std::string& baseName,
                                                                 const TRegistryValue& defaultObject = {});
