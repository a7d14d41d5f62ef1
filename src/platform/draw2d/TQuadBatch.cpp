#include "platform/draw2d/TQuadBatch.h"

#include <GL/glew.h>

TQuadBatch::TQuadBatch() : vertices(MAX_VERTICES), indices(MAX_INDICES) {}

namespace {
// Keys that differ at most in a sampling shortcut. A shortcut only ever
// stands for pixels the texture's own filtering gives too.
bool SameButSampling(TBatchKey a, TBatchKey b) {
    a.nearest = b.nearest = false;
    a.half = b.half = false;
    return a == b;
}
} // namespace

void TQuadBatch::Prepare(const TBatchKey& k, int nv, int ni) {
    TBatchKey next = k;
    if (vertexCount > 0 && !(k == key) && SameButSampling(k, key)) {
        // Rather than split the batch where one draw may take a shortcut and
        // its neighbour may not, draw all of it with plain filtering: every
        // queued draw looks the same either way.
        next.nearest = next.half = false;
        key.nearest = key.half = false;
    }
    if (vertexCount > 0 && (!(next == key) || vertexCount + nv > MAX_VERTICES || indexCount + ni > MAX_INDICES))
        Submit(next.nearest);
    key = next;
}

TBatchVertex* TQuadBatch::AddQuad(const TBatchKey& k) {
    Prepare(k, 4, 6);
    auto base = static_cast<uint16_t>(vertexCount);
    uint16_t* ix = &indices[static_cast<size_t>(indexCount)];
    ix[0] = base;
    ix[1] = static_cast<uint16_t>(base + 1);
    ix[2] = static_cast<uint16_t>(base + 2);
    ix[3] = base;
    ix[4] = static_cast<uint16_t>(base + 2);
    ix[5] = static_cast<uint16_t>(base + 3);
    indexCount += 6;
    TBatchVertex* v = &vertices[static_cast<size_t>(vertexCount)];
    vertexCount += 4;
    return v;
}

TBatchVertex* TQuadBatch::AddFan(const TBatchKey& k, int corners) {
    const int ni = (corners - 2) * 3;
    if (corners < 3 || corners > MAX_VERTICES || ni > MAX_INDICES)
        return nullptr;
    Prepare(k, corners, ni);
    auto base = static_cast<uint16_t>(vertexCount);
    uint16_t* ix = &indices[static_cast<size_t>(indexCount)];
    for (int t = 0; t < corners - 2; ++t) {
        ix[3 * t] = base;
        ix[3 * t + 1] = static_cast<uint16_t>(base + t + 1);
        ix[3 * t + 2] = static_cast<uint16_t>(base + t + 2);
    }
    indexCount += ni;
    TBatchVertex* v = &vertices[static_cast<size_t>(vertexCount)];
    vertexCount += corners;
    return v;
}

TBatchVertex* TQuadBatch::AddLine(const TBatchKey& k) {
    Prepare(k, 2, 2);
    indices[static_cast<size_t>(indexCount)] = static_cast<uint16_t>(vertexCount);
    indices[static_cast<size_t>(indexCount + 1)] = static_cast<uint16_t>(vertexCount + 1);
    indexCount += 2;
    TBatchVertex* v = &vertices[static_cast<size_t>(vertexCount)];
    vertexCount += 2;
    return v;
}

void TQuadBatch::ApplyState() {
    if (!glValid) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        if (glActiveTexture) {
            glActiveTexture(GL_TEXTURE0);
            glClientActiveTexture(GL_TEXTURE0);
        }
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (glBindBuffer) {
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(TBatchVertex), &vertices[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TBatchVertex), &vertices[0].u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TBatchVertex), &vertices[0].rgba);
    }
    const unsigned texture = key.half && key.halfTexture ? key.halfTexture : key.texture;
    if (!glValid || bound.texture != texture)
        glBindTexture(GL_TEXTURE_2D, texture);
    if (!glValid || bound.blend != key.blend || bound.premultiplied != key.premultiplied) {
        glDisable(GL_ALPHA_TEST);
        switch (key.blend) {
        case 1: // mask: hard edges, no blending
            glDisable(GL_BLEND);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GEQUAL, 0.5f);
            break;
        case 2:
            glDisable(GL_BLEND);
            break;
        case 4:
            glEnable(GL_BLEND);
            // premultiplied colours carry their alpha already
            glBlendFunc(key.premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE);
            break;
        case 5:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:
            glEnable(GL_BLEND);
            // "over" for premultiplied colours, in colour and alpha alike
            if (key.premultiplied) {
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            }
            // the target's alpha is composed as "over" too, so a texture
            // drawn into ends up holding premultiplied colours with their
            // coverage as alpha: exactly what a premultiplied frame needs
            if (glBlendFuncSeparate)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
    }
    if (!glValid || bound.scissor != key.scissor ||
        (key.scissor &&
         (bound.sx != key.sx || bound.sy != key.sy || bound.sw != key.sw || bound.sh != key.sh))) {
        if (key.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(key.sx, key.sy, key.sw, key.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    if (key.nearest && !nearestSampler && glGenSamplers) {
        glGenSamplers(1, &nearestSampler);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // the half-size copy samples nearest by itself: no level of detail to
    // work out for every pixel
    const bool sampler = key.nearest && nearestSampler;
    if (sampler != samplerBound) {
        glBindSampler(0, sampler ? nearestSampler : 0);
        samplerBound = sampler;
    }
    if (key.prim == TBatchKey::PRIM_LINES && (!glValid || bound.lineWidth != key.lineWidth))
        glLineWidth(key.lineWidth);
    bound = key;
    bound.texture = texture;
    glValid = true;
}

void TQuadBatch::Flush() {
    Submit(false);
    // other GL code sees the textures' own sampling again
    if (samplerBound) {
        glBindSampler(0, 0);
        samplerBound = false;
    }
}

void TQuadBatch::Submit(bool nextNearest) {
    if (vertexCount == 0)
        return;
    ApplyState();
    // the range spares the GL a pass over the indices to find which
    // vertices to fetch
    glDrawRangeElements(key.prim == TBatchKey::PRIM_LINES ? GL_LINES : GL_TRIANGLES, 0,
                        static_cast<GLuint>(vertexCount - 1), indexCount, GL_UNSIGNED_SHORT, indices.data());
    // the sampler stays bound for a next batch that samples nearest too
    if (samplerBound && !nextNearest) {
        glBindSampler(0, 0);
        samplerBound = false;
    }
    ++drawCalls;
    vertexCount = 0;
    indexCount = 0;
}
