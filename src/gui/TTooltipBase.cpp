/*
 * Runs a tooltip as a small state machine over time. Update() works out whether the anchor is
 * hovered and moves the step from inactive through dwelling and active to fading out, while
 * Render() reads the step and draws in the last two. SetStep() starts the clock of each step,
 * which IsStepTimeGone() and GetStepProgress() measure against. The time of last activity and the
 * two fonts are shared by all tooltips, so one tooltip's showing shortens the wait of the next.
 */
#include "gui/TTooltipBase.h"

#include <algorithm>
#include <cmath>

#include "app/TGraphicsManager.h"
#include "base/StringHelper.h"
#include "base/THelper.h"
#include "core/Time.h"
#include "platform/draw2d/Max2D.h"
#include "resources/TBitmapFontManager.h"
#include "resources/TSpriteTypes.h"

namespace {
std::shared_ptr<TVec2D> Vec(const TSpriteAlign& a) {
    return TVec2D::Create(a.x, a.y);
}
std::string Upper(const std::string& text) {
    std::string out = text;
    // toupper() is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

const TTypeInfo& TTooltipBase::TypeInfo() {
    static const TTypeInfo info("TTooltipBase", &TObject::TypeInfo());
    return info;
}

int64_t& TTooltipBase::LastActiveTime() {
    // A function-local static handed out by reference, so that callers can write it. -1 stands for
    // "no tooltip was active yet".
    static int64_t last = -1;
    return last;
}

TBitmapFont::Ptr& TTooltipBase::TypeFont(int bold) {
    static TBitmapFont::Ptr fonts[2];
    return fonts[bold ? 1 : 0];
}

void TTooltipBase::ResetTypeState() {
    // Forgets the shared state: the next tooltip waits the long first dwell again, and the fonts
    // are fetched anew on their next use.
    LastActiveTime() = -1;
    TypeFont(0).reset();
    TypeFont(1).reset();
}

int64_t TTooltipBase::Now() {
    return Time::MilliSecsLong();
}

TTooltipBase& TTooltipBase::Initialize(const std::string& titleText, const std::string& contentText,
                                       const std::shared_ptr<TRectangle>& areaRect) {
    title = titleText;
    content = contentText;
    area = areaRect;
    // -1 clears the lifetime option, so the tooltip stays as long as it is hovered. Call
    // SetActiveTime() after Initialize() to get a lifetime, since an earlier setting is
    // overwritten here.
    SetActiveTime(-1);
    alignment = Vec(ALIGN_CENTER_BOTTOM);
    parentAlignment = Vec(ALIGN_CENTER_TOP);
    SetStep(STEP_INACTIVE);
    return *this;
}

void TTooltipBase::SetOrientationPreset(const std::string& direction, int distance) {
    offset.reset();
    const std::string dir = Upper(direction);
    // The sign of the distance is dropped because the direction decides it: LEFT with 5 or -5 both
    // give an offset of (-5, 0).
    const float d = static_cast<float>(std::abs(distance));
    float ox = 0, oy = 0;
    // Each side pairs opposite edges: for LEFT, the tooltip's right edge goes with the anchor's
    // left one. Text that names none of the three sides tested, "TOP" included, ends in the last
    // branch and places the tooltip above.
    if (dir == "LEFT") {
        parentAlignment = Vec(ALIGN_LEFT_CENTER);
        alignment = Vec(ALIGN_RIGHT_CENTER);
        ox = -d;
    } else if (dir == "RIGHT") {
        parentAlignment = Vec(ALIGN_RIGHT_CENTER);
        alignment = Vec(ALIGN_LEFT_CENTER);
        ox = d;
    } else if (dir == "BOTTOM") {
        parentAlignment = Vec(ALIGN_CENTER_BOTTOM);
        alignment = Vec(ALIGN_CENTER_TOP);
        oy = d;
    } else {
        parentAlignment = Vec(ALIGN_CENTER_TOP);
        alignment = Vec(ALIGN_CENTER_BOTTOM);
        oy = -d;
    }
    // A distance of zero leaves the offset null, so readers of GetOffset() must expect that.
    if (d != 0)
        offset = TVec2D::Create(ox, oy);
}

void TTooltipBase::SetOption(int option, int enable) {
    if (enable)
        _options |= option;
    else
        _options &= ~option;
}

void TTooltipBase::SetActiveTime(int ms) {
    activeTime = ms;
    SetOption(OPTION_HAS_LIFETIME, ms != -1);
}

int TTooltipBase::SetStep(int step) {
    // Setting the current step again must not restart its clock, or repeated calls would keep it
    // from ending.
    if (step == _step)
        return 0;
    switch (step) {
    case STEP_DWELLING:
        _stepTime = GetDwellTime();
        break;
    case STEP_ACTIVE:
        // The duration is copied when the step starts, so changing activeTime later does not
        // affect a tooltip that is already showing.
        _stepTime = activeTime;
        break;
    case STEP_FADING_OUT:
        _stepTime = fadeTime;
        break;
    case STEP_INACTIVE:
        _stepTime = -1;
        break;
    default:
        // An unknown step leaves the step and its clock untouched.
        return 0;
    }
    _step = step;
    _stepStartTime = Now();
    return 1;
}

int TTooltipBase::IsStepTimeGone() const {
    // The comparison is strict: a step of 250 ms begun at 1000 is over from 1251 on. A duration of
    // -1 counts as gone at once, so open-ended steps must not be judged by this method.
    return Now() > _stepStartTime + static_cast<int64_t>(_stepTime) ? 1 : 0;
}

float TTooltipBase::GetStepProgress() const {
    // An open-ended step has no end to progress towards.
    if (_stepTime == -1)
        return 0.0f;
    // A step of no length is over as soon as it starts.
    if (_stepTime <= 0)
        return 1.0f;
    const double p = static_cast<double>(Now() - _stepStartTime) / _stepTime;
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

int TTooltipBase::GetDwellTime() const {
    // With the default dwell of 250 ms, a tooltip waits 250 ms if another was active less than
    // 1000 ms ago, and 1250 ms otherwise.
    if (LastActiveTime() != -1 && LastActiveTime() + QUICK_RESHOW_MS > Now())
        return dwellTime;
    return dwellTime + FIRST_SHOW_EXTRA_MS;
}

const TRectangle& TTooltipBase::GetContentPadding() {
    return _contentPadding;
}

TBitmapFont::Ptr TTooltipBase::GetFont() {
    TBitmapFont::Ptr& f = TypeFont(0);
    // Fetched on first use and then shared by all tooltips. A failed fetch leaves the handle null
    // and is tried again on the next call, which is why the drawing methods check for null.
    if (!f)
        f = GetBitmapFont("Default", 12, -1);
    return f;
}

TBitmapFont::Ptr TTooltipBase::GetFontBold() {
    TBitmapFont::Ptr& f = TypeFont(1);
    if (!f)
        f = GetBitmapFont("Default", 12, 1);
    return f;
}

void TTooltipBase::SetTitle(const std::string& text) {
    if (text != title)
        title = text;
}

void TTooltipBase::SetContent(const std::string& text) {
    if (text != content)
        content = text;
}

void TTooltipBase::SetTitleAndContentMinLimits(const std::shared_ptr<TVec2D>& minTitle,
                                               const std::shared_ptr<TVec2D>& minContent) {
    _minTitleDim = minTitle;
    _minContentDim = minContent;
}

int TTooltipBase::Update() {
    if (HasOption(OPTION_DISABLED))
        return 0;
    MoveToVisibleScreenArea(1);
    int hovered = 0;
    // Without the manual option the mouse is tested against parentArea, and a tooltip without one
    // counts as not hovered. With it, the owner must refresh OPTION_MANUALLY_HOVERED before each
    // Update().
    if (!HasOption(OPTION_MANUAL_HOVER_CHECK))
        hovered = (parentArea && THelper::MouseInRect(*parentArea)) ? 1 : 0;
    else
        hovered = HasOption(OPTION_MANUALLY_HOVERED);
    if (hovered)
        onMouseOver();
    else if (HasOption(OPTION_HOVERED))
        onMouseOut();

    if (IsStep(STEP_INACTIVE) && hovered)
        SetStep(STEP_DWELLING);
    // The hover is judged when the dwell ends, so a mouse that left and came back in between still
    // gets the tooltip. One with a lifetime shows even if the mouse has gone.
    if (IsStep(STEP_DWELLING) && IsStepTimeGone())
        SetStep((hovered || HasOption(OPTION_HAS_LIFETIME)) ? STEP_ACTIVE : STEP_INACTIVE);
    if (IsStep(STEP_ACTIVE)) {
        // Refreshed in each active update, so the quick-reshow window counts from the end of the
        // display and not from its start.
        LastActiveTime() = Now();
        if (!HasOption(OPTION_HAS_LIFETIME)) {
            // Hovering again during the fade does not bring the tooltip back: it must reach the
            // inactive step first and then dwell again.
            if (!hovered)
                SetStep(STEP_FADING_OUT);
        } else if (IsStepTimeGone()) {
            SetStep(STEP_FADING_OUT);
        }
    }
    if (IsStep(STEP_FADING_OUT) && IsStepTimeGone())
        SetStep(STEP_INACTIVE);
    return 1;
}

int TTooltipBase::Render(int x, int y) {
    if (HasOption(OPTION_DISABLED) || !(IsStep(STEP_ACTIVE) || IsStep(STEP_FADING_OUT)))
        return 0;
    const int sx = GetScreenX() + x, sy = GetScreenY() + y;
    const int w = GetWidth(), h = GetHeight();
    const TRectangle pad = GetContentPadding();
    const float oldAlpha = max2d::GetAlpha();
    if (IsStep(STEP_FADING_OUT)) {
        // Squaring makes the fade drop quickly at first: halfway through, q is 0.5 and a quarter
        // of the alpha is left.
        const float q = 1.0f - GetStepProgress();
        max2d::SetAlpha(oldAlpha * q * q);
    }
    if (_customDrawBackground)
        _customDrawBackground(*this, sx, sy, w, h);
    else
        _DrawBackground(sx, sy, w, h);
    const int pl = static_cast<int>(pad.GetLeft()), pt = static_cast<int>(pad.GetTop());
    const int pr = static_cast<int>(pad.GetRight()), pb = static_cast<int>(pad.GetBottom());
    if (_customDrawForeground)
        _customDrawForeground(*this, sx + pl, sy + pt, w - pl - pr, h - pt - pb);
    else
        _DrawForeground(sx + pl, sy + pt, w - pl - pr, h - pt - pb);
    max2d::SetAlpha(oldAlpha);
    return 1;
}

int TTooltipBase::_DrawForeground(int x, int y, int w, int h) {
    // The title takes a band of this height at the top, and the content gets what remains below
    // it.
    const int th = GetTitleHeight();
    if (_customDrawHeader)
        _customDrawHeader(*this, x, y, w, th);
    else
        _DrawHeader(x, y, w, th);
    if (_customDrawContent)
        return _customDrawContent(*this, x, y + th, w, h - th);
    return _DrawContent(x, y + th, w, h - th);
}

int TTooltipBase::_DrawHeader(int x, int y, int w, int h) {
    const auto font = GetFontBold();
    if (!font)
        return 0;
    font->drawBlock(title, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h), &ALIGN_LEFT_CENTER, &titleColor, TBitmapFont::STYLE_SHADOW, 1,
                    0.1f, 1, 0, -1);
    return 1;
}

int TTooltipBase::_DrawContent(int x, int y, int /*w*/, int /*h*/) {
    const auto font = GetFont();
    if (content.empty() || !font)
        return 0;
    // Wrapped to GetContentWidth() with no height given, whatever rectangle the caller passed in.
    font->drawBlock(content, static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(GetContentWidth()), -1.0f, &ALIGN_LEFT_TOP, &contentColor,
                    TBitmapFont::STYLE_NONE, 1, 1.0f, 1, 0, -1);
    return 1;
}

int TTooltipBase::_DrawBackground(int x, int y, int w, int h) {
    int r, g, b;
    max2d::GetColor(r, g, b);
    const float a = max2d::GetAlpha();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Two faint black copies shifted by 2 and 1 pixels form the shadow. A full black box and a
    // white one inset by a pixel on each side then leave a thin border, so the order of the calls
    // matters.
    max2d::SetColor(0, 0, 0);
    max2d::SetAlpha(a * 0.3f);
    max2d::DrawRect(fx + 2, fy + 2, fw, fh);
    max2d::SetAlpha(a * 0.1f);
    max2d::DrawRect(fx + 1, fy + 1, fw, fh);
    max2d::SetAlpha(a);
    max2d::DrawRect(fx, fy, fw, fh);
    max2d::SetColor(255, 255, 255);
    max2d::DrawRect(fx + 1, fy + 1, fw - 2, fh - 2);
    max2d::SetColor(r, g, b);
    return 1;
}

int TTooltipBase::Compare(const TTooltipBase* other) const {
    if (other && other->IsStep(STEP_ACTIVE)) {
        if (IsStep(STEP_ACTIVE)) {
            // With both active, the later start sorts first: if this one started at 100 and the
            // other at 200, the result is 1 and the other leads.
            if (other->_stepStartTime > _stepStartTime)
                return 1;
            if (other->_stepStartTime < _stepStartTime)
                return -1;
            return 0;
        }
        return 1;
    }
    if (!other)
        return 1;
    // The default order of objects: by identity.
    return this < other ? -1 : (this > other ? 1 : 0);
}
