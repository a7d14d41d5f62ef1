/*
 * Turns the state of the current screen into pointer positions, button presses and Escapes on an
 * input source laid over the real one. Update runs once per step, clears the hand when the screen
 * changes and passes control to the handler for that screen. During play a small state machine
 * goes to a stack, holds the button there until a sweet is in the hand, then carries it to a
 * child. `_task` holds the plan it follows; `_Plan` hands that to the planner and stores the
 * answer back, and strokes advance through `_MoveTo`.
 */
#include "myapp/TDemoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/TWindowInputSource.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TGameTimeIntervalTimer.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "gui/TGUIButton.h"
#include "myapp/TDemoPlayerInput.h"
#include "myapp/TStartScreen.h"
#include "screens/TScreenManager.h"

namespace {
// Changes ASCII letters only, on its own copy of the text. Update compares screen names with
// lower-case literals and relies on this.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where a page click goes: the middle of the designed area, on the paper.
constexpr float PAGE_X = 960.0f;
constexpr float PAGE_Y = 600.0f;
// Where the hand rests while there is nothing to carry: just below the bag,
// in sight and near the stacks (the bag sits at the top of the screen).
constexpr float REST_Y_BELOW_BAG = 140.0f;
// A child's walking pace at the door (designed units a second), about.
constexpr float WALK_IN_SPEED = 350.0f;
// How far a stroke bows out at its middle, as a share of its length.
constexpr float STROKE_ARC = 0.06f;
constexpr float PI = 3.14159265f;
} // namespace

TDemoPlayer::TDemoPlayer(std::shared_ptr<TInputSource> wrapped) {
    if (!wrapped)
        wrapped = std::make_shared<TWindowInputSource>();
    _input = std::make_shared<TDemoPlayerInput>(std::move(wrapped));
    // Set before the source is installed, so the first position read is already on the page and
    // the first stroke starts there.
    _input->SetPointer(PAGE_X, PAGE_Y);
    TInputSource::Set(_input);
}

// Installs the wrapped source whatever source is current at that moment, so nested players have to
// be destroyed in reverse order.
TDemoPlayer::~TDemoPlayer() {
    TInputSource::Set(_input->WrappedSource());
}

int TDemoPlayer::CanServe(const TSweetReceiver& receiver) {
    if (!receiver.IsAlive() || receiver.neededSweetIDs.empty())
        return 0;
    const int gone =
        TSweetReceiver::STATE_WAITING | TSweetReceiver::STATE_MOVING_OUT | TSweetReceiver::STATE_FINISHED;
    return receiver.HasState(gone) ? 0 : 1;
}

TDemoPlanner::TChild TDemoPlayer::LookAt(const TSweetReceiver& receiver,
                                         const std::vector<std::shared_ptr<TSweet>>& flying) {
    TDemoPlanner::TChild child;
    DropPoint(receiver, child.x, child.y);
    // A copy: wishes struck off below stay open in the receiver itself.
    child.wishes = receiver.neededSweetIDs;
    // A sweet in the air counts as given: another of its kind would be one
    // too many.
    for (const auto& sweet : flying) {
        if (!sweet || !sweet->HasState(TSweet::STATE_AUTO_MOVEMENT) ||
            sweet->GetTargetEntity().get() != &receiver)
            continue;
        // One flying sweet removes one wish. With wishes 3, 3, 5 and a single 3 in the air, 3 and
        // 5 remain.
        auto wish = std::find(child.wishes.begin(), child.wishes.end(), sweet->sweetID);
        if (wish != child.wishes.end())
            child.wishes.erase(wish);
    }
    child.level = receiver.impatienceLevel;
    if (!receiver.HasState(TSweetReceiver::STATE_RECEIVING) || !receiver.impatienceTimer) {
        // Still walking in: its patience starts at the door.
        const float walk =
            receiver.target ? std::max(0.0f, receiver.GetScreenY() - receiver.target->y) : 0.0f;
        // A child whose y is 700 units beyond its target gets 5 + 700 / 350 = 7 seconds. One
        // already past the target is clamped to a walk of 0 and gets the plain 5.
        child.penaltyIn = TDemoPlanner::PATIENCE_SECONDS + walk / WALK_IN_SPEED;
        return child;
    }
    TIntervalTimer& timer = *receiver.impatienceTimer;
    // The timer counts in milliseconds, the planner in seconds.
    const float untilAction = static_cast<float>(timer.getTimeUntilAction()) / 1000.0f;
    // Three cases: the action is still ahead, so its remaining time counts; it is due but the
    // child has not turned impatient yet, so the penalty is now; or the child is impatient
    // already, and the rest of the window plus a new spell of patience counts. With 300 ms left to
    // expire that is 0.3 + 5 = 5.3 seconds.
    if (untilAction > 0.0f)
        child.penaltyIn = untilAction;
    else if (!receiver.HasState(TSweetReceiver::STATE_BECAME_IMPATIENT))
        child.penaltyIn = 0.0f;
    else
        child.penaltyIn = std::max(0.0f, static_cast<float>(timer.getTimeUntilExpire()) / 1000.0f) +
                          TDemoPlanner::PATIENCE_SECONDS;
    return child;
}

