#pragma once
// The scene's pictures as sprites of one sprite pack, whose picture is put
// together at start-up by the game's atlas packer. Each picture is surrounded
// by copies of its edge pixels, so filtered drawing at its border samples
// what a texture of its own (clamped to its edge) would give.
#include "resources/TSprite.h"

#include <memory>
#include <string>
#include <vector>

struct ScenePicture {
    TSprite::Ptr sprite;
    bool opaque = false;
    // the picture without its empty corners: eight corners in picture
    // pixels, enough margin kept that filtering still sees every texel
    float outline[16] = {};
};

class ScenePack {
public:
    // a picture to pack; returns its index
    int Add(const std::string& name, const std::shared_ptr<TPixmap>& pixmap);
    // packs everything and makes the pack's picture; false when it does not fit
    bool Build(std::string& error);

    const ScenePicture& Picture(int index) const { return pictures[static_cast<size_t>(index)]; }

private:
    std::vector<std::string> names;
    std::vector<std::shared_ptr<TPixmap>> pixels;
    std::vector<ScenePicture> pictures;
    TSpritePack::Ptr pack;
};
