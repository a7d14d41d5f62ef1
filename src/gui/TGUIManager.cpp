/*
 * Keeps the GUI's object lists in order and answers which object lies at a point, is being dragged
 * or has the focus. List runs from back to front, so position lookups walk it backwards, while
 * ListDragged is sorted the other way round; both follow SortObjects. StartUpdates opens a frame
 * by copying the mouse state and clearing the found objects, and EndUpdates closes it by dropping
 * the focus after a click on nothing. Objects with a changed appearance wait in a queue that is
 * worked off separately.
 */
#include "gui/TGUIManager.h"

#include <algorithm>
#include <cctype>

#include "app/TGraphicsManager.h"
#include "app/TRenderConfig.h"
#include "base/TEventSimple.h"
#include "core/Time.h"
#include "gui/TGUICoord.h"
#include "gui/TTooltipBase.h"
#include "resources/TBitmapFontManager.h"

namespace {
bool Contains(const std::vector<TGUIobjectPtr>& list, const TGUIobject* obj) {
    for (const auto& o : list)
        if (o.get() == obj)
            return true;
    return false;
}

void Erase(std::vector<TGUIobjectPtr>& list, const TGUIobject* obj) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [obj](const TGUIobjectPtr& o) { return o.get() == obj; }),
        list.end());
}
bool IsAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool EqualAsciiNoCase(const char* a, size_t na, const char* b, size_t nb) {
    if (na != nb)
        return false;
    for (size_t i = 0; i < na; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A "|"-separated field of `fields` equals one of `text`, ignoring case. This
// runs for every object in every pass: plain ASCII names are compared in
// place, anything else goes through the full lower-casing.
int HasSharedField(const std::string& fields, const std::string& text) {
    if (!IsAscii(fields) || !IsAscii(text))
        return TLowerString::HasSplitFieldInSplitText(fields, text, "|");
    // For "game|menu" against "MENU" the field at 0 to 4 fails, then a becomes 5 and the field at
    // 5 to 9 matches. Empty fields are skipped, so they match nothing.
    size_t a = 0;
    while (a <= fields.size()) {
        size_t ae = fields.find('|', a);
        if (ae == std::string::npos)
            ae = fields.size();
        if (ae > a) {
            size_t b = 0;
            while (b <= text.size()) {
                size_t be = text.find('|', b);
                if (be == std::string::npos)
                    be = text.size();
                if (be > b && EqualAsciiNoCase(fields.data() + a, ae - a, text.data() + b, be - b))
                    return 1;
                b = be + 1;
            }
        }
        a = ae + 1;
    }
    return 0;
}
} // namespace

void GuiStableSort(std::vector<TGUIobjectPtr>& list, int descending) {
    // Insertion sort: every comparison is between neighbours inside the range,
    // and equal elements keep their order.
    for (size_t i = 1; i < list.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            int c = TGUIManager::SortObjects(list[j - 1].get(), list[j].get());
            // Flipping the sign instead of reversing the list keeps equal elements in their order
            // when sorting descending too.
            if (descending)
                c = -c;
            if (c <= 0)
                break;
            std::swap(list[j - 1], list[j]);
        }
    }
}

std::vector<TEventLinkPtr>& TGUIManager::Links() {
    static std::vector<TEventLinkPtr> links;
    return links;
}

TGUIManager& TGUIManager::GetInstance() {
    // The static holds a plain pointer, so no destructor of the manager runs at exit. Init runs
    // inside this initialisation and must not call GetInstance itself.
    static TGUIManager* instance = [] {
        auto* m = new TGUIManager();
        m->Init();
        return m;
    }();
    return *instance;
}

TGUIManager& TGUIManager::Init() {
    TEventManager& events = TEventManager::GetInstance();
    // Drops the links of an earlier Init first; otherwise a second call would leave two listeners
    // handling the same drop.
    events.unregisterListenersByLinks(Links());
    Links().clear();
    Links().push_back(events.registerListenerFunction("guiobject.onDrop", &TGUIManager::onDrop));
    config->AddNumber("panelGap", 10.0);
    UpdateState_mouseButtonDown.fill(0);
    UpdateState_mouseButtonHit.fill(0);
    UpdateState_foundHitObject.fill(nullptr);
    return *this;
}

TBitmapFont::Ptr TGUIManager::GetDefaultFont() {
    // Fetched on first use and kept until SetDefaultFont or Reset replaces or clears it.
    if (!_defaultfont)
        _defaultfont = GetBitmapFontManager().GetDefaultFont();
    return _defaultfont;
}

// Returns 1 only when the check was wanted and the object was already listed. A null object and a
// successful insertion both give 0.
int TGUIManager::Add(const TGUIobjectPtr& obj, int skipCheck) {
    if (!obj)
        return 0;
    obj->setOption(TGUIobject::OPTION_MANAGED, 1);
    // Even when told to skip the check, a second entry would make the object
    // react and draw twice per frame.
    if (Contains(List, obj.get()))
        return skipCheck ? 0 : 1;
    List.push_back(obj);
    SortLists();
    return 0;
}

