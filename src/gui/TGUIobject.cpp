/*
 * Implements the non-input half of a GUI element: hierarchy, focus, fonts, option and status bits,
 * and the conversion from parent-relative to screen coordinates. Values such as position, alpha,
 * z-index, font and limit state are resolved at each call by walking up through the parents, so a
 * change in a parent shows at once in its children. The focused object and the id counter are
 * shared by all elements in this process. Changes to hierarchy, focus and z-index are passed on to
 * TGUIManager, which keeps its own lists. Remove has to be called to detach an element, as it also
 * drops the listeners and manager entries that refer to it.
 */
#include "gui/TGUIobject.h"

#include <algorithm>

#include "base/StringHelper.h"
#include "base/TEventSimple.h"
#include "base/TMouseManager.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TTooltipBase.h"

namespace {
// Incremented before use, so the first object gets id 1. It is a plain int, so objects must not be
// created on several threads at once.
int lastObjectId = 0;
// Weak, so holding the focus does not keep an object alive; once it is destroyed, lock() gives
// null and nothing has the focus.
std::weak_ptr<TGUIobject> focusedObject;

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char above 127 can be,
        // hence the unsigned casts.
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb))
            return false;
    }
    return true;
}
} // namespace

TGUIobject::TGUIobject() : scale(TGUIManager::GetInstance().globalScale), _id(++lastObjectId) {}

const TTypeInfo& TGUIobject::TypeInfo() {
    // Built on the first call, which makes the base info exist before it is pointed to, whatever
    // order the files' statics are set up in.
    static const TTypeInfo info("TGUIobject", &TObject::TypeInfo());
    return info;
}

TGUIobject& TGUIobject::CreateBase(const TVec2D* position, const TVec2D* dimension,
                                   const std::string& limitState) {
    const TVec2D pos = position ? *position : TVec2D(0, 0);
    // Resize ignores sides that are not positive, so -1 here means "keep the current size".
    const TVec2D dim = dimension ? *dimension : TVec2D(-1, -1);
    rect.SetXY(pos.x, pos.y);
    Resize(dim.x, dim.y);
    _limitToState = limitState;
    return *this;
}

void TGUIobject::AddEventListener(const TEventLinkPtr& link) {
    // Kept so that Remove can unregister these links; a link registered elsewhere but not passed
    // in here is not covered by this list.
    if (link)
        _registeredEventListener.push_back(link);
}

void TGUIobject::SetFont(const TBitmapFont::Ptr& font) {
    _font = font;
}

TBitmapFont::Ptr TGUIobject::GetFont() {
    TBitmapFont::Ptr result = _font;
    if (!result) {
        const TGUIobjectPtr parent = _parent.lock();
        // An own font wins over everything. Without one, the option decides whether the parent or
        // the type font is asked first; the manager's default is the last resort. As the parent
        // runs this same method, a font set on an ancestor can reach deep descendants.
        if (hasOption(OPTION_PARENT_FONT_FIRST)) {
            if (parent)
                result = parent->GetFont();
            else
                result = GetTypeFont();
            if (!result)
                result = TGUIManager::GetInstance().GetDefaultFont();
        } else {
            result = GetTypeFont();
            if (!result)
                result = parent ? parent->GetFont() : TGUIManager::GetInstance().GetDefaultFont();
        }
    }
    // A font can change without any call on this object, for instance when an ancestor gets a new
    // one. Comparing with the previous answer notices that here, which means this getter can mark
    // the appearance as changed.
    if (result != _lastFont) {
        _lastFont = result;
        if (!IsAppearanceChanged())
            SetAppearanceChanged(1);
    }
    return result;
}

void TGUIobject::SetTooltip(const std::shared_ptr<TTooltipBase>& tooltip, int useObjectArea) {
    _tooltip = tooltip;
    if (!tooltip)
        return;
    if (useObjectArea) {
        // Shares the rectangle instead of copying it, so the tooltip sees later moves and resizes.
        tooltip->parentArea = _rect;
        tooltip->SetOption(TTooltipBase::OPTION_MANUAL_HOVER_CHECK, 1);
    }
}

