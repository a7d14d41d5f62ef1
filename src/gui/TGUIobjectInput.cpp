// The reacting half of a GUI object: the per-frame mouse reaction with its
// events, and dragging and dropping.
#include "base/TEventSimple.h"
#include "base/TMouseManager.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TGUIobject.h"
#include "gui/TTooltipBase.h"

namespace {
// "OnMouseOver" and "OnMouseDown" fire in every frame an object holds the
// hover (or the press): their events are reused while no listener kept the
// event, its data or the value in it.
struct TReusedEvent {
    const char* trigger;
    const char* key;
    // These handles are the struct's own references, and Reusable() counts holders against them.
    // Copying one of them elsewhere raises the count and forces a fresh event.
    TEventPtr event;
    std::shared_ptr<TData> data;
    TObjectPtr value;

    bool Reusable() const {
        // With no listener holding on, the event has one owner (this struct), the data two (this
        // struct and the event) and the value two (this struct and the data). The pointer
        // comparison and Count() also reject an event whose data was swapped or extended by a
        // listener.
        return event && event.use_count() == 1 && event->_data == data && data.use_count() == 2 &&
               data->Count() == 1 && value.use_count() == 2;
    }
    // `make` builds the value when the event has to be made anew.
    template <class Make> const TEventPtr& Prepare(const TObjectPtr& sender, Make make) {
        if (!Reusable()) {
            value = make();
            data = TData::Create();
            data->Add(key, value);
            event = TEventSimple::Create(trigger, data, sender);
        } else {
            // A reused event still carries the last dispatch's sender, receiver and status.
            // Without this reset an earlier veto or acceptance would leak into the new dispatch.
            // The value is left as it was, so a caller whose value changes must write it after
            // Prepare().
            event->_sender = sender;
            event->_receiver.reset();
            event->_status = 0;
        }
        return event;
    }
    void Release() {
        // The event is static, so its sender is cleared to keep it from pointing at the object
        // between dispatches. A listener that kept the event still finds its sender.
        if (event && event.use_count() == 1)
            event->_sender.reset();
    }
};

TReusedEvent& HoverEvent() {
    static TReusedEvent ev{"guiobject.OnMouseOver", "coord", nullptr, nullptr, nullptr};
    return ev;
}

TReusedEvent& MouseDownEvent() {
    static TReusedEvent ev{"guiobject.OnMouseDown", "button", nullptr, nullptr, nullptr};
    return ev;
}

std::shared_ptr<TData> ButtonData(int button, const TVec2D* coord) {
    auto d = TData::Create();
    d->AddNumber("button", button);
    if (coord)
        d->Add("coord", TGUICoord::Create(*coord));
    return d;
}
} // namespace

void TGUIobject::Update() {
    if (!IsEnabled())
        return;
    // Children go first so that they can claim the press, the hover and the click before their
    // parent looks at them. A disabled object has already returned, which leaves its children
    // without an update too.
    UpdateChildren();
    if (IsAppearanceChanged()) {
        onStatusAppearanceChange();
        SetAppearanceChanged(0);
    }
    UpdateMouse();
    // Tooltips of managed objects are served by the manager's pass.
    if (_tooltip && !hasOption(OPTION_MANAGED) && !isDragged()) {
        // Passed on after UpdateMouse() so that the tooltip sees the hover state of this frame.
        _tooltip->SetOption(TTooltipBase::OPTION_MANUALLY_HOVERED, IsHovered());
        _tooltip->Update();
    }
}

