#pragma once
// Plays the game by itself through the same input the window gives: it moves
// a pointer at a hand's pace, presses and releases the left button, and
// presses Escape where a player would. It clicks the start button, clicks the
// introduction pages away, picks up sweets from the stacks and carries them to
// the children whose wishes it can see, and leaves the game-over screen to
// start again. The real mouse is ignored while it plays; a real Escape stops
// it (`StopRequested`).
#include <memory>
#include <string>
#include <vector>

class TGame;
class TSweetReceiver;
class TSweetStack;
class TDemoPlayerInput;
class TInputSource;

class TDemoPlayer {
public:
    // Designed units per second: a quick but human hand.
    static constexpr float POINTER_SPEED = 1100.0f;
    // Close enough to press or release.
    static constexpr float REACH = 6.0f;
    // Pause before clicking on a screen that has just come up (its fade).
    static constexpr float SCREEN_SETTLE_SECONDS = 1.0f;
    // Between two clicks on the same page or button.
    static constexpr float CLICK_INTERVAL_SECONDS = 0.8f;
    // How long the hand waits at a stack for a sweet to be produced.
    static constexpr float GRAB_PATIENCE_SECONDS = 6.0f;
    // How long the game-over picture is shown before Escape.
    static constexpr float GAMEOVER_SECONDS = 2.5f;

    // What to carry next: a kind, where to take it and whom to bring it to.
    struct TTask {
        std::shared_ptr<TSweetReceiver> receiver;
        std::shared_ptr<TSweetStack> stack;
        int sweetID = 0;
    };

    // Installs its input over `wrapped` (the window's when null) as the
    // source the managers read.
    explicit TDemoPlayer(std::shared_ptr<TInputSource> wrapped = nullptr);
    // Puts the wrapped source back.
    ~TDemoPlayer();
    TDemoPlayer(const TDemoPlayer&) = delete;
    TDemoPlayer& operator=(const TDemoPlayer&) = delete;

    // One update step of `seconds`, before the input managers read the next.
    void Update(float seconds);
    // A real Escape was pressed.
    int StopRequested() const { return _stopRequested; }

    // A child at the door still wishing for something: not yet started,
    // leaving or finished children are skipped.
    static int CanServe(const TSweetReceiver& receiver);
    // The stack of that kind with the most sweets ready; when none has one
    // ready, the first of that kind (the hand waits there). Null when the bag
    // has no stack of that kind.
    static std::shared_ptr<TSweetStack> ChooseStack(const std::vector<std::shared_ptr<TSweetStack>>& stacks,
                                                    int sweetID);
    // The first wish, child by child in door order, with a sweet ready; else
    // the first wish the bag can produce at all. 0 when there is nothing to do.
    static int ChooseTask(const std::vector<std::shared_ptr<TSweetReceiver>>& receivers,
                          const std::vector<std::shared_ptr<TSweetStack>>& stacks, TTask& task);
    // The children at the doors of the current wave, in door order.
    static std::vector<std::shared_ptr<TSweetReceiver>> GetDoorReceivers(TGame& game);

    TDemoPlayerInput& Input() { return *_input; }

private:
    enum class THand { IDLE, TO_STACK, GRAB, TO_CHILD };

    // Moves the pointer towards the point; 1 once it is there.
    int _MoveTo(float x, float y, float seconds);
    // Moves there and clicks (down one step, up the next), at most once per
    // CLICK_INTERVAL_SECONDS.
    void _ClickAt(float x, float y, float seconds);
    void _Release();
    void _UpdateStartScreen(float seconds);
    void _UpdateGame(float seconds);
    void _UpdateGameOver(float seconds);
    void _UpdatePlay(TGame& game, float seconds);

    std::shared_ptr<TDemoPlayerInput> _input;
    std::string _screenName;
    float _onScreen = 0.0f;
    float _sinceClick = CLICK_INTERVAL_SECONDS;
    float _inHand = 0.0f;
    float _escapeHeld = 0.0f;
    int _stopRequested = 0;
    THand _hand = THand::IDLE;
    TTask _task;
};