void TGUIobject::SetManaged(int on) {
    // Testing the bit first avoids adding or removing twice; the bit is not written in this
    // method.
    if (on && !hasOption(OPTION_MANAGED))
        TGUIManager::GetInstance().Add(Self(), 0);
    else if (!on && hasOption(OPTION_MANAGED))
        TGUIManager::GetInstance().Remove(Self());
}

int TGUIobject::Remove() {
    // Holds a reference for the whole method, since leaving the parent and the manager may drop
    // the last other one.
    const TGUIobjectPtr self = Self();
    TEventManager& events = TEventManager::GetInstance();
    events.unregisterListenerByLimit(self, self);
    events.unregisterListenersByLinks(_registeredEventListener);
    _registeredEventListener.clear();
    if (const TGUIobjectPtr parent = _parent.lock())
        parent->RemoveChild(self);
    // Each child's Remove calls back into RemoveChild on this object and erases from _children,
    // which would break a loop over the vector itself.
    const std::vector<TGUIobjectPtr> snapshot = _children;
    for (const auto& child : snapshot)
        child->Remove();
    _children.clear();
    _childrenReversed.clear();
    TGUIManager& gui = TGUIManager::GetInstance();
    gui.Remove(self);
    // A removed object neither keeps the keyboard nor waits for a pass to
    // recompute its looks.
    gui.RemoveChangedAppearance(this);
    if (hasFocus())
        gui.ResetFocus();
    else if (gui.GetKeystrokeReceiver() == self)
        gui.SetKeystrokeReceiver(nullptr);
    return 1;
}

int TGUIobject::HasParent(const TGUIobject* obj) const {
    if (!obj)
        return 0;
    // Starts at the parent, so an object does not count as its own parent.
    for (TGUIobjectPtr p = _parent.lock(); p; p = p->_parent.lock())
        if (p.get() == obj)
            return 1;
    return 0;
}

TGUIobjectPtr TGUIobject::GetUppermostParent() {
    TGUIobjectPtr top = Self();
    for (TGUIobjectPtr p = _parent.lock(); p; p = p->_parent.lock())
        top = p;
    // An object without a parent is its own uppermost one.
    return top;
}

TGUIobjectPtr TGUIobject::GetParent(const std::string& className, int strict) {
    TGUIobjectPtr parent = _parent.lock();
    // Only in this case does strict matter: null instead of the object itself.
    if (!parent)
        return strict ? nullptr : Self();
    if (className.empty())
        return parent;
    TGUIobjectPtr last = parent;
    for (TGUIobjectPtr p = parent; p; p = p->_parent.lock()) {
        if (SameTextIgnoringCase(p->GetClassName(), className))
            return p;
        last = p;
    }
    // Without a match the topmost ancestor is returned, not null, so a result alone does not prove
    // that the class was found.
    return last;
}

void TGUIobject::AddChild(const TGUIobjectPtr& child) {
    if (!child || child.get() == this)
        return;
    // Leave the old parent before the new one is set, so that the child is never listed under two
    // parents and its onRemoveAsChild runs first.
    if (const TGUIobjectPtr old = child->_parent.lock())
        old->RemoveChild(child);
    child->setParent(Self());
    // A child already listed would be drawn and updated twice.
    if (std::find(_children.begin(), _children.end(), child) == _children.end()) {
        _children.push_back(child);
        // Inserting at the front keeps this list the mirror image of _children, even for equal
        // z-indices, before the stable sorts below.
        _childrenReversed.insert(_childrenReversed.begin(), child);
    }
    TGUIManager& gui = TGUIManager::GetInstance();
    // From here on the child is updated through its parent, so the manager must not hold it as
    // well.
    gui.Remove(child);
    GuiStableSort(_children, 0);
    GuiStableSort(_childrenReversed, 1);
    if (hasOption(OPTION_SORT_ON_ADD_CHILD))
        gui.SortLists();
    child->onAddAsChild(this);
}

void TGUIobject::RemoveChild(const TGUIobjectPtr& child) {
    if (_children.empty() || !child)
        return;
    // Both lists are erased together; the second find relies on them holding the same children.
    // The hook runs last, when the child is already out of both.
    const auto a = std::find(_children.begin(), _children.end(), child);
    if (a == _children.end())
        return;
    _children.erase(a);
    _childrenReversed.erase(std::find(_childrenReversed.begin(), _childrenReversed.end(), child));
    child->onRemoveAsChild(this);
}

