/*
 * Declares the abstract element that concrete GUI classes derive from, with DrawContent left pure
 * for them to fill in. A parent owns its children through shared pointers and each child looks
 * back through a weak one, so elements must themselves live in a shared_ptr. Positions are stored
 * relative to the parent, and the GetScreen methods derive absolute values from them on demand.
 * Options and status are two separate sets of bits, read through virtual methods so that derived
 * types can change the answer. Hooks with empty bodies mark the places where derived types react.
 */
#pragma once
// The base of every GUI element: a parent-relative rectangle, option and
// status bits, a state suffix for sprite names, a text value, font choice,
// padding, children, a tooltip and drawing hooks. The reacting half (mouse,
// events, drag and drop) is in TGUIobjectInput.cpp.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/TData.h"
#include "base/TEventBase.h"
#include "base/TEventManager.h"
#include "base/TObject.h"
#include "base/TRectangle.h"
#include "base/TVec2D.h"
#include "resources/TBitmapFont.h"

// A declaration is enough for the shared_ptr members and parameters here; code that calls into the
// tooltip needs its header.
class TTooltipBase;
class TGUIobject;
using TGUIobjectPtr = std::shared_ptr<TGUIobject>;

class TGUIobject : public TObject {
public:
    // Bits of _flags, each a distinct power of two so that they can be combined. A new option
    // takes the next free one, 0x20000.
    static constexpr int OPTION_DRAGGED = 0x1;
    static constexpr int OPTION_VISIBLE = 0x2;
    static constexpr int OPTION_ENABLED = 0x4;
    static constexpr int OPTION_CLICKABLE = 0x8;
    static constexpr int OPTION_DRAGABLE = 0x10;
    static constexpr int OPTION_MANAGED = 0x20;
    static constexpr int OPTION_POSITION_ABSOLUTE = 0x40;
    static constexpr int OPTION_IGNORE_DRAG_POSITION = 0x80;
    static constexpr int OPTION_IGNORE_PARENT_PADDING = 0x100;
    static constexpr int OPTION_IGNORE_PARENT_LIMITS = 0x200;
    static constexpr int OPTION_ACCEPTS_DROP = 0x400;
    static constexpr int OPTION_RECEIVES_KEYSTROKES = 0x800;
    static constexpr int OPTION_FOCUS_ON_PRESS = 0x1000;
    static constexpr int OPTION_DRAWING_GHOST = 0x2000;
    static constexpr int OPTION_PARENT_FONT_FIRST = 0x4000;
    static constexpr int OPTION_SORT_ON_ADD_CHILD = 0x8000;
    static constexpr int OPTION_MANUAL_CHILD_UPDATE = 0x10000;

    // Bits of _status, numbered independently of the options: 1 means hovered here but dragged in
    // _flags, so the constants must not be mixed between hasOption and HasStatus.
    static constexpr int STATUS_HOVERED = 1;
    static constexpr int STATUS_SELECTED = 2;
    static constexpr int STATUS_APPEARANCE_CHANGED = 4;

    using DrawHook = std::function<void(TGUIobject&)>;

    TGUIobject();
    ~TGUIobject() override = default;
    // A member-wise copy would share children with the original, repeat its id and leave `rect`
    // referring to the other object's rectangle.
    TGUIobject(const TGUIobject&) = delete;
    TGUIobject& operator=(const TGUIobject&) = delete;

    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Throws std::bad_weak_ptr unless a shared_ptr already owns the object, so nothing that
    // reaches this may run in a constructor. That includes AddChild, Fire and
    // SetAppearanceChanged(1).
    TGUIobjectPtr Self() { return std::static_pointer_cast<TGUIobject>(shared_from_this()); }

    // Creation and identity
    virtual TGUIobject& CreateBase(const TVec2D* position, const TVec2D* dimension,
                                   const std::string& limitState);
    int GetId() const { return _id; }
    virtual void AddEventListener(const TEventLinkPtr& link);