TDemoPlanner::TStack TDemoPlayer::LookAt(const TSweetStack& stack) {
    TDemoPlanner::TStack look;
    look.x = stack.GetScreenX() + 0.5f * stack.GetScreenWidth();
    look.y = stack.GetScreenY() + 0.5f * stack.GetScreenHeight();
    look.kind = stack.sweetID;
    look.ready = stack.availableSweets.GetCount();
    look.full = stack.ReachedAvailableLimit();
    std::shared_ptr<TSweet> next = stack.nextSweets.GetFirstSweet();
    // Without a next sweet the planner's default duration stays, so `nextIn` below still has a
    // usable value.
    if (next)
        look.duration = stack.GetSweetProductionDuration(next.get()) / 1000.0f;
    // A full stack is given a whole duration, as production only begins once a sweet is taken.
    // Otherwise the unfinished share counts: 4 seconds at progress 0.25 leave 0.75 * 4 = 3
    // seconds.
    look.nextIn = look.full ? look.duration : (1.0f - stack.GetProductionProgress()) * look.duration;
    return look;
}

// The planner knows children and stacks only by index. Each list given to it therefore grows in
// step with a list of the objects behind it, `childOf` and `stackOf`, and the chosen indices are
// turned back into objects through these. An entry that is skipped must be skipped in both lists,
// or the hand would go to the wrong child or stack.
int TDemoPlayer::ChooseTask(const std::vector<std::shared_ptr<TSweetReceiver>>& receivers,
                            const std::vector<std::shared_ptr<TSweetStack>>& stacks,
                            const std::vector<std::shared_ptr<TSweet>>& flying, float handX, float handY,
                            int heldKind, TTask& task) {
    std::vector<TDemoPlanner::TChild> children;
    std::vector<std::shared_ptr<TSweetReceiver>> childOf;
    int keepChild = -1, keepStack = -1;
    for (const auto& receiver : receivers) {
        if (!receiver || !CanServe(*receiver))
            continue;
        TDemoPlanner::TChild child = LookAt(*receiver, flying);
        if (child.wishes.empty())
            continue;
        // The size before the push is the index this child is about to get. If the planned child
        // was skipped above, `keepChild` stays -1 and no child is favoured.
        if (receiver == task.receiver)
            keepChild = static_cast<int>(children.size());
        children.push_back(std::move(child));
        childOf.push_back(receiver);
    }
    std::vector<TDemoPlanner::TStack> looks;
    std::vector<std::shared_ptr<TSweetStack>> stackOf;
    for (const auto& stack : stacks) {
        if (!stack)
            continue;
        if (stack == task.stack)
            keepStack = static_cast<int>(looks.size());
        looks.push_back(LookAt(*stack));
        stackOf.push_back(stack);
    }
    const TDemoPlanner::TChoice choice =
        TDemoPlanner::Choose(children, looks, handX, handY, heldKind, keepChild, keepStack);
    if (choice.child < 0) {
        // The old plan is cleared too, so the caller is not left holding a child or stack that is
        // no longer chosen.
        task = {};
        return 0;
    }
    task.receiver = childOf[static_cast<size_t>(choice.child)];
    // With a sweet already in the hand the choice names no stack, so the task's stack becomes
    // null; code that follows it must check first.
    task.stack = choice.stack >= 0 ? stackOf[static_cast<size_t>(choice.stack)] : nullptr;
    task.sweetID = choice.kind;
    return 1;
}