TGUIobjectPtr TGUIobject::GetChildAtIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(_children.size()))
        return nullptr;
    // The index follows the sorted order, so it may name another child after AddChild.
    return _children[static_cast<size_t>(i)];
}

void TGUIobject::UpdateChildren() {
    if (_children.empty() || hasOption(OPTION_MANUAL_CHILD_UPDATE))
        return;
    // A child may remove itself while it reacts; keep every child alive.
    TGUIManager& gui = TGUIManager::GetInstance();
    // The buffer stays in use while children run, and a child with children of its own takes one
    // too, so each TakeScratch has to be paired with the ReleaseScratch below.
    std::vector<TGUIobjectPtr>& snapshot = gui.TakeScratch();
    snapshot = _childrenReversed;
    for (const auto& child : snapshot)
        child->Update();
    gui.ReleaseScratch();
}

int TGUIobject::onDrop(const TEventPtr& event) {
    if (event && hasOption(OPTION_ACCEPTS_DROP))
        event->setAccepted(1);
    return 1;
}

int TGUIobject::RestrictContentViewport() {
    const auto r = GetContentScreenRect();
    // An empty area returns 0 and leaves the viewport as it was.
    if (!r || r->GetW() <= 0 || r->GetH() <= 0)
        return 0;
    TGUIManager::GetInstance().RestrictViewport(r->GetIntX(), r->GetIntY(), r->GetIntW(), r->GetIntH());
    return 1;
}

int TGUIobject::RestrictViewport() {
    const auto r = GetScreenRect();
    if (!r || r->GetW() <= 0 || r->GetH() <= 0)
        return 0;
    TGUIManager::GetInstance().RestrictViewport(r->GetIntX(), r->GetIntY(), r->GetIntW(), r->GetIntH());
    return 1;
}

void TGUIobject::ResetViewport() {
    TGUIManager::GetInstance().ResetViewport();
}

void TGUIobject::setFocusedObject(const TGUIobjectPtr& obj) {
    const TGUIobjectPtr old = focusedObject.lock();
    // Both events are triggered while focusedObject still names the old object, so a listener that
    // calls getFocusedObject sees the previous state. Only setFocus on the new object runs after
    // the switch. Passing null just clears the focus, and focusing the same object again repeats
    // onSetFocus without onRemoveFocus.
    if (obj != old && old) {
        TEventSimple::Create("guiobject.onRemoveFocus", nullptr, old, obj)->Trigger();
        old->removeFocus();
    }
    if (obj)
        TEventSimple::Create("guiobject.onSetFocus", nullptr, obj, old)->Trigger();
    focusedObject = obj;
    if (obj)
        obj->setFocus();
    TGUIManager::GetInstance().SortLists();
}

TGUIobjectPtr TGUIobject::getFocusedObject() {
    return focusedObject.lock();
}

int TGUIobject::hasFocus() const {
    const TGUIobjectPtr f = focusedObject.lock();
    return (f && f.get() == this) ? 1 : 0;
}

void TGUIobject::setOption(int bit, int on) {
    if (on)
        _flags |= bit;
    else
        _flags &= ~bit;
}

void TGUIobject::SetStatus(int bit, int on) {
    if (on)
        _status |= bit;
    else
        _status &= ~bit;
}

int TGUIobject::SetSelected(int on) {
    // Compared as truth values, because IsSelected returns 1 while `on` may be any non-zero
    // number. The hooks run before the bit changes and only on a real change, so listeners still
    // read the old state.
    if ((on != 0) != (IsSelected() != 0)) {
        if (on)
            onSelect();
        else
            onDeselect();
    }
    SetStatus(STATUS_SELECTED, on);
    return 1;
}

void TGUIobject::onSelect() {
    Fire("GUIObject.onSelect");
}

void TGUIobject::onDeselect() {
    Fire("GUIObject.onDeselect");
}

