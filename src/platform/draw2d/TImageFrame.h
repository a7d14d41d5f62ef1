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
    // makes sure a texture of half the size holds the picture filtered from
    // the full one exactly as linear sampling does at two texels a pixel;
    // false when the frame has no such copy
    virtual bool PrepareHalfLevel() { return false; }
    // that half-size texture (sampled nearest), 0 until prepared
    virtual unsigned HalfTextureName() const { return 0; }
    // Lets the full-size texture go and keeps the half-size copy, for a
    // picture only ever drawn at half size in this window; false when there
    // is no copy to keep. It is then drawn at half size only.
    virtual bool DropFullTexture() { return false; }
    // true when the texels' colours are already multiplied by their alpha,
    // as they are in a texture that was drawn into with alpha blending; such
    // a frame is composited with premultiplied blending so its alpha is not
    // applied a second time
    virtual bool Premultiplied() const { return false; }
};
