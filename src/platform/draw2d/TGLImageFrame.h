#pragma once
// An image frame held in an OpenGL texture. Texture coordinates are source
// pixel x times `uscale` and source pixel y times `vscale`; row 0 of the
// texture is the top row of the picture. Derived frames (render targets) may
// set `name`, `uscale` and `vscale` themselves; the texture in `name` is
// released with the frame, safely even while queued drawing still uses it.
#include "platform/draw2d/TImageFrame.h"
#include "platform/draw2d/TPixmap.h"

#include <memory>

class TGLImageFrame : public TImageFrame {
public:
    TGLImageFrame() = default;
    TGLImageFrame(const TGLImageFrame&) = delete;
    TGLImageFrame& operator=(const TGLImageFrame&) = delete;
    ~TGLImageFrame() override;

    // null when no GL context is current or the upload fails
    static std::shared_ptr<TGLImageFrame> CreateFromPixmap(const TPixmap& pixmap, int flags);
    // replace the texture's pixels (same size) after the pixmap was written
    bool Update(const TPixmap& pixmap);
    // replace the pixels of one rectangle at (x, y) (clipped to the texture),
    // from a pixmap of the format the texture was made from
    bool UpdateRect(const TPixmap& part, int x, int y);
    // the texture's pixels as a pixmap of the format it was made from; null
    // without a context
    std::shared_ptr<TPixmap> ReadPixels() const;
    // whether PrepareHalfLevel can make a half-size copy of this picture
    bool HalfPossible() const;
    // the half-size copy made now, from these pixels (the texture's own)
    bool PrepareHalfLevelFrom(const TPixmap& pixels);

    unsigned TextureName() const override { return name; }
    float UScale() const override { return uscale; }
    float VScale() const override { return vscale; }
    bool Unfiltered() const override { return unfiltered; }
    bool PrepareHalfLevel() override;
    unsigned HalfTextureName() const override { return halfName; }
    bool DropFullTexture() override;
    bool Premultiplied() const override { return premultiplied; }

    unsigned name = 0;
    float uscale = 1.0f;
    float vscale = 1.0f;
    int width = 0;
    int height = 0;
    int flags = 0;
    // set by render targets: what the drawing layer blends into a texture
    // holds premultiplied colours (pixmap uploads are straight)
    bool premultiplied = false;

protected:
    // set for textures this class made without filtering
    bool unfiltered = false;
    // the half-size copy, made on demand and kept up to date with the pixels
    unsigned halfName = 0;

private:
    // the pixels come only through CreateFromPixmap and Update, so a half
    // level can follow them; a derived frame may draw into its texture behind
    // the class's back
    bool fromPixmap = false;
    // the pixmap format of the upload
    int _format = 0;
    // the pixels while their owner still holds them, so a half-size copy
    // needs no read-back
    std::weak_ptr<const TPixmap> _pixels;
    friend class TImage;
    // frees `name` (deferred until drawing queued with it has been submitted)
    void ReleaseTexture();
    // fills the half-size copy from the picture's pixels (read back when
    // `pixels` is null)
    bool MakeHalfTexture(const TPixmap* pixels);
    // draws the picture into the half-size copy (only the rectangle of the
    // copy given, when rw and rh are positive); false when the GL cannot draw
    // into a texture of its format
    bool DrawHalf(int hw, int hh, int rx = 0, int ry = 0, int rw = 0, int rh = 0);
};