void TGUIobject::SetAppearanceChanged(int on) {
    // The own bit has to be set first: parent and children call back into this method, and the
    // IsAppearanceChanged tests end the recursion only at objects already marked. One change
    // thereby reaches the whole connected tree.
    SetStatus(STATUS_APPEARANCE_CHANGED, on);
    TGUIManager& gui = TGUIManager::GetInstance();
    gui.RemoveChangedAppearance(this);
    if (!on)
        return;
    if (const TGUIobjectPtr parent = _parent.lock())
        if (!parent->IsAppearanceChanged())
            parent->SetAppearanceChanged(1);
    for (const auto& child : _children)
        if (!child->IsAppearanceChanged())
            child->SetAppearanceChanged(1);
    gui.AddChangedAppearance(Self());
}

void TGUIobject::disable() {
    if (!IsEnabled())
        return;
    setOption(OPTION_ENABLED, 0);
    mouseIsClicked.reset();
    // Drop what the mouse left behind, so the object does not keep a pressed or hovered look while
    // disabled.
    SetHovered(0);
    SetState("");
    if (hasFocus())
        removeFocus();
}

void TGUIobject::Resize(float w, float h) {
    // Each side is handled alone: Resize(200, 0) changes the width and keeps the height.
    if (w > 0)
        rect.SetW(w);
    if (h > 0)
        rect.SetH(h);
}

int TGUIobject::GetZIndex() const {
    const TGUIobjectPtr parent = _parent.lock();
    // 0 means one above the parent and -1 means level with it. Under a root at 10, a child with 0
    // gets 11, and that child's own child with -1 gets 11 too.
    if (zIndex == 0)
        return parent ? parent->GetZIndex() + 1 : 0;
    if (zIndex == -1)
        return parent ? parent->GetZIndex() : -1;
    return zIndex;
}

void TGUIobject::SetZIndex(int z) {
    zIndex = z;
    TGUIManager::GetInstance().SortLists();
}

void TGUIobject::SetState(const std::string& name, int force) {
    // Stored with a leading dot, ready to be appended to a sprite name: "hover" becomes ".hover",
    // while an empty name stays empty. GetState takes the dot off again.
    const std::string next = name.empty() ? std::string() : "." + name;
    if (next == state && !force)
        return;
    state = next;
}

std::string TGUIobject::GetState() const {
    if (!state.empty() && state[0] == '.')
        return state.substr(1);
    return state;
}

void TGUIobject::SetPadding(float top, float left, float bottom, float right) {
    if (!_padding)
        _padding = std::make_shared<TRectangle>();
    _padding->setTLBR(top, left, bottom, right);
    // Zeros change no size in the base class, but the virtual call gives an override the chance to
    // lay out its content again.
    Resize(0, 0);
}

std::shared_ptr<TRectangle> TGUIobject::GetPadding() {
    if (!_padding)
        _padding = std::make_shared<TRectangle>(0.0f, 0.0f, 0.0f, 0.0f);
    // Returns the live rectangle: writing to it changes the padding without the Resize call that
    // SetPadding makes.
    return _padding;
}

int TGUIobject::isClicked() {
    // Asking a disabled object also discards a click still pending, which is why this method is
    // not const.
    if (!IsEnabled())
        mouseIsClicked.reset();
    return mouseIsClicked ? 1 : 0;
}

std::string TGUIobject::GetLimitToState() const {
    if (!_limitToState.empty())
        return _limitToState;
    const TGUIobjectPtr parent = _parent.lock();
    return parent ? parent->GetLimitToState() : std::string();
}

float TGUIobject::GetScreenAlpha() const {
    const TGUIobjectPtr parent = _parent.lock();
    // Factors multiply up the chain: 0.5 inside a parent of 0.5 gives 0.25.
    return parent ? alpha * parent->GetScreenAlpha() : alpha;
}

