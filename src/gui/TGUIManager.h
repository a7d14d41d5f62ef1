#pragma once
// Owner of the retained GUI: every top-level object in drawing order, the
// dragged objects, one update and one draw pass per frame for a screen state,
// and the frame's record of which object took the mouse.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/TData.h"
#include "base/TEventManager.h"
#include "base/TLowerString.h"
#include "base/TMouseManager.h"
#include "base/TVec2D.h"
#include "gui/TGUIobject.h"
#include "resources/TBitmapFont.h"

class TGUIManager {
public:
    static constexpr int NO_Z = -1000;
    static constexpr int PASS_DRAGGED = 1;
    static constexpr int PASS_OTHERS = 2;

    static TGUIManager& GetInstance();
    TGUIManager& Init();

    void SetDefaultFont(const TBitmapFont::Ptr& font) { _defaultfont = font; }
    TBitmapFont::Ptr GetDefaultFont();

    int Add(const TGUIobjectPtr& obj, int skipCheck = 0);
    int Remove(const TGUIobjectPtr& obj);
    static int SortObjects(const TGUIobject* a, const TGUIobject* b);
    void SortLists();
    int AddDragged(const TGUIobjectPtr& obj);
    int RemoveDragged(const TGUIobjectPtr& obj);
    int GetDraggedCount() const { return static_cast<int>(ListDragged.size()); }
    int GetDraggedNumber(const TGUIobject* obj) const;

    int IsState(const TGUIobject* obj, const TLowerString* state) const;
    int haveToHandleObject(const TGUIobject* obj, const TLowerString* state, int fromZ, int toZ) const;

    std::vector<TGUIobjectPtr> GetObjectsByPos(const TVec2D& coord, const TLowerString* limitState = nullptr,
                                               int includeDragged = 0, int requiredFlags = 0, int limit = 0);
    TGUIobjectPtr GetFirstObjectByPos(const TVec2D& coord, const TLowerString* limitState = nullptr,
                                      int includeDragged = 0, int requiredFlags = 0);
    void DisplaceGUIobjects(const TLowerString* state, float dx, float dy);

    TGUIobjectPtr GetFocus() const { return TGUIobject::getFocusedObject(); }
    int SetFocus(const TGUIobjectPtr& obj);
    void ResetFocus();
    TGUIobjectPtr GetKeystrokeReceiver() const { return _keystrokeReceivingObject.lock(); }
    void SetKeystrokeReceiver(const TGUIobjectPtr& obj);

    void StartUpdates();
    void EndUpdates();
    void UpdateElementswithChangedAppearance();

    void Update(const TLowerString* state, int fromZ = NO_Z, int toZ = NO_Z, int which = 3);
    void Draw(const TLowerString* state, int fromZ = NO_Z, int toZ = NO_Z, int which = 3);
    // Convenience forms taking the state name as text ("" = every state).
    void Update(const std::string& state, int fromZ = NO_Z, int toZ = NO_Z, int which = 3);
    void Draw(const std::string& state, int fromZ = NO_Z, int toZ = NO_Z, int which = 3);

    void RestrictViewport(int x, int y, int w, int h);
    void ResetViewport();

    // The manager's listener for "guiobject.onDrop": finds and asks the target.
    static int onDrop(const TEventPtr& event);

    // Appearance bookkeeping used by TGUIobject::SetAppearanceChanged.
    void AddChangedAppearance(const TGUIobjectPtr& obj);
    void RemoveChangedAppearance(const TGUIobject* obj);

    // Drops every object and frame record (tests start clean).
    void Reset();

    // Reused snapshot buffers, one per nesting level of the passes: walking a
    // copy lets objects leave lists while they react, without a heap copy
    // per frame. Every Take is paired with a Release.
    std::vector<TGUIobjectPtr>& TakeScratch();
    void ReleaseScratch();

    float globalScale = 1.0f;
    std::shared_ptr<TLowerString> currentState;
    std::shared_ptr<TData> config = TData::Create();
    std::vector<TGUIobjectPtr> List;
    std::vector<TGUIobjectPtr> ListDragged;
    std::vector<TGUIobjectPtr> elementsWithChangedAppearance;
    TMouseManager::Flags UpdateState_mouseButtonDown{};
    TMouseManager::Flags UpdateState_mouseButtonHit{};
    int UpdateState_mouseScrollwheelMovement = 0;
    std::array<TGUIobjectPtr, 3> UpdateState_foundHitObject{};
    TGUIobjectPtr UpdateState_foundHoverObject;
    TGUIobjectPtr UpdateState_foundFocusObject;
    TBitmapFont::Ptr _defaultfont;
    int _ignoreMouse = 0;
    std::weak_ptr<TGUIobject> _keystrokeReceivingObject;

private:
    TGUIManager() = default;
    const TLowerString* CurrentState() const { return currentState.get(); }
    void SetCurrentState(const TLowerString* state);
    void TriggerPassEvent(int kind, const TGUIobjectPtr& obj);

    // A deque: taking a deeper buffer must not move the ones in use.
    std::deque<std::vector<TGUIobjectPtr>> _scratch;
    size_t _scratchDepth = 0;
    std::vector<std::shared_ptr<TTooltipBase>> _tooltipsToDraw;
    TEventPtr _passEvents[2];

    static std::vector<TEventLinkPtr>& Links();
};

// Stable insertion sort that stays inside the range even when the drawing
// order is not consistent (ancestor, drag, focus and z rules can contradict).
void GuiStableSort(std::vector<TGUIobjectPtr>& list, int descending);
