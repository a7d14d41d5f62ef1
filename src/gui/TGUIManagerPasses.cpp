// The manager's per-frame passes and its drop listener.
#include "base/TEventSimple.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TTooltipBase.h"

namespace {
bool Contains(const std::vector<TGUIobjectPtr>& list, const TGUIobject* obj) {
    for (const auto& o : list)
        if (o.get() == obj)
            return true;
    return false;
}
} // namespace

// Hands out the buffer at the current depth and goes one level deeper. Calls have to nest like a
// stack, because ReleaseScratch clears the one taken last.
std::vector<TGUIobjectPtr>& TGUIManager::TakeScratch() {
    if (_scratch.size() <= _scratchDepth)
        _scratch.emplace_back();
    std::vector<TGUIobjectPtr>& s = _scratch[_scratchDepth++];
    s.clear();
    return s;
}

void TGUIManager::ReleaseScratch() {
    // Clearing drops the object references, so a finished pass keeps nothing alive, while the
    // vector's capacity stays for the next frame.
    if (_scratchDepth > 0)
        _scratch[--_scratchDepth].clear();
}

void TGUIManager::SetCurrentState(const TLowerString* state) {
    if (!state) {
        currentState.reset();
        return;
    }
    // Stores a copy, since the caller's name may be a local that ends with the pass, as in the
    // text form of Update. An unchanged name costs no allocation.
    if (!currentState || currentState->ToString() != state->ToString())
        currentState = std::make_shared<TLowerString>(state->ToString());
}

void TGUIManager::TriggerPassEvent(int kind, const TGUIobjectPtr& obj) {
    // These fire for every object in every frame: reuse one event per kind
    // while no listener kept a reference to it.
    static const char* const names[2] = {"guiobject.onUpdate", "guiobject.onDraw"};
    TEventPtr& ev = _passEvents[kind];
    // A count above 1 means a listener still holds the event, and rewriting it would change what
    // that listener sees.
    if (!ev || ev.use_count() > 1) {
        ev = TEventSimple::Create(names[kind], nullptr, obj);
    } else {
        ev->_sender = obj;
        ev->_receiver.reset();
        // Accept or veto marks from the previous object must not carry over to this one.
        ev->_status = 0;
    }
    ev->Trigger();
    // Kept by a listener: it keeps its sender, and the next object gets a new event.
    if (ev.use_count() == 1)
        ev->_sender.reset();
}

void TGUIManager::Update(const std::string& state, int fromZ, int toZ, int which) {
    if (state.empty())
        return Update(static_cast<const TLowerString*>(nullptr), fromZ, toZ, which);
    const TLowerString name(state);
    Update(&name, fromZ, toZ, which);
}

void TGUIManager::Draw(const std::string& state, int fromZ, int toZ, int which) {
    if (state.empty())
        return Draw(static_cast<const TLowerString*>(nullptr), fromZ, toZ, which);
    const TLowerString name(state);
    Draw(&name, fromZ, toZ, which);
}

// Updates the dragged objects first and then the others from top to bottom, so an upper object
// gets its turn at the mouse before those below it.
void TGUIManager::Update(const TLowerString* state, int fromZ, int toZ, int which) {
    SetCurrentState(state);
    // Runs before the objects do, so they work with their refreshed size.
    UpdateElementswithChangedAppearance();
    // Taken outside the test because the second half reads it too. Without PASS_DRAGGED it stays
    // empty, and dragged objects in List are updated along with the others.
    std::vector<TGUIobjectPtr>& dragged = TakeScratch();
    if (which & PASS_DRAGGED) {
        dragged = ListDragged;
        for (const auto& obj : dragged) {
            if (!haveToHandleObject(obj.get(), state, fromZ, toZ))
                continue;
            obj->Update();
            TriggerPassEvent(0, obj);
        }
    }
    if (which & PASS_OTHERS) {
        std::vector<TGUIobjectPtr>& all = TakeScratch();
        all = List;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const TGUIobjectPtr& obj = *it;
            // Compares with the snapshot, not the drag flag: an object dropped during the first
            // half is no longer dragged but has had its update.
            if (Contains(dragged, obj.get()) || !haveToHandleObject(obj.get(), state, fromZ, toZ))
                continue;
            obj->Update();
            if (const auto tip = obj->GetTooltip()) {
                tip->SetOption(TTooltipBase::OPTION_MANUALLY_HOVERED, obj->IsHovered());
                tip->Update();
            }
            TriggerPassEvent(0, obj);
        }
        ReleaseScratch();
    }
    ReleaseScratch();
}

