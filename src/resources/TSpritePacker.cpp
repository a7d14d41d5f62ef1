#include "resources/TSpritePacker.h"

void TSpritePacker::setRect(int nx, int ny, int nw, int nh) {
    x = nx;
    y = ny;
    w = nw;
    h = nh;
}

TSpritePacker* TSpritePacker::pack(int pw, int ph) {
    // Iterative descent through split nodes keeps deep trees (many small
    // glyphs) off the call stack; only the first child is ever split further
    // by this call, the second is tried when the first is full.
    if (pw < 0 || ph < 0)
        return nullptr;
    if (childNode1) {
        if (TSpritePacker* r = childNode1->pack(pw, ph))
            return r;
        return childNode2 ? childNode2->pack(pw, ph) : nullptr;
    }
    if (occupied || w < pw || h < ph)
        return nullptr;
    if (w == pw && h == ph) {
        occupied = 1;
        return this;
    }
    splitArea(pw, ph);
    return childNode1->pack(pw, ph);
}

void TSpritePacker::splitArea(int pw, int ph) {
    childNode1 = std::make_unique<TSpritePacker>();
    childNode2 = std::make_unique<TSpritePacker>();
    if (h - ph < w - pw) {
        // More room left to the right: cut vertically.
        childNode1->setRect(x, y, pw, h);
        childNode2->setRect(x + pw, y, w - pw, h);
    } else {
        childNode1->setRect(x, y, w, ph);
        childNode2->setRect(x, y + ph, w, h - ph);
    }
}

std::string TSpritePacker::toString() const {
    return "rect : " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h);
}
