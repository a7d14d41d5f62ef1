#pragma once

#include <memory>
#include <string>
#include <vector>

class TImage;
class TSprite;

// One picture holding many sprites. Sprites keep their pack (and so its
// picture) alive; the pack refers to its sprites without owning them, so the
// two never keep each other alive.
class TSpritePack : public std::enable_shared_from_this<TSpritePack> {
public:
    using Ptr = std::shared_ptr<TSpritePack>;

    std::shared_ptr<TImage> image;
    std::string name;
    std::vector<std::weak_ptr<TSprite>> sprites;

    static Ptr Create(const std::shared_ptr<TImage>& image, const std::string& name);
    TSpritePack& Init(const std::shared_ptr<TImage>& image, const std::string& name);
    // The first sprite of that name (ignoring case), else the first sprite.
    std::shared_ptr<TSprite> GetSprite(const std::string& name) const;
    std::shared_ptr<TSprite> GetSpriteByPosition(int index) const;
    std::shared_ptr<TSprite> GetSpriteByID(int id) const;
    int HasSprite(const std::shared_ptr<TSprite>& sprite) const;
    int AddSprite(const std::shared_ptr<TSprite>& sprite);
    void Render(int x, int y) const;

private:
    std::vector<std::shared_ptr<TSprite>> _Alive() const;
};
