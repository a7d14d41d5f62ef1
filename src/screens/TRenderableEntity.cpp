/*
 * Links entities into a tree, draws and updates them through it and works out where they lie on
 * the screen. Render and Update go down the tree, with each child's offset added on the way, while
 * the GetScreen functions climb the weak parent links. childEntities and childOffsets are parallel
 * lists, so adding and removing must touch both at the same index.
 */
#include "screens/TRenderableEntity.h"

#include <algorithm>

const TTypeInfo& TRenderableEntity::TypeInfo() {
    static const TTypeInfo info("TRenderableEntity", &TEntityBase::TypeInfo());
    return info;
}

TRenderableEntity::TRenderableEntity() {
    area.Init(0, 0, 0, 0);
}

TRenderableEntity::~TRenderableEntity() = default;

std::string TRenderableEntity::GenerateGUID() const {
    return "renderableentity-" + std::to_string(id);
}

void TRenderableEntity::setEntityOption(int bits, int enable) {
    // Several bits can be changed in one call: with options 3, disabling 1 leaves 3 & ~1 = 2.
    // hasEntityOption answers 1 as soon as one of the asked bits is set.
    if (enable)
        _entityOptions |= bits;
    else
        _entityOptions &= ~bits;
}

void TRenderableEntity::AddChild(const Ptr& child, const std::shared_ptr<TVec2D>& offset, int index) {
    if (!child)
        return;
    // The offset is copied, so changing the caller's vector afterwards does not move the child.
    TVec2D off;
    if (offset)
        off.SetXY(offset->x, offset->y);
    // With three children, index 1 inserts before the present second child, while -1 and 3 both
    // append.
    if (index < 0 || index >= GetChildCount()) {
        childEntities.push_back(child);
        childOffsets.push_back(off);
    } else {
        childEntities.insert(childEntities.begin() + index, child);
        childOffsets.insert(childOffsets.begin() + index, off);
    }
    // An entity that is not owned by a shared pointer cannot be linked to weakly;
    // its children then simply have no parent.
    child->parent = std::static_pointer_cast<TRenderableEntity>(weak_from_this().lock());
}

void TRenderableEntity::RemoveChild(const Ptr& child) {
    if (!child)
        return;
    // Runs backwards because each removal shifts the later entries down; the indexes still to be
    // visited keep their meaning.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        if (childEntities[i] == child)
            RemoveChildAtIndex(i);
    }
}

int TRenderableEntity::RemoveChildAtIndex(int index) {
    if (childEntities.empty())
        return 0;
    // The empty list was handled above, so the last index is at least 0 here.
    if (index < 0)
        index = GetChildCount() - 1;
    if (index >= GetChildCount())
        return 0;
    // This copy keeps the child alive through the erase, since the list may have held the last
    // reference. Its parent link is cleared below only if it still points here; the child may have
    // been added to another parent meanwhile.
    Ptr removed = childEntities[index];
    childEntities.erase(childEntities.begin() + index);
    childOffsets.erase(childOffsets.begin() + index);
    // The same child may still be listed at another index; only drop the link
    // when it is really gone from this parent.
    if (std::find(childEntities.begin(), childEntities.end(), removed) == childEntities.end() &&
        removed->parent.lock().get() == this)
        removed->parent.reset();
    return 1;
}

// The base class has no picture of its own. An override that still wants its children drawn has to
// call RenderChildren itself.
void TRenderableEntity::Render(float x, float y, const AlignRef& alignment) {
    RenderChildren(x, y, alignment);
}

// Swaps the area's position for the given point, renders with a zero offset and puts the old
// position back. Code running inside Render therefore sees the temporary position, also through
// GetScreenX and GetScreenY.
void TRenderableEntity::RenderAt(float x, float y, const AlignRef& alignment) {
    const float oldX = area.position.x;
    const float oldY = area.position.y;
    area.position.x = x;
    area.position.y = y;
    Render(0, 0, alignment);
    area.position.x = oldX;
    area.position.y = oldY;
}

void TRenderableEntity::Update() {
    UpdateChildren();
}

void TRenderableEntity::RenderChildren(float x, float y, const AlignRef& alignment) {
    // Index loop: a child's Render may add or remove siblings.
    for (size_t i = 0; i < childEntities.size() && i < childOffsets.size(); ++i) {
        // The copy keeps the child alive if its own Render takes it out of this list.
        Ptr child = childEntities[i];
        // This reference is read only while the arguments are computed, before Render starts, so a
        // list that grows during the call cannot leave it dangling in use.
        const TVec2D& off = childOffsets[i];
        child->Render(x + off.x, y + off.y, alignment);
    }
}

