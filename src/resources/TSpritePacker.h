#pragma once

#include <memory>
#include <string>

// One node of the binary space-partition tree that places rectangles into an
// atlas. A leaf is either free or holds exactly one placed rectangle; a split
// node owns two children covering its area without overlap.
class TSpritePacker {
public:
    std::unique_ptr<TSpritePacker> childNode1;
    std::unique_ptr<TSpritePacker> childNode2;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int occupied = 0;

    void setRect(int x, int y, int w, int h);
    // The leaf that now holds a w x h rectangle, or null when it does not fit.
    // The returned node is owned by the tree.
    TSpritePacker* pack(int w, int h);
    void splitArea(int w, int h);
    std::string toString() const;
};