    // Fonts: the base type has no font of its own type.
    virtual void SetTypeFont(const TBitmapFont::Ptr&) {}
    // Null makes GetFont go on to the parent or to the manager's default.
    virtual TBitmapFont::Ptr GetTypeFont() const { return nullptr; }
    virtual void SetFont(const TBitmapFont::Ptr& font);
    virtual TBitmapFont::Ptr GetFont();

    virtual void SetTooltip(const std::shared_ptr<TTooltipBase>& tooltip, int useObjectArea = 1);
    virtual std::shared_ptr<TTooltipBase> GetTooltip() const { return _tooltip; }
    virtual void SetManaged(int on);
    virtual int Remove();

    // Hierarchy
    virtual int HasParent(const TGUIobject* obj) const;
    virtual TGUIobjectPtr GetUppermostParent();
    virtual TGUIobjectPtr GetParent(const std::string& className = "", int strict = 0);
    TGUIobjectPtr GetParentObject() const { return _parent.lock(); }
    virtual void AddChild(const TGUIobjectPtr& child);
    // Forwards through the virtual RemoveChild, so an override of that method covers both.
    virtual void DeleteChild(const TGUIobjectPtr& child) { RemoveChild(child); }
    virtual void RemoveChild(const TGUIobjectPtr& child);
    virtual TGUIobjectPtr GetChildAtIndex(int i) const;
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    virtual void UpdateChildren();
    // Runs at the end of AddChild, when the parent is set and the lists are sorted.
    virtual void onAddAsChild(TGUIobject*) {}
    virtual void onRemoveAsChild(TGUIobject*) {}
    // Sets the back link only. AddChild is what also puts the object into the parent's lists.
    virtual void setParent(const TGUIobjectPtr& obj) { _parent = obj; }

    // Event hooks (the base reacts to none but drops on acceptors)
    virtual int onFinishDrag(const TEventPtr&) { return 1; }
    virtual int onFinishDrop(const TEventPtr&) { return 1; }
    // Marks the event as accepted only if OPTION_ACCEPTS_DROP is set, but returns 1 either way, so
    // the event and not the result tells who took the drop.
    virtual int onDrop(const TEventPtr& event);
    virtual void onMouseOver(const TEventPtr&) {}
    virtual void onSingleClick(const TEventPtr&) {}
    virtual void onDoubleClick(const TEventPtr&) {}
    virtual void onClick(const TEventPtr&) {}
    virtual void onHit(const TEventPtr&) {}

    // Viewport clipping
    virtual int RestrictContentViewport();
    virtual int RestrictViewport();
    virtual void ResetViewport();

    // Focus: one focused object for all GUI objects.
    static void setFocusedObject(const TGUIobjectPtr& obj);
    static TGUIobjectPtr getFocusedObject();
    virtual int hasFocus() const;
    // Called by setFocusedObject after the switch. An override that passed itself to
    // setFocusedObject again would recurse without end.
    virtual int setFocus() { return 1; }
    virtual int removeFocus() { return 1; }

    virtual std::string GetValue() const { return value; }
    virtual void SetValue(const std::string& text) { value = text; }

    // Options, status, simple state
    virtual int hasOption(int bit) const { return (_flags & bit) ? 1 : 0; }
    // Changes just the given bits and leaves the others as they are.
    virtual void setOption(int bit, int on);
    virtual int HasStatus(int bit) const { return (_status & bit) ? 1 : 0; }
    virtual void SetStatus(int bit, int on);
    virtual int IsHovered() const { return HasStatus(STATUS_HOVERED); }
    virtual void SetHovered(int on) { SetStatus(STATUS_HOVERED, on); }
    virtual int IsSelected() const { return HasStatus(STATUS_SELECTED); }
    virtual int SetSelected(int on);
    virtual int IsAppearanceChanged() const { return HasStatus(STATUS_APPEARANCE_CHANGED); }
    // Spreads to the parent and all children when switched on, but clears only this object when
    // switched off.
    virtual void SetAppearanceChanged(int on);
    virtual void onStatusAppearanceChange() {}
    virtual void onSelect();
    virtual void onDeselect();
    virtual int isDragable() const { return hasOption(OPTION_DRAGABLE); }
    virtual int isDragged() const { return hasOption(OPTION_DRAGGED); }
    virtual int IsClickable() const { return hasOption(OPTION_CLICKABLE); }
    virtual int IsVisible() const { return hasOption(OPTION_VISIBLE); }
    virtual void Show() { setOption(OPTION_VISIBLE, 1); }
    virtual void Hide() { setOption(OPTION_VISIBLE, 0); }
    virtual void enable() { setOption(OPTION_ENABLED, 1); }
    virtual void disable();
    virtual int IsEnabled() const { return hasOption(OPTION_ENABLED); }

