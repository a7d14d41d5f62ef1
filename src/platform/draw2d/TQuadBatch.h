#pragma once
// Collects finished vertices of many draw calls and submits them to OpenGL in
// as few draw calls as possible. Only what the GPU needs to switch forms the
// key: texture, blend mode, scissor rectangle, primitive kind and line width.
// Everything else (colour, alpha, transform) is already baked into the
// vertices. The arrays are allocated once; appending never allocates.
#include <cstdint>
#include <vector>

struct TBatchVertex {
    float x, y;
    float u, v;
    uint32_t rgba; // bytes R, G, B, A in memory
};

struct TBatchKey {
    static constexpr int PRIM_TRIANGLES = 0;
    static constexpr int PRIM_LINES = 1;

    unsigned texture = 0;
    int blend = 3;
    int prim = PRIM_TRIANGLES;
    bool scissor = false;
    // texels land 1:1 on pixel centres: nearest sampling gives exactly what
    // filtering would, at a fraction of the cost
    bool nearest = false;
    // two texels a pixel each way, from an even texel onto a pixel corner:
    // the texture's half-size copy (made by linear filtering) sampled
    // nearest gives what linear sampling of the texture would
    bool half = false;
    // that copy, bound instead of `texture` while `half` is set; it follows
    // from `texture`, so keys do not compare it
    unsigned halfTexture = 0;
    // the texture holds premultiplied colours; the vertex colour is
    // premultiplied too and the blend takes the colour as it comes
    bool premultiplied = false;
    int sx = 0, sy = 0, sw = 0, sh = 0; // window pixels, GL's bottom-left origin
    float lineWidth = 1.0f;

    bool operator==(const TBatchKey& o) const {
        return texture == o.texture && blend == o.blend && prim == o.prim && scissor == o.scissor &&
               nearest == o.nearest && half == o.half && premultiplied == o.premultiplied &&
               (!scissor || (sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh)) &&
               (prim != PRIM_LINES || lineWidth == o.lineWidth);
    }
};

class TQuadBatch {
public:
    static constexpr int MAX_VERTICES = 16384; // indices stay 16-bit
    static constexpr int MAX_INDICES = MAX_VERTICES / 4 * 6;

    TQuadBatch();

    // room for a primitive under the key: the batch is flushed first when the
    // key differs or the arrays are full. Returns the vertices to fill.
    TBatchVertex* AddQuad(const TBatchKey& key);
    // a convex polygon as a fan of triangles around its first corner; each
    // corner is one vertex, shared by the triangles that meet there
    TBatchVertex* AddFan(const TBatchKey& key, int corners);
    TBatchVertex* AddLine(const TBatchKey& key);

    // draws what is queued; afterwards the GL samples every texture with
    // its own filtering again
    void Flush();
    // drops what is queued without drawing it (its window is gone)
    void Discard() {
        vertexCount = 0;
        indexCount = 0;
    }
    bool Empty() const { return vertexCount == 0; }
    bool UsesTexture(unsigned name) const {
        return vertexCount > 0 && (key.texture == name || (key.half && key.halfTexture == name));
    }
    // the sampling of what is queued, for draws that look the same either way
    bool QueuedNearest() const { return vertexCount > 0 && key.nearest; }
    // something is queued under exactly this key
    bool Queued(const TBatchKey& k) const { return vertexCount > 0 && k == key; }

    // GL state may have been changed by someone else: bind everything again
    // at the next submit
    void ForgetGLState() { glValid = false; }

    int DrawCalls() const { return drawCalls; }
    void ResetDrawCalls() { drawCalls = 0; }

private:
    void Prepare(const TBatchKey& k, int vertices, int indices);
    // draws what is queued, leaving the nearest sampler bound when the next
    // batch takes it too
    void Submit(bool nextNearest);
    void ApplyState();

    std::vector<TBatchVertex> vertices;
    std::vector<uint16_t> indices;
    int vertexCount = 0;
    int indexCount = 0;
    TBatchKey key;
    // what GL has bound now
    TBatchKey bound;
    bool glValid = false;
    unsigned nearestSampler = 0;
    bool samplerBound = false;
    int drawCalls = 0;
};
