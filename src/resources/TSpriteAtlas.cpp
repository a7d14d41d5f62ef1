#include "resources/TSpriteAtlas.h"

#include <climits>

#include "platform/draw2d/Max2D.h"

std::shared_ptr<TSpriteAtlas> TSpriteAtlas::Create(int w, int h, int maxSize) {
    auto atlas = std::make_shared<TSpriteAtlas>();
    atlas->maxSize = maxSize > 0 ? maxSize : DEFAULT_MAX_SIZE;
    atlas->w = w < 1 ? 1 : (w > atlas->maxSize ? atlas->maxSize : w);
    atlas->h = h < 1 ? 1 : (h > atlas->maxSize ? atlas->maxSize : h);
    atlas->packer = std::make_unique<TSpritePacker>();
    atlas->packer->setRect(0, 0, atlas->w, atlas->h);
    return atlas;
}

int TSpriteAtlas::nextPow2(int n) {
    if (n < 1)
        return 1;
    if (n >= (1 << 30))
        return 1 << 30;
    int p = 1;
    while (p <= n)
        p <<= 1;
    return p;
}

int TSpriteAtlas::IncreaseSize(int nw, int nh) {
    const int oldW = w, oldH = h;
    if (nw != 0 || nh != 0) {
        if (nw > 0)
            w = nw < maxSize ? nw : maxSize;
        if (nh > 0)
            h = nh < maxSize ? nh : maxSize;
    } else {
        // The smaller side grows (the width on a tie); a side already at the
        // limit leaves the other one to grow.
        bool growWidth = w <= h;
        if (growWidth && w >= maxSize)
            growWidth = false;
        if (!growWidth && h >= maxSize)
            growWidth = w < maxSize;
        if (growWidth) {
            int n = nextPow2(w);
            w = n < maxSize ? n : maxSize;
        } else if (h < maxSize) {
            int n = nextPow2(h);
            h = n < maxSize ? n : maxSize;
        }
    }
    if (!packer)
        packer = std::make_unique<TSpritePacker>();
    packer->childNode1.reset();
    packer->childNode2.reset();
    packer->occupied = 0;
    packer->setRect(0, 0, w, h);
    return (w != oldW || h != oldH) ? 1 : 0;
}

int TSpriteAtlas::_Place(const std::string& name, int ew, int eh) {
    if (!packer) {
        packer = std::make_unique<TSpritePacker>();
        packer->setRect(0, 0, w, h);
    }
    if (ew < 0 || eh < 0 || ew > maxSize || eh > maxSize)
        return 0;
    for (;;) {
        if (TSpritePacker* node = packer->pack(ew, eh)) {
            elements[name] = TAtlasElement{node->x, node->y, ew, eh};
            return 1;
        }
        // Growing empties the tree, so everything placed so far is placed
        // again; a nested repack inside a repack would lose its own progress,
        // so only the outermost call repacks.
        if (!IncreaseSize(0, 0))
            return 0;
        if (_repacking)
            return -1;
        Repack();
    }
}

int TSpriteAtlas::AddElement(const std::string& name, int ew, int eh) {
    int r = _Place(name, ew, eh);
    if (r == 1)
        return 1;
    if (r == 0)
        elements.erase(name);
    return 0;
}

int TSpriteAtlas::Repack() {
    // Each attempt starts from an empty tree of the current size; when some
    // element no longer fits, the atlas grows and the whole set is placed
    // again, in name order.
    std::map<std::string, TAtlasElement> old = elements;
    _repacking = 1;
    int allPlaced = 1;
    for (;;) {
        elements.clear();
        packer = std::make_unique<TSpritePacker>();
        packer->setRect(0, 0, w, h);
        bool restart = false;
        allPlaced = 1;
        for (const auto& [name, el] : old) {
            int r = _Place(name, el.w, el.h);
            if (r == -1) {
                restart = true;
                break;
            }
            if (r == 0)
                allPlaced = 0;
        }
        if (!restart)
            break;
    }
    _repacking = 0;
    return allPlaced;
}

const TAtlasElement* TSpriteAtlas::GetElement(const std::string& name) const {
    auto it = elements.find(name);
    return it == elements.end() ? nullptr : &it->second;
}

void TSpriteAtlas::Draw(float x, float y) const {
    int r, g, b;
    max2d::GetColor(r, g, b);
    max2d::SetColor(255, 100, 100);
    max2d::DrawRect(x, y, static_cast<float>(w), static_cast<float>(h));
    max2d::SetColor(50, 100, 200);
    for (const auto& [name, e] : elements) {
        max2d::DrawRect(static_cast<float>(e.x + 1), static_cast<float>(e.y + 1), static_cast<float>(e.w - 2),
                        static_cast<float>(e.h - 2));
    }
    max2d::SetColor(r, g, b);
}
