#pragma once

#include <map>
#include <memory>
#include <string>

#include "resources/TSpritePacker.h"

// A placed rectangle of the atlas: its corner in the atlas and the size that
// was asked for.
struct TAtlasElement {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A growing area of named, non-overlapping placements. It starts small and
// doubles its smaller side whenever an element does not fit, re-placing every
// element in name order. Growth stops at `maxSize` per side (the largest
// texture the graphics can hold); an element that still does not fit is not
// placed and AddElement reports it.
class TSpriteAtlas {
public:
    static constexpr int DEFAULT_MAX_SIZE = 8192;

    std::map<std::string, TAtlasElement> elements;
    int w = 0;
    int h = 0;
    int maxSize = DEFAULT_MAX_SIZE;
    std::unique_ptr<TSpritePacker> packer;

    static std::shared_ptr<TSpriteAtlas> Create(int w, int h, int maxSize = DEFAULT_MAX_SIZE);

    // 1 when the element was placed, 0 when it cannot fit even at the largest
    // size (then nothing is entered under `name`).
    int AddElement(const std::string& name, int w, int h);
    // 1 when every element could be placed again.
    int Repack();
    // 1 when the size changed.
    int IncreaseSize(int w, int h);
    // Smallest power of two greater than n (1 for n < 1).
    static int nextPow2(int n);

    const TAtlasElement* GetElement(const std::string& name) const;
    // Debug view: the atlas area at (x, y) and every element, shrunk by one
    // pixel, at its atlas position.
    void Draw(float x, float y) const;

private:
    int _Place(const std::string& name, int w, int h);
    int _repacking = 0;
};
