#pragma once
// The drawing layer's process-wide state behind the functions of Max2D.h:
// the drawing state, the batch, the window's graphics object and textures
// whose deletion waits for a current GL context. Internal to draw2d.
#include "platform/draw2d/TImageFont.h"
#include "platform/draw2d/TImageFrame.h"
#include "platform/draw2d/TMax2DGraphics.h"
#include "platform/draw2d/TQuadBatch.h"

#include <memory>
#include <string>
#include <vector>

class TDrawContext {
public:
    static TDrawContext& Get();

    // a GL context is current on an open window
    bool ContextReady() const;
    // the layout is shown at exactly half its size (pictures drawn at their
    // size are drawn from their half-size copies)
    bool DrawsAtHalf() const;
    TQuadBatch& Batch() { return batch; }
    // submits queued drawing that uses the texture, then frees it; without a
    // current context the name waits for the next one
    void DeleteTexture(unsigned name);
    void DeletePendingTextures();

    // the current state, turned into batch keys and vertex colours
    TBatchKey MakeKey(unsigned texture, int prim = TBatchKey::PRIM_TRIANGLES) const;
    uint32_t VertexColor() const { return packedColor; }
    // the colour for a key: premultiplied frames take it premultiplied
    uint32_t VertexColor(const TBatchKey& key) const {
        return key.premultiplied ? packedPremultiplied : packedColor;
    }
    void UpdatePackedColor();
    void UpdateTransform();
    void UpdateScissor();
    void ApplyProjection();
    unsigned WhiteTexture();
    // four corners (local, before transform) into four batch vertices
    // texelsW/H: the source size in texels; 0 where sampling cannot matter,
    // negative where the source does not start on a texel corner; frame and
    // texelX/Y (the source's first texel) let a half-size draw use the
    // frame's half level
    void EmitQuad(unsigned texture, float x, float y, float x0, float y0, float x1, float y1, float u0,
                  float v0, float u1, float v1, float texelsW = 0, float texelsH = 0,
                  TImageFrame* frame = nullptr, float texelX = 0, float texelY = 0);
    // the key for a draw that may use the frame's half level: such a draw
    // joins queued drawing that filters the same texture instead of
    // splitting the batch, as both give the same pixels
    void ChooseHalf(TBatchKey& key, TImageFrame* frame);

    std::shared_ptr<TMax2DGraphics> graphics;
    std::string lastError;

    int colorR = 255, colorG = 255, colorB = 255;
    float alpha = 1.0f;
    int clsR = 0, clsG = 0, clsB = 0;
    int blend = 3;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    float originX = 0.0f, originY = 0.0f;
    float handleX = 0.0f, handleY = 0.0f;
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    float virtualW = 0, virtualH = 0;
    int maskR = 0, maskG = 0, maskB = 0;
    float lineWidth = 1.0f;
    int defaultFlags = 3;
    std::shared_ptr<TImageFont> font;
    std::shared_ptr<TImageFont> builtinFont;

    // derived state
    float ix = 1, iy = 0, jx = 0, jy = 1; // scale and rotation as a matrix
    uint32_t packedColor = 0xffffffffu;
    uint32_t packedPremultiplied = 0xffffffffu;
    bool scissorOn = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;

    int lastFrameDrawCalls = 0;

private:
    TDrawContext() = default;
    TQuadBatch batch;
    std::vector<unsigned> pendingDeletes;
    unsigned whiteTexture = 0;
};