// A child at (100, 200) measuring 80 by 150 gives (140, 260). The point has to stay within the
// area IsOverChild accepts, or a hand that has arrived would never let go.
void TDemoPlayer::DropPoint(const TSweetReceiver& receiver, float& x, float& y) {
    x = receiver.GetScreenX() + 0.5f * receiver.GetScreenWidth();
    y = receiver.GetScreenY() + 0.4f * receiver.GetScreenHeight();
}

// With an inset of 0.2 the middle 60 percent of each side counts: a child 100 wide at x 50 accepts
// x from 70 to 130, edges included.
int TDemoPlayer::IsOverChild(const TSweetReceiver& receiver, float x, float y) {
    const float w = receiver.GetScreenWidth(), h = receiver.GetScreenHeight();
    const float left = receiver.GetScreenX() + DROP_INSET * w, top = receiver.GetScreenY() + DROP_INSET * h;
    return x >= left && x <= left + (1.0f - 2.0f * DROP_INSET) * w && y >= top &&
                   y <= top + (1.0f - 2.0f * DROP_INSET) * h
               ? 1
               : 0;
}

// Empty doors are left out, so a position in the result is not a door number. Without a current
// level the result is empty.
std::vector<std::shared_ptr<TSweetReceiver>> TDemoPlayer::GetDoorReceivers(TGame& game) {
    std::vector<std::shared_ptr<TSweetReceiver>> receivers;
    if (!game.currentLevel)
        return receivers;
    // The same doors the game drops on.
    for (int slot = 1; slot <= 4; ++slot) {
        if (auto receiver = game.currentLevel->GetReceiver(slot, 0))
            receivers.push_back(receiver);
    }
    return receivers;
}

// Each call advances the stroke by one step and places the pointer by the elapsed share of its
// duration, so it has to be called every step until it returns 1.
int TDemoPlayer::_MoveTo(float x, float y, float seconds) {
    const float px = _input->pointerX, py = _input->pointerY;
    const bool finished = _strokeTime >= _strokeDuration;
    // A new stroke starts when none was begun, when the last has used up its time, or when the
    // target jumped. The jump is measured against the target of the previous call, not of the
    // stroke's start, so a child drifting a few units per step is followed however far it goes.
    if (!_inStroke || finished || std::hypot(x - _strokeToX, y - _strokeToY) > RETARGET_DISTANCE) {
        _strokeFromX = px;
        _strokeFromY = py;
        _strokeTime = 0.0f;
        _strokeDuration = TDemoPlanner::MoveSeconds(px, py, x, y);
        _inStroke = 1;
    }
    // A target that moves a little (a child walking in) is followed.
    _strokeToX = x;
    _strokeToY = y;
    _strokeTime += seconds;
    // Capped at 1 so the curve below does not run past the target; a stroke without duration
    // counts as finished instead of dividing by zero. The curve maps 0.25 to about 0.10 and 0.5 to
    // 0.5.
    const float u = _strokeDuration > 0.0f ? std::min(1.0f, _strokeTime / _strokeDuration) : 1.0f;
    // The smooth stroke of a hand: no jerk at either end.
    const float s = u * u * u * (10.0f + u * (-15.0f + 6.0f * u));
    // A wrist swings in a slight arc rather than a ruled line.
    const float dx = x - _strokeFromX, dy = y - _strokeFromY;
    // The sine vanishes at both ends, so the arc starts and ends on the straight line; halfway
    // through a stroke of 500 units it is 30 units off. The sign follows `dx`, so strokes to the
    // left and to the right both bow towards larger y.
    const float bow = STROKE_ARC * std::sin(PI * s) * (dx < 0.0f ? -1.0f : 1.0f);
    float nx = _strokeFromX + dx * s - dy * bow, ny = _strokeFromY + dy * s + dx * bow;
    const float step = std::hypot(nx - px, ny - py), most = MAX_POINTER_SPEED * seconds;
    // In a step of 0.01 seconds the pointer covers at most 34 units. The stroke's time runs on
    // regardless, so a pointer held back here catches up in later steps. `step` is above zero
    // inside this branch, which keeps the divisions valid.
    if (step > most) {
        nx = px + (nx - px) / step * most;
        ny = py + (ny - py) / step * most;
    }
    _input->SetPointer(nx, ny);
    // Measured after the move, so the step that arrives already reports it.
    return std::hypot(x - nx, y - ny) <= REACH ? 1 : 0;
}