// Objects compete through the manager's UpdateState_ fields: whoever handles a press, hover or
// click marks it there, and objects updated later see the mark and back off. Update order
// therefore decides who reacts.
void TGUIobject::UpdateMouse() {
    TGUIManager& gui = TGUIManager::GetInstance();
    TMouseManager& mouse = *TMouseManager::GetInstance();
    if (gui._ignoreMouse)
        return;
    // The flag reads zero when the button is up, but also when an object updated earlier took the
    // press. Both end the press here.
    if (!gui.UpdateState_mouseButtonDown[1]) {
        mouseIsDown.reset();
        SetState("");
    }

    const int clicked1 = (mouse.isClicked(1) || mouse.GetClicks(1) > 0) ? 1 : 0;
    TVec2D p = mouse.GetPosition();
    // The mouse may have moved since the click, so the hit test and the events below use the place
    // where it was clicked.
    if (clicked1)
        if (const auto cp = mouse.GetClickPosition(1))
            p = *cp;

    const int inside = containsXY(p.x, p.y);
    // A dragged object keeps its state even when the mouse outruns its rectangle.
    if (!inside && !isDragged()) {
        mouseIsClicked.reset();
        SetHovered(0);
        SetState("");
    }
    if (inside && gui.UpdateState_mouseScrollwheelMovement != 0) {
        auto d = TData::Create();
        d->AddNumber("value", gui.UpdateState_mouseScrollwheelMovement);
        d->Add("coord", TGUICoord::Create(p));
        // An unaccepted movement stays in place for the objects updated after this one.
        if (Fire("guiobject.OnScrollwheel", d)->isAccepted())
            gui.UpdateState_mouseScrollwheelMovement = 0;
    }
    if (!inside && !isDragged())
        return;
    if (gui.GetDraggedCount() > 0 && !isDragged())
        return;

    // Press: the front-most object under the mouse takes the held button.
    if (IsClickable() && gui.UpdateState_mouseButtonDown[1] && IsEnabled()) {
        // The position is stored once per press and stays until the button is released or taken,
        // so focus is requested once and not in every held frame.
        if (!mouseIsDown) {
            if (hasOption(OPTION_FOCUS_ON_PRESS))
                gui.SetFocus(Self());
            mouseIsDown = p.Copy();
        }
        gui.UpdateState_mouseButtonDown[1] = 0;
        gui.UpdateState_mouseButtonHit[1] = 0;
    }

    // The enabled state is asked again because a scroll listener may have changed it.
    if (gui.UpdateState_foundHoverObject || !IsEnabled())
        return;
    const TGUIobjectPtr self = Self();
    if (!isDragged()) {
        if (!IsHovered()) {
            // Fired before SetHovered(1), so listeners still see the object as not hovered.
            Fire("guiobject.OnMouseEnter");
            SetHovered(1);
        }
        gui.UpdateState_foundHoverObject = self;
    }
    {
        TReusedEvent& hover = HoverEvent();
        hover.Prepare(self, [&p] { return TGUICoord::Create(p); });
        // A reused value holds the previous position. The cast holds because the lambda above
        // creates the value as a TGUICoord.
        static_cast<TGUICoord&>(*hover.value).vec = p;
        onMouseOver(hover.event);
        hover.event->Trigger();
        hover.Release();
    }
    if (!mouseIsDown) {
        SetState("hover");
    } else {
        SetState("active");
        TReusedEvent& down = MouseDownEvent();
        down.Prepare(self, [] { return std::make_shared<TDoubleData>(1.0); });
        down.event->Trigger();
        down.Release();
    }
    if (!IsClickable())
        return;

    // A long left click stands in for a right click: it is reported as button 2 but uses up the
    // hit of button 1. The return further down then keeps the same gesture from also counting as a
    // left click.
    const int longClicked = mouse.isLongClicked(1);
    if ((mouse.isClicked(2) || longClicked) && !gui.UpdateState_foundHitObject[1]) {
        auto ev = TEventSimple::Create("guiobject.OnClick", ButtonData(2, &p), self);
        onClick(ev);
        ev->Trigger();
        if (longClicked)
            gui.UpdateState_mouseButtonHit[1] = 0;
        else
            gui.UpdateState_mouseButtonHit[2] = 0;
        gui.UpdateState_foundHitObject[1] = self;
    }

    if (gui.UpdateState_foundHitObject[0] || longClicked)
        return;
    int reacted = 0;
    if (mouse.isHit(1)) {
        auto ev = TEventSimple::Create("guiobject.OnHit", ButtonData(1, &p), self);
        onHit(ev);
        ev->Trigger();
        reacted = 1;
    }
    if (clicked1) {
        const auto cp = mouse.GetClickPosition(1);
        mouseIsClicked = cp ? cp->Copy() : p.Copy();
        const auto d = ButtonData(1, &p);
        if (mouse.isDoubleClicked(1, 1)) {
            auto ev = TEventSimple::Create("guiobject.OnDoubleClick", d, self);
            onDoubleClick(ev);
            ev->Trigger();
        } else if (mouse.isSingleClicked(1)) {
            auto ev = TEventSimple::Create("guiobject.OnSingleClick", d, self);
            onSingleClick(ev);
            ev->Trigger();
        } else {
            auto ev = TEventSimple::Create("guiobject.OnClick", d, self);
            onClick(ev);
            ev->Trigger();
        }
        // Reset after the handlers ran, so that the same click is not handled again.
        mouse.ResetClicked(1);
        reacted = 1;
    }
    if (reacted) {
        gui.UpdateState_mouseButtonHit[1] = 0;
        gui.UpdateState_foundHitObject[0] = self;
    }
}

int TGUIobject::drag(const TVec2D* coord) {
    if (!isDragable() || isDragged())
        return 0;
    // Taken before the object joins the dragged list, while it still has its own position.
    // dropBackToOrigin() reads it later.
    positionBackup = TVec2D::Create(GetScreenX(), GetScreenY());
    const TVec2D at = coord ? *coord : TMouseManager::GetInstance()->GetPosition();
    if (Fire("guiobject.onTryDrag", CoordData(at))->isVeto())
        return 0;
    if (Fire("guiobject.onDrag", CoordData(at))->isVeto())
        return 0;
    TGUIManager& gui = TGUIManager::GetInstance();
    gui.AddDragged(Self());
    gui.SortLists();
    onFinishDrag(Fire("guiobject.onFinishDrag", CoordData(at)));
    return 1;
}

int TGUIobject::drop(const TVec2D* coord, int force) {
    if (!isDragged())
        return 0;
    TVec2D at = TMouseManager::GetInstance()->GetPosition();
    // An x of -1 means that no position was given, so the mouse position stays in use.
    if (coord && coord->x != -1.0f)
        at = *coord;
    if (Fire("guiobject.onTryDrop", CoordData(at))->isVeto())
        return 0;
    const TEventPtr dropEvent = Fire("guiobject.onDrop", CoordData(at));
    // force overrides a veto of onDrop; a veto of onTryDrop has already returned above. The
    // receiver set during onDrop is handed on to the closing event in both outcomes.
    if (force || !dropEvent->isVeto()) {
        TGUIManager& gui = TGUIManager::GetInstance();
        gui.RemoveDragged(Self());
        gui.SortLists();
        onFinishDrop(Fire("guiobject.onFinishDrop", CoordData(at), dropEvent->GetReceiver()));
        return 1;
    }
    Fire("guiobject.onDropFailed", CoordData(at), dropEvent->GetReceiver());
    return 0;
}

int TGUIobject::dropBackToOrigin() {
    if (!positionBackup)
        return 0;
    // Copied because listeners running inside drop() may start a new drag, which replaces
    // positionBackup and would leave a pointer to it dangling.
    const TVec2D home = *positionBackup;
    drop(&home, 1);
    return 1;
}