    // Geometry
    virtual void Resize(float w, float h);
    virtual void onParentResize() {}
    virtual void SetPosition(float x, float y) { rect.SetXY(x, y); }
    virtual void Move(float dx, float dy) { rect.MoveXY(dx, dy); }
    virtual void SetHandlePosition(float x, float y) { handlePosition.SetXY(x, y); }
    virtual void SetContentPosition(float x, float y) { contentPosition.SetXY(x, y); }
    virtual int GetZIndex() const;
    virtual void SetZIndex(int z);
    // Takes the name without the dot; the dot is added when it is stored.
    virtual void SetState(const std::string& name, int force = 0);
    virtual std::string GetState() const;
    virtual void SetPadding(float top, float left, float bottom, float right);
    virtual std::shared_ptr<TRectangle> GetPadding();

    // Dragging (TGUIobjectInput.cpp)
    virtual int drag(const TVec2D* coord);
    virtual int dropBackToOrigin();
    virtual int drop(const TVec2D* coord, int force = 0);

    virtual int isClicked();
    virtual void SetLimitToState(const std::string& text) { _limitToState = text; }
    virtual std::string GetLimitToState() const;

    virtual float GetScreenAlpha() const;
    virtual float GetScreenWidth() const { return rect.GetW(); }
    virtual float GetScreenHeight() const { return rect.GetH(); }
    virtual TVec2D GetScreenPos() const { return TVec2D(GetScreenX(), GetScreenY()); }
    virtual float GetScreenX() const;
    virtual float GetScreenY() const;
    virtual float GetScreenX2() const { return GetScreenX() + GetScreenWidth(); }
    virtual float GetScreenY2() const { return GetScreenY() + GetScreenHeight(); }
    // Relative to the parent and cut to whole numbers, unlike GetScreenX.
    virtual int GetX() const { return static_cast<int>(rect.GetX()); }
    virtual int GetY() const { return static_cast<int>(rect.GetY()); }
    virtual int GetWidth() const { return static_cast<int>(rect.GetW()); }
    virtual int GetHeight() const { return static_cast<int>(rect.GetH()); }
    virtual float GetContentX() const { return PadLeft(); }
    virtual float GetContentY() const { return PadTop(); }
    // Built on the truncated GetWidth, whereas GetContentScreenWidth uses the exact value: a width
    // of 100.8 with 10 of padding on both sides gives 80 here and 80.8 there. Padding wider than
    // the object makes either one negative.
    virtual float GetContentWidth() const { return GetWidth() - (PadLeft() + PadRight()); }
    virtual float GetContentHeight() const { return GetHeight() - (PadTop() + PadBottom()); }
    virtual float GetContentScreenX() const { return GetScreenX() + PadLeft(); }
    virtual float GetContentScreenY() const { return GetScreenY() + PadTop(); }
    virtual float GetContentScreenWidth() const { return GetScreenWidth() - (PadLeft() + PadRight()); }
    virtual float GetContentScreenHeight() const { return GetScreenHeight() - (PadTop() + PadBottom()); }
    virtual void SetHandle(const std::shared_ptr<TVec2D>& vec) { handle = vec; }
    virtual std::shared_ptr<TVec2D> GetHandle() const { return handle; }
    // Hands out the object's own rectangle, so a write through it moves or resizes the object
    // without passing through Resize.
    virtual const std::shared_ptr<TRectangle>& GetRect() const { return _rect; }
    virtual TVec2D GetDimension() const { return rect.dimension; }
    virtual std::shared_ptr<TRectangle> GetContentScreenRect() const;
    virtual std::shared_ptr<TRectangle> GetScreenRect() const;
    // The same into `out`; 0 when the object shows nowhere (clipped away).
    int ComputeScreenRect(TRectangle& out) const;

