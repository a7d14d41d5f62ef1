// The drawing sequence of a GUI object: background, content, children and
// overlay, half alpha for disabled objects, ghosts for dragged children.
#include "gui/TGUIManager.h"
#include "gui/TGUIobject.h"
#include "gui/TTooltipBase.h"
#include "platform/draw2d/Max2D.h"

void TGUIobject::Draw() {
    if (!IsVisible())
        return;
    const int disabled = !IsEnabled();
    const float oldAlpha = max2d::GetAlpha();
    if (disabled)
        max2d::SetAlpha(0.5f * oldAlpha);
    if (_customDraw) {
        _customDraw(*this);
    } else {
        if (_customDrawBackground)
            _customDrawBackground(*this);
        else
            DrawBackground();
        if (_customDrawContent)
            _customDrawContent(*this);
        else
            DrawContent();
        if (_customDrawChildren)
            _customDrawChildren(*this);
        else
            DrawChildren();
        if (_customDrawOverlay)
            _customDrawOverlay(*this);
        else
            DrawOverlay();
    }
    if (disabled)
        max2d::SetAlpha(oldAlpha);
    if (_tooltip && !hasOption(OPTION_MANAGED) && !isDragged())
        _tooltip->Render(0, 0);
}

void TGUIobject::DrawChildren() {
    if (_children.empty() || !IsVisible())
        return;
    TGUIManager& gui = TGUIManager::GetInstance();
    std::vector<TGUIobjectPtr>& snapshot = gui.TakeScratch();
    snapshot = _children;
    for (const auto& child : snapshot) {
        if (child->isDragged()) {
            // The manager draws the object itself at the mouse.
            child->DrawGhost();
            continue;
        }
        if (!child->IsVisible())
            continue;
        const int disabled = !child->IsEnabled();
        const float oldAlpha = max2d::GetAlpha();
        if (disabled)
            max2d::SetAlpha(0.5f * oldAlpha);
        child->Draw();
        // Restored rather than multiplied back: a product of halves and
        // doubles drifts, and an alpha of 1 clamped on the way would not come back.
        if (disabled)
            max2d::SetAlpha(oldAlpha);
    }
    gui.ReleaseScratch();
}

void TGUIobject::DrawGhost() {
    const float oldAlpha = max2d::GetAlpha();
    setOption(OPTION_IGNORE_DRAG_POSITION, 1);
    setOption(OPTION_DRAWING_GHOST, 1);
    max2d::SetAlpha(0.5f * oldAlpha);
    Draw();
    max2d::SetAlpha(oldAlpha);
    setOption(OPTION_IGNORE_DRAG_POSITION, 0);
    setOption(OPTION_DRAWING_GHOST, 0);
}
