#pragma once
// The demo's judgement of whom to serve next, from what a player sees at the
// door: each child's open wishes, how soon it grows impatient again and how
// much that costs, and each stack's ready sweets and production gauge. It
// weighs every pair of deliveries (what to carry now and what after) by the
// penalties the door would cost over the next seconds and the time the hand
// needs, and returns the first of the best pair.
#include <vector>

class TDemoPlanner {
public:
    // Seconds a penalty-free child has before it grows impatient; the least
    // of the game's intervals, so a plan is never late by luck.
    static constexpr float PATIENCE_SECONDS = 5.0f;
    // Between two penalties of a child nobody serves (interval and window).
    static constexpr float PENALTY_CYCLE_SECONDS = 5.5f;
    // From the release over a child to the sweet counting there.
    static constexpr float DROP_SECONDS = 0.3f;
    // Pressing on a stack and the controller taking the sweet.
    static constexpr float GRAB_SECONDS = 0.07f;
    // How far the penalties of a plan are counted.
    static constexpr float HORIZON_SECONDS = 9.0f;
    // What a second of the hand's time is worth in penalty seconds.
    static constexpr float HAND_SECOND_COST = 0.6f;

    struct TChild {
        float x = 0.0f, y = 0.0f;
        // Kinds still wished for and not already on their way to the child.
        std::vector<int> wishes;
        // Seconds until its next penalty.
        float penaltyIn = PATIENCE_SECONDS;
        // Its impatience level now: the next penalty costs one second more.
        int level = 0;
    };
    struct TStack {
        float x = 0.0f, y = 0.0f;
        int kind = 0;
        int ready = 0;
        // Full stacks produce nothing until one is taken.
        int full = 0;
        // Seconds until the sweet in production is ready (its gauge).
        float nextIn = 0.0f;
        // Seconds one sweet takes now.
        float duration = 5.0f;
    };
    struct TChoice {
        int child = -1;
        // -1 when the sweet is already in the hand.
        int stack = -1;
        int kind = 0;
        // Penalty seconds over the horizon plus the hand's time, weighed.
        float cost = 0.0f;
    };

    // How long a hand takes for a move of `distance` designed units: quick
    // for long throws, never instant for short ones.
    static float MoveSeconds(float distance);
    static float MoveSeconds(float x0, float y0, float x1, float y1);

    // The next delivery; child -1 when there is none to make. With a sweet in
    // the hand (`heldKind`), only children wishing for that kind are chosen.
    // The plan the hand is on (`keepStack` while empty, `keepChild` while
    // carrying; -1 for none) is kept unless another is clearly better.
    static TChoice Choose(const std::vector<TChild>& children, const std::vector<TStack>& stacks, float handX,
                          float handY, int heldKind, int keepChild = -1, int keepStack = -1);

    // Penalty seconds child `c` costs within the horizon when its first
    // sweet arrives at `servedAt` (negative: not served within it).
    static float PenaltySeconds(const TChild& c, float servedAt);
};
