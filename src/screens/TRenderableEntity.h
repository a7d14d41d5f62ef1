#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/TRectangle.h"
#include "base/TVec2D.h"
#include "screens/TEntityBase.h"

// An entity with an area, a name, visibility and child entities drawn at
// offsets. The area's position is relative to the parent unless
// OPTION_IGNORE_PARENT_SCREENCOORDS is set; its size is clipped to the parent's
// right and bottom edge unless OPTION_IGNORE_PARENT_SCREENLIMIT is set.
//
// Entities are shared objects (create them with std::make_shared); a child
// keeps only a weak link to its parent so parent and child never keep each
// other alive.
class TRenderableEntity : public TEntityBase {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr int OPTION_IGNORE_PARENT_SCREENLIMIT = 1;
    static constexpr int OPTION_IGNORE_PARENT_SCREENCOORDS = 2;

    using Ptr = std::shared_ptr<TRenderableEntity>;
    using AlignRef = std::shared_ptr<TVec2D>;

    TRenderableEntity();
    ~TRenderableEntity() override;

    std::string GenerateGUID() const override;
    std::string ToString() const override { return name; }

    int hasEntityOption(int bits) const { return (_entityOptions & bits) != 0 ? 1 : 0; }
    void setEntityOption(int bits, int enable);

    // A null offset means (0, 0); an index outside 0..count-1 appends.
    void AddChild(const Ptr& child, const std::shared_ptr<TVec2D>& offset = nullptr, int index = -1);
    // Removes every occurrence of the child.
    void RemoveChild(const Ptr& child);
    // index < 0 removes the last child; 1 when a child was removed.
    int RemoveChildAtIndex(int index);

    virtual void Render(float x, float y, const AlignRef& alignment = nullptr);
    void RenderAt(float x, float y, const AlignRef& alignment = nullptr);
    virtual void Update();
    virtual void RenderChildren(float x, float y, const AlignRef& alignment = nullptr);
    virtual void UpdateChildren();

    int Overlaps(const TRenderableEntity* other) const;
    int Overlaps(const Ptr& other) const { return Overlaps(other.get()); }
    std::shared_ptr<TRectangle> GetBoundingBox() const { return GetScreenArea(); }
    std::shared_ptr<TRectangle> GetScreenArea() const;
    std::shared_ptr<TRectangle> GetScreenRect() const { return GetScreenArea(); }
    std::shared_ptr<TVec2D> GetScreenPos() const;
    virtual float GetScreenX() const;
    virtual float GetScreenY() const;
    virtual float GetScreenWidth() const;
    virtual float GetScreenHeight() const;
    // Extra offset a parent adds to a child's screen position.
    virtual float GetChildX(const TRenderableEntity* child) const;
    virtual float GetChildY(const TRenderableEntity* child) const;

    void SetParent(const Ptr& entity) { parent = entity; }
    Ptr GetParent() const { return parent.lock(); }
    void SetVisible(int flag) { visible = flag; }
    int IsVisible() const { return visible; }
    void SetSize(float w, float h);
    void SetPosition(float x, float y);
    int HasSize() const;

    int GetChildCount() const { return static_cast<int>(childEntities.size()); }

    TRectangle area;
    std::string name = "TRenderableEntity";
    int visible = 1;
    std::weak_ptr<TRenderableEntity> parent;
    std::vector<Ptr> childEntities;
    std::vector<TVec2D> childOffsets;
    int _entityOptions = 0;
};