// Also ends a running drag. The result is 1 for any non-null object, listed or not.
int TGUIManager::Remove(const TGUIobjectPtr& obj) {
    if (!obj)
        return 0;
    obj->setOption(TGUIobject::OPTION_MANAGED, 0);
    Erase(List, obj.get());
    RemoveDragged(obj);
    return 1;
}

// A positive result puts a after b in List, so a is drawn above b. The rules rank from strong to
// weak: ancestry, dragging, focus, z index. A child therefore stays above its parent even with a
// smaller z index.
int TGUIManager::SortObjects(const TGUIobject* a, const TGUIobject* b) {
    if (a && !b)
        return 1;
    if (!a)
        return b ? -1 : 0;
    if (a->HasParent(b))
        return 1;
    if (b->HasParent(a))
        return -1;
    const int ad = a->isDragged(), bd = b->isDragged();
    if (ad && bd) {
        // The object dragged for longer ranks higher: start times 100 for a and 250 for b give 1.
        if (a->_timeDragged < b->_timeDragged)
            return 1;
        if (a->_timeDragged > b->_timeDragged)
            return -1;
        return 0;
    }
    if (ad)
        return 1;
    if (bd)
        return -1;
    if (a->hasFocus())
        return 1;
    if (b->hasFocus())
        return -1;
    const int az = a->GetZIndex(), bz = b->GetZIndex();
    return az > bz ? 1 : (az < bz ? -1 : 0);
}

void TGUIManager::SortLists() {
    GuiStableSort(List, 0);
}

int TGUIManager::AddDragged(const TGUIobjectPtr& obj) {
    if (!obj)
        return 0;
    obj->setOption(TGUIobject::OPTION_DRAGGED, 1);
    // The start time must be set before the sort below, which ranks dragged objects by it.
    obj->_timeDragged = static_cast<int>(Time::GetAppTimeGone());
    if (Contains(ListDragged, obj.get()))
        return 0;
    ListDragged.push_back(obj);
    GuiStableSort(ListDragged, 1);
    return 1;
}

int TGUIManager::RemoveDragged(const TGUIobjectPtr& obj) {
    if (!obj)
        return 0;
    obj->setOption(TGUIobject::OPTION_DRAGGED, 0);
    obj->_timeDragged = 0;
    Erase(ListDragged, obj.get());
    return 1;
}

int TGUIManager::GetDraggedNumber(const TGUIobject* obj) const {
    for (size_t i = 0; i < ListDragged.size(); ++i)
        if (ListDragged[i].get() == obj)
            return static_cast<int>(i);
    // An object that is not dragged gets 0 as well, the same number as the first dragged one.
    return 0;
}

// A null state matches whatever the object is. An object without a state limit does not match a
// plain ASCII state name here, so callers that want it included must test for the empty limit
// first, as haveToHandleObject does.
int TGUIManager::IsState(const TGUIobject* obj, const TLowerString* state) const {
    if (!state)
        return 1;
    if (!obj)
        return 0;
    return HasSharedField(obj->GetLimitToState(), state->ToString());
}

int TGUIManager::haveToHandleObject(const TGUIobject* obj, const TLowerString* state, int fromZ,
                                    int toZ) const {
    if (!obj)
        return 0;
    // The parents are checked first with the same arguments, so a child is skipped when its parent
    // is hidden, out of the z range or bound to another state.
    if (const TGUIobjectPtr parent = obj->GetParentObject())
        if (!haveToHandleObject(parent.get(), state, fromZ, toZ))
            return 0;
    if (!obj->IsVisible())
        return 0;
    const int z = obj->GetZIndex();
    // Both bounds are inclusive: with fromZ 0 and toZ 100 an object at 100 passes and one at 101
    // does not. NO_Z switches a bound off.
    if (toZ != NO_Z && z > toZ)
        return 0;
    if (fromZ != NO_Z && z < fromZ)
        return 0;
    // An object without a limit belongs to every state and passes below.
    if (state && !obj->GetLimitToState().empty())
        return IsState(obj, state);
    return 1;
}

// The result starts with the topmost object, because List is walked from its end. A null
// limitState means the state of the latest pass, and a limit of 0 means no limit.
std::vector<TGUIobjectPtr> TGUIManager::GetObjectsByPos(const TVec2D& coord, const TLowerString* limitState,
                                                        int includeDragged, int requiredFlags, int limit) {
    if (!limitState)
        limitState = CurrentState();
    std::vector<TGUIobjectPtr> result;
    const std::vector<TGUIobjectPtr> snapshot = List;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const TGUIobjectPtr& obj = *it;
        if (limit > 0 && static_cast<int>(result.size()) >= limit)
            break;
        if (!haveToHandleObject(obj.get(), limitState, NO_Z, NO_Z))
            continue;
        if (!includeDragged && obj->isDragged())
            continue;
        // The drop option is the one flag looked at in requiredFlags.
        if ((requiredFlags & TGUIobject::OPTION_ACCEPTS_DROP) &&
            !obj->hasOption(TGUIobject::OPTION_ACCEPTS_DROP))
            continue;
        TRectangle r;
        // An object that cannot give a screen rectangle is left out, as is one that does not
        // contain the point.
        if (!obj->ComputeScreenRect(r) || !r.ContainsXY(coord.x, coord.y))
            continue;
        result.push_back(obj);
    }
    return result;
}