void TRenderableEntity::UpdateChildren() {
    for (size_t i = 0; i < childEntities.size(); ++i) {
        Ptr child = childEntities[i];
        child->Update();
    }
}

// Works on screen positions and clipped sizes, so the strip cut off at a parent's right or bottom
// edge does not take part.
int TRenderableEntity::Overlaps(const TRenderableEntity* other) const {
    if (!other)
        return 0;
    const float ax = GetScreenX(), ay = GetScreenY();
    const float ax2 = ax + GetScreenWidth(), ay2 = ay + GetScreenHeight();
    const float bx = other->GetScreenX(), by = other->GetScreenY();
    const float bx2 = bx + other->GetScreenWidth(), by2 = by + other->GetScreenHeight();
    // Interiors must overlap: touching edges do not count.
    return (bx2 > ax && by2 > ay && bx < ax2 && by < ay2) ? 1 : 0;
}

std::shared_ptr<TRectangle> TRenderableEntity::GetScreenArea() const {
    auto r = std::make_shared<TRectangle>();
    r->Init(GetScreenX(), GetScreenY(), GetScreenWidth(), GetScreenHeight());
    return r;
}

std::shared_ptr<TVec2D> TRenderableEntity::GetScreenPos() const {
    auto v = std::make_shared<TVec2D>();
    v->SetXY(GetScreenX(), GetScreenY());
    return v;
}

// Climbs recursively to the topmost parent: a parent at 100 with GetChildX 0 and an own position
// of 20 give 120. An entity whose parent has been destroyed counts as having none.
float TRenderableEntity::GetScreenX() const {
    Ptr p = parent.lock();
    if (p && !hasEntityOption(OPTION_IGNORE_PARENT_SCREENCOORDS))
        return p->GetScreenX() + p->GetChildX(this) + area.position.x;
    return area.position.x;
}

float TRenderableEntity::GetScreenY() const {
    Ptr p = parent.lock();
    if (p && !hasEntityOption(OPTION_IGNORE_PARENT_SCREENCOORDS))
        return p->GetScreenY() + p->GetChildY(this) + area.position.y;
    return area.position.y;
}

// A parent width below 0 sets no limit, and an own width below 0 reads as 0. Otherwise both edges
// are cut to whole numbers: at x 90.5 with width 30 in a parent spanning 0 to 100, right is
// min(120.5, 100) = 100, left is 90, and the result is 10. A child wholly beyond the right edge
// gets 0 through the max.
float TRenderableEntity::GetScreenWidth() const {
    Ptr p = parent.lock();
    if (!p || hasEntityOption(OPTION_IGNORE_PARENT_SCREENLIMIT) || p->area.dimension.x < 0)
        return std::max(0.0f, area.dimension.x);
    if (area.dimension.x < 0)
        return 0;
    const float sx = GetScreenX();
    const int left = static_cast<int>(sx);
    const int right =
        static_cast<int>(std::min(area.dimension.x + sx, p->GetScreenX() + p->GetScreenWidth()));
    return static_cast<float>(std::max(0, right - left));
}

// Same rule as GetScreenWidth, applied to the bottom edge; the parent's own height is already
// clipped by its parent through the recursion.
float TRenderableEntity::GetScreenHeight() const {
    Ptr p = parent.lock();
    if (!p || hasEntityOption(OPTION_IGNORE_PARENT_SCREENLIMIT) || p->area.dimension.y < 0)
        return std::max(0.0f, area.dimension.y);
    if (area.dimension.y < 0)
        return 0;
    const float sy = GetScreenY();
    const int top = static_cast<int>(sy);
    const int bottom =
        static_cast<int>(std::min(area.dimension.y + sy, p->GetScreenY() + p->GetScreenHeight()));
    return static_cast<float>(std::max(0, bottom - top));
}

// GetScreenX adds this value for each child, so a parent that shifts its contents overrides it
// together with GetChildY.
float TRenderableEntity::GetChildX(const TRenderableEntity*) const {
    return 0;
}
float TRenderableEntity::GetChildY(const TRenderableEntity*) const {
    return 0;
}

void TRenderableEntity::SetSize(float w, float h) {
    area.dimension.x = w;
    area.dimension.y = h;
}

void TRenderableEntity::SetPosition(float x, float y) {
    area.position.x = x;
    area.position.y = y;
}

int TRenderableEntity::HasSize() const {
    return (area.dimension.x > 0 && area.dimension.y > 0) ? 1 : 0;
}
