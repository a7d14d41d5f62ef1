/*
 * Declares the tooltip as a set of virtual steps, so that a subclass can replace measuring, timing
 * or drawing separately. The owner calls Initialize() once, then Update() to advance the step and
 * Render() to draw. Steps, options and timings are plain members that both calls read, and the
 * drawing hooks replace single parts without subclassing.
 */
#pragma once
// A small box with a bold title and wrapped content, tied to an anchor
// rectangle: it shows after the mouse rested on the anchor, stays while the
// mouse stays (or for a lifetime), then fades out. Kept on screen by moving
// or mirroring it around the anchor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/TColor.h"
#include "base/TObject.h"
#include "base/TRectangle.h"
#include "base/TVec2D.h"
#include "resources/TBitmapFont.h"

class TTooltipBase : public TObject {
public:
    // Steps are exclusive values compared for equality, not flags. The usual path runs 1, 2, 3, 4
    // and back to 1.
    static constexpr int STEP_INACTIVE = 1;
    static constexpr int STEP_DWELLING = 2;
    static constexpr int STEP_ACTIVE = 3;
    static constexpr int STEP_FADING_OUT = 4;

    // Options are single bits, so several can be set at once in _options.
    static constexpr int OPTION_DISABLED = 1;
    static constexpr int OPTION_HOVERED = 2;
    static constexpr int OPTION_MANUAL_HOVER_CHECK = 4;
    // Has an effect only together with OPTION_MANUAL_HOVER_CHECK.
    static constexpr int OPTION_MANUALLY_HOVERED = 8;
    // Kept in line with activeTime by SetActiveTime(). Setting it by hand while activeTime is -1
    // would end the active step at once.
    static constexpr int OPTION_HAS_LIFETIME = 32;
    static constexpr int OPTION_PARENT_OVERLAY_ALLOWED = 128;
    static constexpr int OPTION_MIRRORED_RENDER_POSITION = 256;

    // Some tooltip showed within this window: the next one needs only its dwell.
    static constexpr int QUICK_RESHOW_MS = 1000;
    // Added to the dwell time when no tooltip was active recently.
    static constexpr int FIRST_SHOW_EXTRA_MS = 1000;

    using DrawHook = std::function<int(TTooltipBase&, int x, int y, int w, int h)>;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    virtual TTooltipBase& Initialize(const std::string& title, const std::string& content,
                                     const std::shared_ptr<TRectangle>& area);
    virtual void SetOrientationPreset(const std::string& direction, int distance = 0);
    // A mask of several bits yields 1 as soon as one of them is set.
    virtual int HasOption(int option) const { return (_options & option) ? 1 : 0; }
    virtual void SetOption(int option, int enable);
    virtual void SetActiveTime(int ms);
    virtual int SetStep(int step);
    virtual int IsStep(int step) const { return _step == step ? 1 : 0; }
    virtual int IsStepTimeGone() const;
    virtual const TRectangle& GetContentPadding();
    virtual std::shared_ptr<TRectangle> GetScreenRect();
    virtual int GetScreenX();
    virtual int GetScreenY();
    virtual int GetScreenWidth() { return GetWidth(); }
    virtual int GetScreenHeight() { return GetHeight(); }
    // The pointer is null without an offset and stays owned by the tooltip, so do not keep it
    // across SetOrientationPreset().
    virtual const TVec2D* GetOffset() const { return offset.get(); }
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetContentWidth();
    virtual int GetContentHeight();
    virtual int GetInnerWidth();
    virtual int MoveToVisibleScreenArea(int checkParentOverlay);
    virtual void SetTitle(const std::string& text);
    virtual void SetContent(const std::string& text);
    virtual void SetTitleAndContentMinLimits(const std::shared_ptr<TVec2D>& minTitle,
                                             const std::shared_ptr<TVec2D>& minContent);
    virtual int GetTitleHeight();
    virtual int GetTitleWidth();
    virtual float GetStepProgress() const;
    virtual TBitmapFont::Ptr GetFont();
    virtual TBitmapFont::Ptr GetFontBold();
    virtual int GetDwellTime() const;
    // Called in every hovered update, not just on entering. onMouseOut() runs once, because
    // clearing the flag also ends its own condition; an override must keep clearing it.
    virtual void onMouseOver() { SetOption(OPTION_HOVERED, 1); }
    virtual void onMouseOut() { SetOption(OPTION_HOVERED, 0); }
    // Starts the fade from whatever step is current. Update() ends it after fadeTime, while
    // FinishFadeOut() hides the tooltip immediately.
    virtual void StartFadeOut() { SetStep(STEP_FADING_OUT); }
    virtual void FinishFadeOut() { SetStep(STEP_INACTIVE); }
    virtual int IsFadingOut() const { return IsStep(STEP_FADING_OUT); }
    virtual int _DrawForeground(int x, int y, int w, int h);
    virtual int _DrawHeader(int x, int y, int w, int h);
    virtual int _DrawContent(int x, int y, int w, int h);
    virtual int _DrawBackground(int x, int y, int w, int h);
    virtual int Render(int x, int y);
    virtual int Update();
    // Active tooltips sort first, the most recently shown leading.
    virtual int Compare(const TTooltipBase* other) const;

    // Gives 0 before the first SetStep(), a value that matches none of the steps.
    int GetStep() const { return _step; }
    // Type-wide: when any tooltip was last active, and the shared fonts.
    static int64_t& LastActiveTime();
    static void ResetTypeState();

    std::shared_ptr<TRectangle> area;
    std::shared_ptr<TVec2D> alignment;
    std::shared_ptr<TVec2D> offset;
    // The rectangle tested for hovering; area plays no part in that test.
    std::shared_ptr<TRectangle> parentArea;
    std::shared_ptr<TVec2D> parentAlignment;
    std::shared_ptr<TVec2D> _renderPosition;
    int64_t _stepStartTime = -1;
    // Length of the current step in milliseconds, with -1 for a step without an end.
    int _stepTime = 0;
    int dwellTime = 250;
    // Initialize() replaces this default with -1, meaning no lifetime.
    int activeTime = 5000;
    int fadeTime = 100;
    std::string title;
    std::string content;
    // Shared with the caller, so later changes to the vector passed in show up here too.
    std::shared_ptr<TVec2D> _minTitleDim;
    std::shared_ptr<TVec2D> _maxTitleDim;
    std::shared_ptr<TVec2D> _minContentDim;
    std::shared_ptr<TVec2D> _maxContentDim;
    TColor titleColor{50, 50, 50, 1.0f};
    TColor contentColor{50, 50, 50, 1.0f};
    // Inset view: top, left, bottom, right.
    TRectangle _contentPadding{2, 3, 2, 3};
    int _options = 0;
    // Starts at 0 so that the first SetStep(STEP_INACTIVE) counts as a change and sets the clock.
    int _step = 0;
    // An empty hook means the built-in drawing. A hook replaces that drawing entirely and receives
    // the same screen rectangle; replacing the foreground also skips the header and content hooks.
    DrawHook _customDrawBackground, _customDrawForeground, _customDrawHeader, _customDrawContent;

protected:
    static int64_t Now();
    static TBitmapFont::Ptr& TypeFont(int bold);
};

using TTooltipPtr = std::shared_ptr<TTooltipBase>;