// Draws the undragged objects from bottom to top, then their tooltips, then the dragged objects
// above everything.
void TGUIManager::Draw(const TLowerString* state, int fromZ, int toZ, int which) {
    SetCurrentState(state);
    UpdateElementswithChangedAppearance();
    if (which & PASS_OTHERS) {
        std::vector<TGUIobjectPtr>& all = TakeScratch();
        all = List;
        // Tooltips go above every undragged object; a nested pass keeps its own.
        const size_t firstTip = _tooltipsToDraw.size();
        for (const auto& obj : all) {
            // Dragged objects are left to the second half, even when this call does not ask for
            // it.
            if (obj->isDragged() || !haveToHandleObject(obj.get(), state, fromZ, toZ) || !obj->IsVisible())
                continue;
            obj->Draw();
            if (const auto tip = obj->GetTooltip())
                if (obj->IsEnabled())
                    _tooltipsToDraw.push_back(tip);
            TriggerPassEvent(1, obj);
        }
        for (size_t i = firstTip; i < _tooltipsToDraw.size(); ++i)
            _tooltipsToDraw[i]->Render(0, 0);
        // Cuts back to the mark. If an outer pass has collected three tooltips, firstTip is 3, and
        // only entries from index 3 on are rendered and removed here.
        _tooltipsToDraw.resize(firstTip);
        ReleaseScratch();
    }
    if (which & PASS_DRAGGED) {
        std::vector<TGUIobjectPtr>& dragged = TakeScratch();
        dragged = ListDragged;
        // The object dragged longest stands first in ListDragged, so walking backwards draws it
        // last and on top.
        for (auto it = dragged.rbegin(); it != dragged.rend(); ++it) {
            if (!haveToHandleObject(it->get(), state, fromZ, toZ))
                continue;
            (*it)->Draw();
            TriggerPassEvent(1, *it);
        }
        ReleaseScratch();
    }
}

// Looks for a target under the drop point, then asks the listeners in two rounds. Returns 1 only
// when neither round vetoes; a drop without a target or with a veto marks the event as vetoed.
int TGUIManager::onDrop(const TEventPtr& event) {
    if (!event)
        return 0;
    const TObjectPtr sender = event->GetSender();
    if (!sender || !sender->IsA("TGUIobject"))
        return 0;
    const auto dropped = std::static_pointer_cast<TGUIobject>(sender);
    const auto data = event->GetData();
    const TVec2D* coord = TGUICoord::FromData(data.get());
    // A missing payload ends here too, so data is not null below. The coord object must stay in
    // the payload until the end, since coord points into it.
    if (!coord)
        return 0;

    TGUIManager& gui = GetInstance();
    // Topmost first and dragged objects included, so the upper acceptor wins.
    const auto candidates = gui.GetObjectsByPos(*coord, nullptr, 1, TGUIobject::OPTION_ACCEPTS_DROP, 0);
    TGUIobjectPtr target;
    // A receiver already set on the event serves as the target unless a candidate accepts.
    if (const TObjectPtr r = event->GetReceiver(); r && r->IsA("TGUIobject"))
        target = std::static_pointer_cast<TGUIobject>(r);
    const TGUIobjectPtr source = dropped->GetParentObject();

    if (!event->isAccepted()) {
        for (const auto& c : candidates) {
            // The dropped object may lie under the point itself and must not become its own
            // target.
            if (!c || c == dropped)
                continue;
            // A veto ends the search as well, so lower candidates are not asked.
            if (event->isAccepted() || event->isVeto())
                break;
            c->onDrop(event);
            if (event->isAccepted()) {
                target = c;
                data->Add("dropTarget", c);
            }
        }
    }
    if (!target && !event->isAccepted()) {
        event->setVeto(1);
        return 0;
    }

    // Builds a fresh payload for each event, so what a listener changes in one does not reach the
    // next. The source is null for an object without a parent.
    auto targetData = [&] {
        auto d = TData::Create();
        d->Add("coord", TGUICoord::Create(*coord));
        d->Add("source", source);
        return d;
    };
    auto tryEvent = TEventSimple::Create("guiobject.onTryDropOnTarget", targetData(), dropped, target);
    tryEvent->Trigger();
    int vetoed = tryEvent->isVeto();
    // The second event is sent only when the first passed, so its listeners may take the trial as
    // passed, though they can still veto.
    if (!vetoed) {
        auto onEvent = TEventSimple::Create("guiobject.onDropOnTarget", targetData(), dropped, target);
        onEvent->Trigger();
        vetoed = onEvent->isVeto();
    }
    if (vetoed) {
        event->setVeto(1);
        TEventSimple::Create("guiobject.onDropOnTargetDeclined", targetData(), dropped, target)->Trigger();
        return 0;
    }
    TEventSimple::Create("guiobject.onDropOnTargetAccepted", targetData(), dropped, target)->Trigger();
    // Tells the sender of the event which object took the drop.
    event->_receiver = target;
    return 1;
}
