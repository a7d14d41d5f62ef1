#pragma once
// Plays the game by itself through the same input the window gives: it moves
// a pointer in smooth strokes like a hand, presses and releases the left
// button, and presses Escape where a player would. It clicks the start
// button, clicks the introduction pages away, picks up sweets from the stacks
// and carries them to the children whose wishes it can see, the one that
// would cost most first (TDemoPlanner), and leaves the game-over screen to
// start again. The real mouse is ignored while it plays; a real Escape stops
// it (`StopRequested`).
#include <memory>
#include <string>
#include <vector>

#include "myapp/TDemoPlanner.h"

class TGame;
class TSweet;
class TSweetReceiver;
class TSweetStack;
class TDemoPlayerInput;
class TInputSource;

class TDemoPlayer {
public:
    // Designed units per second the pointer never exceeds: the peak of a
    // quick hand's throw across the screen.
    static constexpr float MAX_POINTER_SPEED = 3400.0f;
    // Close enough to press or release.
    static constexpr float REACH = 6.0f;
    // A target that moves further than this starts a new stroke; less is
    // followed within the stroke (a child still walking in).
    static constexpr float RETARGET_DISTANCE = 40.0f;
    // How often the hand looks again whether its plan still holds.
    static constexpr float REPLAN_SECONDS = 0.2f;
    // Pause before clicking on a screen that has just come up (its fade).
    static constexpr float SCREEN_SETTLE_SECONDS = 1.0f;
    // Between two clicks on the same page or button.
    static constexpr float CLICK_INTERVAL_SECONDS = 0.8f;
    // How long the hand waits at a stack for a sweet to be produced.
    static constexpr float GRAB_PATIENCE_SECONDS = 6.0f;
    // A carried sweet is let go this far inside the child's outline, so it
    // lands on that child and on no neighbour.
    static constexpr float DROP_INSET = 0.2f;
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
    // What a player sees of a child: where to drop on it, its wishes less the
    // sweets already flying to it (`flying`), how soon it grows impatient.
    static TDemoPlanner::TChild LookAt(const TSweetReceiver& receiver,
                                       const std::vector<std::shared_ptr<TSweet>>& flying);
    // A stack's ready sweets and production gauge.
    static TDemoPlanner::TStack LookAt(const TSweetStack& stack);
    // The next delivery: the children that can be served, the stacks, the
    // sweets in the air, where the hand is and what it holds (0: nothing).
    // `task` is the plan the hand is on, kept unless another is clearly
    // better, and is replaced by the choice. 0 when there is nothing to do.
    static int ChooseTask(const std::vector<std::shared_ptr<TSweetReceiver>>& receivers,
                          const std::vector<std::shared_ptr<TSweetStack>>& stacks,
                          const std::vector<std::shared_ptr<TSweet>>& flying, float handX, float handY,
                          int heldKind, TTask& task);
    // Where a carried sweet is let go over the child: its middle, a little
    // towards the top it is carried down to.
    static void DropPoint(const TSweetReceiver& receiver, float& x, float& y);
    // Whether a sweet held at (x, y) is well inside the child's outline.
    static int IsOverChild(const TSweetReceiver& receiver, float x, float y);
    // The children at the doors of the current wave, in door order.
    static std::vector<std::shared_ptr<TSweetReceiver>> GetDoorReceivers(TGame& game);

    TDemoPlayerInput& Input() { return *_input; }

private:
    enum class THand { IDLE, TO_STACK, GRAB, TO_CHILD };

    // Moves the pointer towards the point in a smooth stroke (slow at its
    // ends, quick in the middle) of a hand's duration; 1 once it is there.
    int _MoveTo(float x, float y, float seconds);
    // The plan for the next delivery from the game as it is now.
    int _Plan(TGame& game, int heldKind);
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
    float _sincePlan = 0.0f;
    // The stroke the pointer is in.
    float _strokeFromX = 0.0f, _strokeFromY = 0.0f;
    float _strokeToX = 0.0f, _strokeToY = 0.0f;
    float _strokeTime = 0.0f, _strokeDuration = 0.0f;
    int _inStroke = 0;
    float _escapeHeld = 0.0f;
    int _stopRequested = 0;
    THand _hand = THand::IDLE;
    TTask _task;
};
