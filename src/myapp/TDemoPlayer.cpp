#include "myapp/TDemoPlayer.h"

#include <cmath>

#include "app/TWindowInputSource.h"
#include "game/TGame.h"
#include "game/TGameLevel.h"
#include "game/TSweet.h"
#include "game/TSweetBag.h"
#include "game/TSweetReceiver.h"
#include "game/TSweetStack.h"
#include "gui/TGUIButton.h"
#include "myapp/TDemoPlayerInput.h"
#include "myapp/TStartScreen.h"
#include "screens/TScreenManager.h"

namespace {
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where a page click goes: the middle of the designed area, on the paper.
constexpr float PAGE_X = 960.0f;
constexpr float PAGE_Y = 600.0f;
// Where the hand rests above the bag while there is nothing to carry.
constexpr float REST_Y_ABOVE_BAG = 160.0f;
} // namespace

TDemoPlayer::TDemoPlayer(std::shared_ptr<TInputSource> wrapped) {
    if (!wrapped)
        wrapped = std::make_shared<TWindowInputSource>();
    _input = std::make_shared<TDemoPlayerInput>(std::move(wrapped));
    _input->SetPointer(PAGE_X, PAGE_Y);
    TInputSource::Set(_input);
}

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

std::shared_ptr<TSweetStack> TDemoPlayer::ChooseStack(const std::vector<std::shared_ptr<TSweetStack>>& stacks,
                                                      int sweetID) {
    std::shared_ptr<TSweetStack> best;
    for (const auto& stack : stacks) {
        if (!stack || stack->sweetID != sweetID)
            continue;
        if (!best || stack->availableSweets.GetCount() > best->availableSweets.GetCount())
            best = stack;
    }
    return best;
}

int TDemoPlayer::ChooseTask(const std::vector<std::shared_ptr<TSweetReceiver>>& receivers,
                            const std::vector<std::shared_ptr<TSweetStack>>& stacks, TTask& task) {
    TTask fallback;
    for (const auto& receiver : receivers) {
        if (!receiver || !CanServe(*receiver))
            continue;
        for (int sweetID : receiver->neededSweetIDs) {
            std::shared_ptr<TSweetStack> stack = ChooseStack(stacks, sweetID);
            if (!stack)
                continue;
            if (stack->availableSweets.GetCount() > 0) {
                task = {receiver, stack, sweetID};
                return 1;
            }
            if (!fallback.stack)
                fallback = {receiver, stack, sweetID};
        }
    }
    if (!fallback.stack)
        return 0;
    task = fallback;
    return 1;
}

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

int TDemoPlayer::_MoveTo(float x, float y, float seconds) {
    const float dx = x - _input->pointerX, dy = y - _input->pointerY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = POINTER_SPEED * seconds;
    if (distance <= step || distance <= REACH) {
        _input->SetPointer(x, y);
        return 1;
    }
    _input->SetPointer(_input->pointerX + dx / distance * step, _input->pointerY + dy / distance * step);
    return 0;
}

void TDemoPlayer::_ClickAt(float x, float y, float seconds) {
    // A press lasts one step, so the managers see it go down and up again.
    if (_input->buttonDown) {
        _input->SetButton(0);
        return;
    }
    if (!_MoveTo(x, y, seconds) || _sinceClick < CLICK_INTERVAL_SECONDS)
        return;
    _sinceClick = 0.0f;
    _input->SetButton(1);
}

void TDemoPlayer::_Release() {
    _input->SetButton(0);
    _hand = THand::IDLE;
    _task = {};
    _inHand = 0.0f;
}

void TDemoPlayer::Update(float seconds) {
    if (_input->Wrapped().KeyDown(TDemoPlayerInput::KEY_ESCAPE))
        _stopRequested = 1;
    _sinceClick += seconds;

    auto current = TScreenManager::GetInstance()->GetCurrent();
    const std::string name = current ? Lower(current->name) : std::string();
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
        if (_hand != THand::IDLE || _input->buttonDown)
            _Release();
        return;
    }
    _UpdatePlay(*game, seconds);
}

void TDemoPlayer::_UpdatePlay(TGame& game, float seconds) {
    const auto stacks =
        game.sweetBag ? game.sweetBag->sweetStacks : std::vector<std::shared_ptr<TSweetStack>>();
    if (_hand == THand::IDLE) {
        if (_input->buttonDown) {
            _input->SetButton(0);
            return;
        }
        if (!ChooseTask(GetDoorReceivers(game), stacks, _task)) {
            if (game.sweetBag)
                _MoveTo(game.sweetBag->GetScreenX() + 0.5f * game.sweetBag->GetScreenWidth(),
                        game.sweetBag->GetScreenY() - REST_Y_ABOVE_BAG, seconds);
            return;
        }
        _hand = THand::TO_STACK;
    }
    const bool wanted =
        _task.receiver && CanServe(*_task.receiver) && _task.receiver->HasNeededSweetBySweetID(_task.sweetID);
    if (_hand == THand::TO_STACK) {
        if (!wanted || !_task.stack) {
            _Release();
            return;
        }
        const TSweetStack& stack = *_task.stack;
        if (_MoveTo(stack.GetScreenX() + 0.5f * stack.GetScreenWidth(),
                    stack.GetScreenY() + 0.5f * stack.GetScreenHeight(), seconds)) {
            _input->SetButton(1);
            _hand = THand::GRAB;
            _inHand = 0.0f;
        }
        return;
    }
    if (_hand == THand::GRAB) {
        _inHand += seconds;
        if (game.draggedSweet) {
            _hand = THand::TO_CHILD;
        } else if (!wanted || _inHand > GRAB_PATIENCE_SECONDS) {
            _Release();
        } else {
            // Waiting at an empty stack while another has a wished sweet
            // ready wastes the children's patience: go there instead.
            TTask other;
            if (ChooseTask(GetDoorReceivers(game), stacks, other) && other.stack != _task.stack &&
                other.stack->availableSweets.GetCount() > 0)
                _Release();
        }
        return;
    }
    // Carrying: a sweet nobody wants any more is let go and flies home.
    if (!game.draggedSweet || !wanted) {
        _Release();
        return;
    }
    const TSweetReceiver& child = *_task.receiver;
    if (_MoveTo(child.GetScreenX() + 0.5f * child.GetScreenWidth(),
                child.GetScreenY() + 0.5f * child.GetScreenHeight(), seconds))
        _Release();
}