float TGUIobject::GetScreenX() const {
    // A dragged object follows the mouse and ignores its parent. Without a handle it is centred:
    // mouse at 300, width 40 and dragged number 2 give 300 - 20 + 10 = 290. The step of 5 per
    // number fans out several objects dragged together.
    if (isDragged() && !hasOption(OPTION_IGNORE_DRAG_POSITION)) {
        const float n = static_cast<float>(TGUIManager::GetInstance().GetDraggedNumber(this));
        const float mx = TMouseManager::GetInstance()->GetX();
        if (handle)
            return mx - handle->x + 5.0f * n;
        return mx - GetScreenWidth() / 2 + 5.0f * n;
    }
    const TGUIobjectPtr parent = _parent.lock();
    if (parent && !hasOption(OPTION_POSITION_ABSOLUTE)) {
        // With the parent at 100, left padding 10 and an own x of 5, this gives 105 with the
        // option and 115 without it.
        if (hasOption(OPTION_IGNORE_PARENT_PADDING))
            return parent->GetScreenX() + rect.GetX();
        return parent->GetContentScreenX() + rect.GetX();
    }
    return rect.GetX();
}

float TGUIobject::GetScreenY() const {
    if (isDragged() && !hasOption(OPTION_IGNORE_DRAG_POSITION)) {
        // Objects dragged together are spread by 7 per number vertically, against 5 horizontally.
        const float n = static_cast<float>(TGUIManager::GetInstance().GetDraggedNumber(this));
        const float my = TMouseManager::GetInstance()->GetY();
        if (handle)
            return my - handle->y / 2 + 7.0f * n;
        return my - GetScreenHeight() / 2 + 7.0f * n;
    }
    const TGUIobjectPtr parent = _parent.lock();
    if (parent && !hasOption(OPTION_POSITION_ABSOLUTE)) {
        if (hasOption(OPTION_IGNORE_PARENT_PADDING))
            return parent->GetScreenY() + rect.GetY();
        return parent->GetContentScreenY() + rect.GetY();
    }
    return rect.GetY();
}

std::shared_ptr<TRectangle> TGUIobject::GetContentScreenRect() const {
    // Not clipped by the parents, unlike GetScreenRect.
    return TRectangle::Create(GetContentScreenX(), GetContentScreenY(), GetContentScreenWidth(),
                              GetContentScreenHeight());
}

std::shared_ptr<TRectangle> TGUIobject::GetScreenRect() const {
    TRectangle r;
    if (!ComputeScreenRect(r))
        return nullptr;
    return std::make_shared<TRectangle>(r);
}

int TGUIobject::ComputeScreenRect(TRectangle& out) const {
    // These objects may show outside their parents, so no clipping takes place and even an empty
    // size counts as success.
    if (isDragged() || hasOption(OPTION_IGNORE_PARENT_LIMITS)) {
        out.setXYWH(GetScreenX(), GetScreenY(), GetScreenWidth(), GetScreenHeight());
        return 1;
    }
    const TGUIobjectPtr parent = _parent.lock();
    if (!parent) {
        out = rect;
        return 1;
    }
    TRectangle parentRect;
    // The parent's rectangle has already been cut by its own ancestors, so one intersection per
    // level is enough. If the parent shows nowhere, neither does the child.
    if (!parent->ComputeScreenRect(parentRect))
        return 0;
    out.setXYWH(GetScreenX(), GetScreenY(), GetScreenWidth(), GetScreenHeight());
    out.Intersect(parentRect);
    return (out.GetW() > 0 && out.GetH() > 0) ? 1 : 0;
}

int TGUIobject::containsXY(float x, float y) const {
    // A dragged object may lie outside its parent, so only its own rectangle counts then.
    if (!isDragged()) {
        const TGUIobjectPtr parent = _parent.lock();
        if (parent && !parent->containsXY(x, y))
            return 0;
    }
    TRectangle r;
    return (ComputeScreenRect(r) && r.ContainsXY(x, y)) ? 1 : 0;
}

TEventPtr TGUIobject::Fire(const std::string& trigger, const std::shared_ptr<TData>& payload,
                           const TObjectPtr& receiver) {
    TEventPtr ev = TEventSimple::Create(trigger, payload, Self(), receiver);
    ev->Trigger();
    return ev;
}

std::shared_ptr<TData> TGUIobject::CoordData(const TVec2D& coord) const {
    auto d = TData::Create();
    d->Add("coord", TGUICoord::Create(coord));
    return d;
}
