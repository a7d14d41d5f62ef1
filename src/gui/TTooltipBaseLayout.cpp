// Sizes and placement of a tooltip box.
#include <algorithm>

#include "app/TGraphicsManager.h"
#include "gui/TTooltipBase.h"

std::shared_ptr<TRectangle> TTooltipBase::GetScreenRect() {
    return TRectangle::Create(static_cast<float>(GetScreenX()), static_cast<float>(GetScreenY()),
                              static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
}

// Adds up the tooltip's own alignment, the offset, the render shift and the anchor on the parent,
// cutting to whole pixels after each step. With alignment 0.5, width 101, offset 10, no shift and
// a parent at 200 that is 40 wide with parentAlignment 1, the sum goes -50, -40, 0 and the result
// is 200.
int TTooltipBase::GetScreenX() {
    int m = 0;
    if (alignment)
        m = static_cast<int>(-alignment->x * static_cast<float>(GetWidth()));
    if (const TVec2D* o = GetOffset())
        m = static_cast<int>(static_cast<float>(m) + o->x);
    if (_renderPosition)
        m = static_cast<int>(static_cast<float>(m) + _renderPosition->x);
    // A parent replaces the tooltip's own area as origin; the position in area counts only without
    // one.
    if (parentArea) {
        if (parentAlignment)
            m = static_cast<int>(static_cast<float>(m) + parentAlignment->x * parentArea->GetW());
        return static_cast<int>(parentArea->GetX() + static_cast<float>(m));
    }
    return static_cast<int>((area ? area->GetX() : 0.0f) + static_cast<float>(m));
}

// Same sum as GetScreenX on the other axis; a change to the order or the rounding belongs in both.
int TTooltipBase::GetScreenY() {
    int m = 0;
    if (alignment)
        m = static_cast<int>(-alignment->y * static_cast<float>(GetHeight()));
    if (const TVec2D* o = GetOffset())
        m = static_cast<int>(static_cast<float>(m) + o->y);
    if (_renderPosition)
        m = static_cast<int>(static_cast<float>(m) + _renderPosition->y);
    if (parentArea) {
        if (parentAlignment)
            m = static_cast<int>(static_cast<float>(m) + parentAlignment->y * parentArea->GetH());
        return static_cast<int>(parentArea->GetY() + static_cast<float>(m));
    }
    return static_cast<int>((area ? area->GetY() : 0.0f) + static_cast<float>(m));
}

// A positive width in area is final. Otherwise the wider of title and content decides, plus side
// padding: 80 and 121 with 4 on each side give 129.
int TTooltipBase::GetWidth() {
    if (area && area->GetW() > 0)
        return static_cast<int>(area->GetW());
    const TRectangle pad = GetContentPadding();
    return static_cast<int>(pad.GetLeft() + static_cast<float>(std::max(GetTitleWidth(), GetContentWidth())) +
                            pad.GetRight());
}

int TTooltipBase::GetHeight() {
    if (area && area->GetH() > 0)
        return static_cast<int>(area->GetH());
    const TRectangle pad = GetContentPadding();
    return static_cast<int>(static_cast<float>(GetTitleHeight() + GetContentHeight()) + pad.GetTop() +
                            pad.GetBottom());
}

int TTooltipBase::GetInnerWidth() {
    const TRectangle pad = GetContentPadding();
    return static_cast<int>(static_cast<float>(GetWidth()) - pad.GetLeft() - pad.GetRight());
}

// Must not call GetWidth or GetInnerWidth: those come back here when area has no width, so a fixed
// width is worked out from area directly.
int TTooltipBase::GetContentWidth() {
    const int minW = _minContentDim ? static_cast<int>(_minContentDim->x) : 0;
    if (content.empty())
        return minW;
    const auto font = GetFont();
    int limit = 0;
    if (area && area->GetW() > 0) {
        const TRectangle pad = GetContentPadding();
        limit = static_cast<int>(area->GetW() - pad.GetLeft() - pad.GetRight());
    } else if (_maxContentDim) {
        limit = static_cast<int>(_maxContentDim->x);
    }
    int mn = minW;
    if (limit > 0)
        mn = std::min(mn, limit);
    if (_maxContentDim && _maxContentDim->x > 0) {
        const int maxX = static_cast<int>(_maxContentDim->x);
        const float wrap = static_cast<float>(limit > 0 ? std::min(limit, maxX) : maxX);
        const int bw = font ? static_cast<int>(font->GetBlockWidth(content, wrap, -1)) : 0;
        // One pixel is added to the measured width and the maximum has the last word: minimum 50,
        // maximum 200 and a block of 120 give 121, a block of 200 gives 200.
        return std::min(std::max(mn, 1 + bw), maxX);
    }
    const int bw = font ? static_cast<int>(font->GetBlockWidth(content, 240, -1)) : 0;
    return std::max(mn, 1 + bw);
}

int TTooltipBase::GetContentHeight() {
    if (content.empty())
        return _minContentDim ? static_cast<int>(_minContentDim->y) : 0;
    const auto font = GetFont();
    // Measured at the inner width, since the wrap width decides the number of lines. GetInnerWidth
    // leads to width getters only, so this does not loop back.
    int h =
        font ? static_cast<int>(font->GetBlockHeight(content, static_cast<float>(GetInnerWidth()), -1)) : 0;
    h = std::max(h, _minContentDim ? static_cast<int>(_minContentDim->y) : -1);
    if (_maxContentDim && _maxContentDim->y > 0)
        h = std::min(h, static_cast<int>(_maxContentDim->y));
    return h;
}

int TTooltipBase::GetTitleWidth() {
    const int mn = _minTitleDim ? static_cast<int>(_minTitleDim->x) : 0;
    if (title.empty())
        return mn;
    const auto font = GetFontBold();
    const int maxX = _maxTitleDim ? static_cast<int>(_maxTitleDim->x) : 0;
    if (maxX > 0) {
        const int bw = font ? static_cast<int>(font->GetBlockWidth(title, static_cast<float>(maxX), -1)) : 0;
        return std::min(std::max(mn, 1 + bw), maxX);
    }
    const int bw = font ? static_cast<int>(font->GetBlockWidth(title, -1, -1)) : 0;
    return std::max(mn, 1 + bw);
}

int TTooltipBase::GetTitleHeight() {
    if (title.empty())
        return _minTitleDim ? static_cast<int>(_minTitleDim->y) : 0;
    const auto font = GetFontBold();
    // Uses the final title width, cap included, so that the height fits lines wrapped at that
    // width.
    int h = font ? static_cast<int>(font->GetBlockHeight(title, static_cast<float>(GetTitleWidth()), -1)) : 0;
    if (_maxTitleDim && static_cast<int>(_maxTitleDim->y) > 0)
        h = std::min(h, static_cast<int>(_maxTitleDim->y));
    return h;
}

// Shifts the box onto the screen through _renderPosition and, on request, moves it relative to its
// parent. The result is 1 on every path and does not tell whether it moved.
int TTooltipBase::MoveToVisibleScreenArea(int checkParentOverlay) {
    if (!_renderPosition)
        _renderPosition = TVec2D::Create(0, 0);
    // The screen getters add _renderPosition, so the shift of an earlier call must be gone before
    // measuring, or it would count as part of the natural position.
    _renderPosition->SetXY(0, 0);
    SetOption(OPTION_MIRRORED_RENDER_POSITION, 0);

    const TGraphicsManager* gm = TGraphicsManager::GetInstance();
    const int screenW = gm ? gm->GetWidth() : 0, screenH = gm ? gm->GetHeight() : 0;
    const int x = GetScreenX(), y = GetScreenY(), w = GetScreenWidth(), h = GetScreenHeight();
    // outLeft and outTop are zero or negative, outRight and outBottom zero or positive, so
    // subtracting each pushes inward: on a screen 800 wide, x = -30 gives +30, and x = 750 with
    // width 100 gives -50.
    const int outLeft = std::min(0, x);
    const int outRight = std::max(0, x + w - screenW);
    const int outTop = std::min(0, y);
    const int outBottom = std::max(0, y + h - screenH);
    if (outLeft)
        _renderPosition->x -= static_cast<float>(outLeft);
    if (outRight)
        _renderPosition->x -= static_cast<float>(outRight);
    if (outTop)
        _renderPosition->y -= static_cast<float>(outTop);
    if (outBottom)
        _renderPosition->y -= static_cast<float>(outBottom);

    if (!checkParentOverlay || !parentArea || HasOption(OPTION_PARENT_OVERLAY_ALLOWED))
        return 1;
    // Taken after the shift, because the push back onto the screen can bring the box over its
    // parent.
    const auto rect = GetScreenRect();
    const auto overlap = parentArea->IntersectRect(*rect);
    if (!overlap)
        return 1;
    const TVec2D* off = GetOffset();
    // Overlaps of up to 5 pixels are left alone. The vertical case goes first, and the values
    // assigned below replace the shift on their axis instead of adding to it.
    if ((outTop || outBottom) && overlap->GetH() > 5) {
        const float offY = off ? static_cast<float>(static_cast<int>(off->y)) : 0.0f;
        if (overlap->GetY() == parentArea->GetY())
            _renderPosition->y = parentArea->GetY2() - rect->GetY() + overlap->GetH() - 2 * offY;
        else
            _renderPosition->y = parentArea->GetY() - static_cast<float>(outBottom) - rect->GetY2() + offY;
        SetOption(OPTION_MIRRORED_RENDER_POSITION, 1);
    } else if (overlap->GetW() > 5) {
        const float offX = off ? static_cast<float>(static_cast<int>(off->x)) : 0.0f;
        if (outLeft == 0)
            _renderPosition->x = -rect->GetW() - parentArea->GetW() - 2 * offX;
        else
            _renderPosition->x = parentArea->GetX2() - static_cast<float>(outLeft) - offX;
        SetOption(OPTION_MIRRORED_RENDER_POSITION, 1);
    }
    return 1;
}
