#pragma once
// An image: one or more frames of the same size, each kept as a pixmap and
// uploaded to a texture the first time it is drawn. Writing to a frame's
// pixmap through Lock() re-uploads it before its next draw. An image with
// `releasePixels` set lets go of a frame's pixmap once its texture holds the
// pixels, and reads them back when it is locked again. The handle is the
// point of the image that lands on the drawing position (in image pixels).
#include "platform/draw2d/TImageFrame.h"
#include "platform/draw2d/TPixmap.h"

#include <memory>
#include <string>
#include <vector>

class TImage {
public:
    static constexpr int MASKEDIMAGE = 1;
    static constexpr int FILTEREDIMAGE = 2;
    static constexpr int MIPMAPPEDIMAGE = 4;
    static constexpr int DYNAMICIMAGE = 8;

    TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    virtual ~TImage() = default;

    // frames cleared to transparent black; null for a bad size
    static std::shared_ptr<TImage> Create(int width, int height, int frameCount, int flags);
    // the mask colour is the drawing layer's at the time of the call; the
    // image keeps a copy of the pixels
    static std::shared_ptr<TImage> FromPixmap(const std::shared_ptr<TPixmap>& pixmap, int flags);
    // the same for a pixmap nobody else holds or changes (a picture just
    // loaded or made): the image keeps it instead of a copy
    static std::shared_ptr<TImage> FromOwnPixmap(const std::shared_ptr<TPixmap>& pixmap, int flags);
    // cells of cellWidth x cellHeight, left to right and top to bottom
    static std::shared_ptr<TImage> FromPixmapCells(const std::shared_ptr<TPixmap>& pixmap, int cellWidth,
                                                   int cellHeight, int firstCell, int cellCount, int flags);

    // the frame ready to draw (uploaded when needed); null for a bad index
    // or when no GL context is there to hold textures
    virtual TImageFrame* Frame(int index);
    int FrameCount() const { return static_cast<int>(pixmaps.size()); }

    // the frame's pixels; with write set, the texture follows before the
    // next draw. Null for a bad index.
    std::shared_ptr<TPixmap> Lock(int frame, bool read, bool write);
    void Unlock(int /*frame*/) {}
    // replaces a frame's pixels, masking them as the image's flags say
    bool SetPixmap(int frame, const std::shared_ptr<TPixmap>& pixmap);
    // writes `part` (of the frame's pixel format) at (x, y) of the frame,
    // clipped to it: into its pixmap while it has one, else into its texture,
    // that rectangle only
    bool WritePixels(int frame, int x, int y, const TPixmap& part);
    // lets a frame's texture and pixels go: it draws nothing until SetPixmap
    // gives it pixels again (a picture no screen shows for a while)
    void ReleaseFrame(int frame);
    // the pixel format of a frame, held or uploaded; 0 for a bad index
    int PixelFormat(int frame) const;

    void SetHandle(float x, float y) {
        handle_x = x;
        handle_y = y;
    }
    void MidHandle() { SetHandle(width * 0.5f, height * 0.5f); }

    int width = 0;
    int height = 0;
    int flags = 0;
    float handle_x = 0.0f;
    float handle_y = 0.0f;
    int mask_r = 0, mask_g = 0, mask_b = 0;
    bool releasePixels = false;
    std::vector<std::shared_ptr<TPixmap>> pixmaps;
    std::vector<std::shared_ptr<TImageFrame>> frames;

protected:
    std::vector<char> dirty;
};