void TDemoPlayer::_ClickAt(float x, float y, float seconds) {
    // A press lasts one step, so the managers see it go down and up again.
    if (_input->buttonDown) {
        _input->SetButton(0);
        return;
    }
    // The move stands first so that the hand keeps travelling during the pause between clicks;
    // with the conditions swapped it would stand still until the interval is over.
    if (!_MoveTo(x, y, seconds) || _sinceClick < CLICK_INTERVAL_SECONDS)
        return;
    _sinceClick = 0.0f;
    _input->SetButton(1);
}

// Ends whatever the hand was doing, from any state. Letting the button go while a sweet is dragged
// also drops that sweet, so callers check beforehand where it would land or accept that it is not
// delivered.
void TDemoPlayer::_Release() {
    _input->SetButton(0);
    _hand = THand::IDLE;
    _task = {};
    _inHand = 0.0f;
}

void TDemoPlayer::Update(float seconds) {
    // Asked of the wrapped source, because `_input` itself answers for Escape with the demo's own
    // key. The request is never taken back.
    if (_input->Wrapped().KeyDown(TDemoPlayerInput::KEY_ESCAPE))
        _stopRequested = 1;
    _sinceClick += seconds;

    auto current = TScreenManager::GetInstance()->GetCurrent();
    const std::string name = current ? Lower(current->name) : std::string();
    // Nothing held may carry over to another screen: a button or Escape still down would act
    // there. `_sinceClick` keeps running, so the pause between clicks spans the change.
    if (name != _screenName) {
        _screenName = name;
        _onScreen = 0.0f;
        _escapeHeld = 0.0f;
        _input->SetEscape(0);
        _Release();
    }
    _onScreen += seconds;
    if (name == "startscreen")
        _UpdateStartScreen(seconds);
    else if (name == "game")
        _UpdateGame(seconds);
    else if (name == "gameover")
        _UpdateGameOver(seconds);
}

void TDemoPlayer::_UpdateStartScreen(float seconds) {
    auto start = std::dynamic_pointer_cast<TStartScreen>(TScreenManager::GetInstance()->GetCurrent());
    if (!start || !start->guiButtonStart || _onScreen < SCREEN_SETTLE_SECONDS)
        return;
    const TGUIButton& button = *start->guiButtonStart;
    _ClickAt(button.GetScreenX() + 0.5f * button.GetScreenWidth(),
             button.GetScreenY() + 0.5f * button.GetScreenHeight(), seconds);
}

void TDemoPlayer::_UpdateGameOver(float seconds) {
    if (_onScreen < GAMEOVER_SECONDS)
        return;
    // Held for a few steps like a key tap, then let go until the next try.
    if (_input->escapeDown) {
        _escapeHeld += seconds;
        if (_escapeHeld >= 0.1f)
            _input->SetEscape(0);
    } else if (_sinceClick >= CLICK_INTERVAL_SECONDS) {
        // Counted from the press, not from the release, so a further try comes 0.8 seconds after
        // the last Escape went down.
        _sinceClick = 0.0f;
        _escapeHeld = 0.0f;
        _input->SetEscape(1);
    }
}

void TDemoPlayer::_UpdateGame(float seconds) {
    auto game = TGame::GetInstance();
    if (!game)
        return;
    if (game->levelStartStep == TGame::STARTSTEP_INTRODUCTION && !game->introductionsToShow.empty()) {
        if (_onScreen >= SCREEN_SETTLE_SECONDS)
            _ClickAt(PAGE_X, PAGE_Y, seconds);
        return;
    }
    if (game->levelStartStep != TGame::STARTSTEP_STARTED) {
        // The click that turned the last page may still be down when the introduction ends, and
        // `_ClickAt` is no longer called to lift it.
        if (_hand != THand::IDLE || _input->buttonDown)
            _Release();
        return;
    }
    _UpdatePlay(*game, seconds);
}

// Restarts the replanning clock even when nothing is found. Without a bag the planner gets no
// stacks. `_task` goes in as the plan to keep and comes out as the new one, so a caller needing
// the old stack must copy it first.
int TDemoPlayer::_Plan(TGame& game, int heldKind) {
    _sincePlan = 0.0f;
    const auto stacks =
        game.sweetBag ? game.sweetBag->sweetStacks : std::vector<std::shared_ptr<TSweetStack>>();
    return ChooseTask(GetDoorReceivers(game), stacks, game.activeSweets, _input->pointerX, _input->pointerY,
                      heldKind, _task);
}

