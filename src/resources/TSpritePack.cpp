/*
 * Tracks the sprites of one picture through weak pointers and finds them by name, position or id.
 * The Get lookups work on the sprites still alive and fall back to the first of them, giving null
 * only when none is left. AddSprite links both sides: the sprite gets the pack as its parent, the
 * pack a weak entry.
 */
#include "resources/TSpritePack.h"

#include "platform/draw2d/Max2D.h"
#include "resources/ResourceText.h"
#include "resources/TSprite.h"

TSpritePack::Ptr TSpritePack::Create(const std::shared_ptr<TImage>& img, const std::string& n) {
    auto p = std::make_shared<TSpritePack>();
    p->Init(img, n);
    return p;
}

TSpritePack& TSpritePack::Init(const std::shared_ptr<TImage>& img, const std::string& n) {
    image = img;
    name = n;
    return *this;
}

// Keeps the order in which sprites were added. The returned pointers hold the sprites alive while
// a caller searches them; expired entries are skipped but stay in the list.
std::vector<std::shared_ptr<TSprite>> TSpritePack::_Alive() const {
    std::vector<std::shared_ptr<TSprite>> out;
    for (const auto& w : sprites) {
        if (auto s = w.lock())
            out.push_back(s);
    }
    return out;
}

std::shared_ptr<TSprite> TSpritePack::GetSprite(const std::string& n) const {
    const std::string lower = ResText::Lower(n);
    auto alive = _Alive();
    for (const auto& s : alive) {
        if (ResText::Lower(s->name) == lower)
            return s;
    }
    return alive.empty() ? nullptr : alive.front();
}

// The index counts live sprites only: when the first of three has expired, index 0 gives the
// second.
std::shared_ptr<TSprite> TSpritePack::GetSpriteByPosition(int index) const {
    auto alive = _Alive();
    if (alive.empty())
        return nullptr;
    if (index >= 0 && index < static_cast<int>(alive.size()))
        return alive[static_cast<size_t>(index)];
    return alive.front();
}

std::shared_ptr<TSprite> TSpritePack::GetSpriteByID(int id) const {
    auto alive = _Alive();
    for (const auto& s : alive) {
        if (s->id == id)
            return s;
    }
    return alive.empty() ? nullptr : alive.front();
}

int TSpritePack::HasSprite(const std::shared_ptr<TSprite>& sprite) const {
    if (!sprite)
        return 0;
    const std::string lower = ResText::Lower(sprite->name);
    for (const auto& s : _Alive()) {
        if (ResText::Lower(s->name) == lower)
            return 1;
    }
    return 0;
}

int TSpritePack::AddSprite(const std::shared_ptr<TSprite>& sprite) {
    if (!sprite || HasSprite(sprite))
        return 1;
    // Needs a pack already owned by a shared pointer, as Create makes it; otherwise
    // shared_from_this throws.
    sprite->parent = shared_from_this();
    sprites.push_back(sprite);
    return 1;
}

void TSpritePack::Render(int x, int y) const {
    if (image)
        max2d::DrawImage(image.get(), static_cast<float>(x), static_cast<float>(y), 0);
}
