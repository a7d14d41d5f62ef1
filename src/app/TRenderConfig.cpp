/*
 * Saves and restores drawing state on a last-in, first-out stack shared by the whole process. Push
 * reads the current values from max2d and the graphics manager into a new snapshot; Pop writes the
 * newest snapshot back. Nested users must therefore pop in the reverse order of their pushes.
 */
#include "app/TRenderConfig.h"

#include <vector>

#include "app/TGraphicsManager.h"
#include "platform/draw2d/Max2D.h"

namespace {
std::vector<std::shared_ptr<TRenderConfig>>& Stack() {
    static std::vector<std::shared_ptr<TRenderConfig>> stack;
    return stack;
}
} // namespace

std::shared_ptr<TRenderConfig> TRenderConfig::Push() {
    auto c = std::make_shared<TRenderConfig>();
    max2d::GetColor(c->color.r, c->color.g, c->color.b);
    c->color.a = max2d::GetAlpha();
    max2d::GetClsColor(c->clsColor.r, c->clsColor.g, c->clsColor.b);
    c->blendMode = max2d::GetBlend();
    c->rotation = max2d::GetRotation();
    max2d::GetOrigin(c->origin.x, c->origin.y);
    max2d::GetScale(c->scale.x, c->scale.y);
    int x, y, w, h;
    TGraphicsManager::GetInstance()->GetViewport(x, y, w, h);
    c->viewPort.Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                     static_cast<float>(h));
    // The stack and the caller share this one snapshot, so a change the caller makes to it before
    // the matching Pop is what Pop will apply.
    Stack().push_back(c);
    return c;
}

std::shared_ptr<TRenderConfig> TRenderConfig::Pop() {
    auto& stack = Stack();
    if (stack.empty())
        return nullptr;
    // This copy of the pointer keeps the snapshot alive once pop_back drops the stack's own
    // reference.
    auto c = stack.back();
    stack.pop_back();
    max2d::SetColor(c->color.r, c->color.g, c->color.b);
    max2d::SetAlpha(c->color.a);
    max2d::SetClsColor(c->clsColor.r, c->clsColor.g, c->clsColor.b);
    max2d::SetBlend(c->blendMode);
    max2d::SetOrigin(c->origin.x, c->origin.y);
    max2d::SetScale(c->scale.x, c->scale.y);
    max2d::SetRotation(c->rotation);
    TGraphicsManager::GetInstance()->SetViewport(
        static_cast<int>(c->viewPort.position.x), static_cast<int>(c->viewPort.position.y),
        static_cast<int>(c->viewPort.dimension.x), static_cast<int>(c->viewPort.dimension.y));
    return c;
}

int TRenderConfig::StackSize() {
    return static_cast<int>(Stack().size());
}