// One step of the hand: idle, on its way to a stack, pressing there, carrying. A change of state
// may run on into the next block within the same step, so the order of the blocks matters.
void TDemoPlayer::_UpdatePlay(TGame& game, float seconds) {
    _sincePlan += seconds;
    if (_hand == THand::IDLE) {
        // A press left over from an introduction page is lifted in a step of its own; otherwise
        // the press at the stack would not count as a new one.
        if (_input->buttonDown) {
            _input->SetButton(0);
            return;
        }
        // An idle hand plans every step and does not wait for the replanning interval, so a new
        // wish is taken up at once.
        if (!_Plan(game, 0)) {
            if (game.sweetBag)
                _MoveTo(game.sweetBag->GetScreenX() + 0.5f * game.sweetBag->GetScreenWidth(),
                        game.sweetBag->GetScreenY() + game.sweetBag->GetScreenHeight() + REST_Y_BELOW_BAG,
                        seconds);
            return;
        }
        _hand = THand::TO_STACK;
    }
    if (_hand == THand::GRAB && game.draggedSweet) {
        // Whom to bring it to is decided now that it is in the hand.
        _hand = THand::TO_CHILD;
        if (!_Plan(game, game.draggedSweet->sweetID)) {
            _Release();
            return;
        }
    }
    if (_hand == THand::TO_STACK || _hand == THand::GRAB) {
        // Children and stacks change while the hand is on its way or waits:
        // a more urgent child or a sweet ready elsewhere changes the plan.
        if (_sincePlan >= REPLAN_SECONDS) {
            // Kept because `_Plan` overwrites the task.
            const std::shared_ptr<TSweetStack> before = _task.stack;
            if (!_Plan(game, 0) || !_task.stack) {
                _Release();
                return;
            }
            // The button must go up before the hand leaves, or it would be dragged pressed to the
            // other stack. A hand still on its way has nothing to lift and just bends to the new
            // target.
            if (_task.stack != before && _hand == THand::GRAB) {
                _input->SetButton(0);
                _hand = THand::TO_STACK;
                return;
            }
        }
        const TSweetStack& stack = *_task.stack;
        if (_hand == THand::TO_STACK) {
            if (_MoveTo(stack.GetScreenX() + 0.5f * stack.GetScreenWidth(),
                        stack.GetScreenY() + 0.5f * stack.GetScreenHeight(), seconds)) {
                // Held down: the controller takes the sweet the moment it is
                // ready.
                _input->SetButton(1);
                _hand = THand::GRAB;
                _inHand = 0.0f;
            }
            return;
        }
        _inHand += seconds;
        // Gives up on a sweet that does not come; the next step plans afresh from idle.
        if (_inHand > GRAB_PATIENCE_SECONDS)
            _Release();
        return;
    }
    // Carrying.
    if (!game.draggedSweet) {
        _Release();
        return;
    }
    const int kind = game.draggedSweet->sweetID;
    // Checked every step, since the child may leave or have its wish met between two plans; the
    // full choice is only repeated at the interval.
    const bool wanted =
        _task.receiver && CanServe(*_task.receiver) && _task.receiver->HasNeededSweetBySweetID(kind);
    if (!wanted || _sincePlan >= REPLAN_SECONDS) {
        if (!_Plan(game, kind)) {
            // Nobody wants it any more: let go, and it flies home.
            _Release();
            return;
        }
    }
    const TSweetReceiver& child = *_task.receiver;
    float x, y;
    DropPoint(child, x, y);
    // The result is not needed: the drop depends on the child's outline, so the sweet may be
    // released before the stroke has ended.
    _MoveTo(x, y, seconds);
    // Let go only where the game hands it to a child that takes it.
    if (!IsOverChild(child, _input->pointerX, _input->pointerY))
        return;
    std::shared_ptr<TGameEntity> target = game.FindDropSweetTarget(game.draggedSweet.get());
    // All three must hold. Otherwise the button stays down, and the next step tries again. `child`
    // must not be read after the release, which empties the task it comes from.
    if (target && target->IsA("TSweetReceiver") && target->TryDropEntity(game.draggedSweet.get()))
        _Release();
}
