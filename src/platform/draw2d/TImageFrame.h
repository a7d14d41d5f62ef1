#pragma once
// One drawable frame of an image as the drawing layer sees it: a texture and
// the factors that turn source pixels into texture coordinates.
class TImageFrame {
public:
    virtual ~TImageFrame() = default;
    virtual unsigned TextureName() const = 0;
    virtual float UScale() const = 0;
    virtual float VScale() const = 0;
    // true when the texture is known to sample nearest texels anyway, so the
    // drawing layer may sample it either way
    virtual bool Unfiltered() const { return false; }
    // makes sure the texture's level 1 holds the picture at half size,
    // filtered from level 0 exactly as linear sampling does at two texels a
    // pixel; false when the frame has no such level
    virtual bool PrepareHalfLevel() { return false; }
    // true when the texels' colours are already multiplied by their alpha,
    // as they are in a texture that was drawn into with alpha blending; such
    // a frame is composited with premultiplied blending so its alpha is not
    // applied a second time
    virtual bool Premultiplied() const { return false; }
};