    // Drawing
    virtual void Draw();
    // Must be defined even by a type that shows nothing; an empty body will do.
    virtual void DrawContent() = 0;
    virtual void DrawBackground() {}
    virtual void DrawOverlay() {}
    virtual void DrawGhost();
    virtual void DrawChildren();

    virtual int containsXY(float x, float y) const;
    virtual void Update();

    // Fields. `rect` is shared so that a tooltip can follow the object's area.
    // Never replaced: `rect` refers to it.
    const std::shared_ptr<TRectangle> _rect = std::make_shared<TRectangle>(-1.0f, -1.0f, -1.0f, -1.0f);
    // A reference into _rect, which must stay declared above it because members are initialised in
    // the order of declaration.
    TRectangle& rect = *_rect;
    // 0 and -1 are relative to the parent, so read the effective value through GetZIndex.
    int zIndex = 0;
    std::shared_ptr<TVec2D> positionBackup;
    std::shared_ptr<TData> data = TData::Create();
    // The constructor replaces this default with the manager's globalScale.
    float scale = 1.0f;
    float alpha = 1.0f;
    TVec2D handlePosition{0, 0};
    TVec2D contentPosition{0.5f, 0.5f};
    // Empty, or a name with its leading dot such as ".hover".
    std::string state;
    std::string value;
    // Null while no click is pending; isClicked tests just that.
    std::shared_ptr<TVec2D> mouseIsClicked;
    std::shared_ptr<TVec2D> mouseIsDown = TVec2D::Create(-1, -1);
    std::shared_ptr<TTooltipBase> _tooltip;
    // Holds the same children as _childrenReversed in opposite order. Change both together, as
    // RemoveChild erases from the second without checking that the child is there.
    std::vector<TGUIobjectPtr> _children;
    std::vector<TGUIobjectPtr> _childrenReversed;
    int _id = 0;
    // Created on first use; until then the Pad helpers below read it as zero on all sides.
    std::shared_ptr<TRectangle> _padding;
    // The defaults add up to 0x900E: a new object is visible, enabled and clickable, but not
    // dragable and not managed.
    int _flags =
        OPTION_VISIBLE | OPTION_ENABLED | OPTION_CLICKABLE | OPTION_FOCUS_ON_PRESS | OPTION_SORT_ON_ADD_CHILD;
    int _status = 0;
    TBitmapFont::Ptr _font;
    // The previous answer of GetFont, kept only to notice a change.
    TBitmapFont::Ptr _lastFont;
    int _timeDragged = 0;
    // Weak, because the parent already owns this object and two strong links would keep both alive
    // for ever.
    std::weak_ptr<TGUIobject> _parent;
    // Empty means inherit: GetLimitToState then asks the parent.
    std::string _limitToState;
    std::vector<TEventLinkPtr> _registeredEventListener;
    // The point by which a dragged object is held; while null, the object is centred on the mouse.
    std::shared_ptr<TVec2D> handle;
    // Empty unless set. Calling an empty std::function throws std::bad_function_call, so test a
    // hook before use.
    DrawHook _customDraw, _customDrawBackground, _customDrawContent, _customDrawChildren, _customDrawOverlay;

protected:
    // These read _padding without creating it, which lets the const geometry methods use them.
    float PadTop() const { return _padding ? _padding->GetTop() : 0.0f; }
    float PadLeft() const { return _padding ? _padding->GetLeft() : 0.0f; }
    float PadBottom() const { return _padding ? _padding->GetBottom() : 0.0f; }
    float PadRight() const { return _padding ? _padding->GetRight() : 0.0f; }
    // A simple GUI event with this object as sender; returns it after delivery.
    TEventPtr Fire(const std::string& trigger, const std::shared_ptr<TData>& payload = nullptr,
                   const TObjectPtr& receiver = nullptr);
    std::shared_ptr<TData> CoordData(const TVec2D& coord) const;

private:
    void UpdateMouse();
};