TGUIobjectPtr TGUIManager::GetFirstObjectByPos(const TVec2D& coord, const TLowerString* limitState,
                                               int includeDragged, int requiredFlags) {
    auto found = GetObjectsByPos(coord, limitState, includeDragged, requiredFlags, 1);
    return found.empty() ? nullptr : found.front();
}

void TGUIManager::DisplaceGUIobjects(const TLowerString* state, float dx, float dy) {
    for (const auto& obj : List)
        if (IsState(obj.get(), state))
            obj->Move(dx, dy);
}

int TGUIManager::SetFocus(const TGUIobjectPtr& obj) {
    // Recorded even when the object already has the focus, because EndUpdates reads it to tell
    // whether something took the focus this frame.
    if (obj)
        UpdateState_foundFocusObject = obj;
    if (obj && obj->hasFocus())
        return 0;
    // A null object ends up here too: it clears the focus and the keystroke receiver and returns
    // 1.
    TGUIobject::setFocusedObject(obj);
    SetKeystrokeReceiver(obj);
    return 1;
}

void TGUIManager::ResetFocus() {
    TGUIobject::setFocusedObject(nullptr);
    SetKeystrokeReceiver(nullptr);
}

void TGUIManager::SetKeystrokeReceiver(const TGUIobjectPtr& obj) {
    if (obj && obj->hasOption(TGUIobject::OPTION_RECEIVES_KEYSTROKES))
        _keystrokeReceivingObject = obj;
    else
        _keystrokeReceivingObject.reset();
}

// Must run before the frame's passes: they work on this copy of the mouse state, and finds left
// from the last frame would pass for new ones.
void TGUIManager::StartUpdates() {
    TMouseManager& mouse = *TMouseManager::GetInstance();
    UpdateState_mouseScrollwheelMovement = mouse.GetScrollwheelMovement();
    UpdateState_mouseButtonDown = mouse.GetAllStatusDown();
    UpdateState_mouseButtonHit = mouse.GetAllStatusHit();
    UpdateState_foundFocusObject.reset();
    UpdateState_foundHoverObject.reset();
    UpdateState_foundHitObject.fill(nullptr);
}

void TGUIManager::EndUpdates() {
    // Only a click on empty space removes the focus. The press that gave an
    // object the focus came frames before its click completes, so a click that
    // some object took keeps the focus too.
    if (TMouseManager::GetInstance()->isClicked(1) && !UpdateState_foundFocusObject &&
        !UpdateState_foundHitObject[0] && GetFocus())
        ResetFocus();
    // The request to ignore the mouse lasts until the end of the frame at the latest.
    _ignoreMouse = 0;
}

void TGUIManager::AddChangedAppearance(const TGUIobjectPtr& obj) {
    if (obj && !Contains(elementsWithChangedAppearance, obj.get()))
        elementsWithChangedAppearance.push_back(obj);
}

void TGUIManager::RemoveChangedAppearance(const TGUIobject* obj) {
    Erase(elementsWithChangedAppearance, obj);
}

void TGUIManager::UpdateElementswithChangedAppearance() {
    if (elementsWithChangedAppearance.empty())
        return;
    // A refresh may flag further objects or take some off the queue, which would break a walk over
    // the queue itself.
    const std::vector<TGUIobjectPtr> copy = elementsWithChangedAppearance;
    for (const auto& obj : copy) {
        // Skips an object whose flag was cleared by the refresh of an earlier one.
        if (!obj->IsAppearanceChanged())
            continue;
        obj->onStatusAppearanceChange();
        // Cleared after the refresh, so a flag the object raises on itself while refreshing is
        // cleared as well.
        obj->SetAppearanceChanged(0);
    }
}

void TGUIManager::RestrictViewport(int x, int y, int w, int h) {
    // Pushed even when the size is not positive and the viewport stays as it is, so each call
    // needs its ResetViewport.
    TRenderConfig::Push();
    if (w > 0 && h > 0)
        TGraphicsManager::GetInstance()->SetViewport(x, y, w, h);
}

void TGUIManager::ResetViewport() {
    TRenderConfig::Pop();
}

// The drop listener, config and globalScale are left as they are, so Init need not run again.
void TGUIManager::Reset() {
    List.clear();
    ListDragged.clear();
    elementsWithChangedAppearance.clear();
    UpdateState_foundHitObject.fill(nullptr);
    UpdateState_foundHoverObject.reset();
    UpdateState_foundFocusObject.reset();
    UpdateState_mouseButtonDown.fill(0);
    UpdateState_mouseButtonHit.fill(0);
    UpdateState_mouseScrollwheelMovement = 0;
    _keystrokeReceivingObject.reset();
    _ignoreMouse = 0;
    _defaultfont.reset();
    currentState.reset();
    TGUIobject::setFocusedObject(nullptr);
}
