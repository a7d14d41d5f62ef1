#include "myapp/TDemoPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A quick player's hand: about a third of a second across a stack, half a
// second from the bag down to the door.
constexpr float MOVE_BASE_SECONDS = 0.10f;
constexpr float MOVE_SECONDS_PER_BIT = 0.085f;
constexpr float MOVE_TARGET_SIZE = 40.0f;
// Fastest a smooth throw of the hand gets, at its middle (designed units).
constexpr float MOVE_PEAK_SPEED = 3200.0f;
// A smooth stroke's peak speed over its mean speed.
constexpr float STROKE_PEAK_RATIO = 1.875f;
// Small preferences between plans that cost the same: a full stack makes
// nothing until one is taken, and a finished child frees its door place.
constexpr float FULL_STACK_BONUS = 0.3f;
constexpr float FINISH_BONUS = 0.3f;
// Keeping to the plan the hand is already on, so it does not dither.
constexpr float KEEP_BONUS = 0.8f;

struct TStep {
    int child = -1;
    int stack = -1;
    int kind = 0;
    // Seconds from now: the sweet in the hand, and the sweet counted.
    float taken = 0.0f;
    float done = 0.0f;
};

float ReadyAt(const TDemoPlanner::TStack& s) {
    return s.ready > 0 ? 0.0f : std::max(0.0f, s.nextIn);
}

// The best way to bring `kind` to `child` starting at (x, y) at time `at`;
// `ready` says when each stack has one. done < 0 when no stack makes it.
TStep Fetch(const std::vector<TDemoPlanner::TChild>& children,
            const std::vector<TDemoPlanner::TStack>& stacks, const std::vector<float>& ready, int child,
            int kind, float x, float y, float at) {
    TStep best;
    best.done = -1.0f;
    const TDemoPlanner::TChild& c = children[static_cast<size_t>(child)];
    for (size_t i = 0; i < stacks.size(); ++i) {
        const TDemoPlanner::TStack& s = stacks[i];
        if (s.kind != kind)
            continue;
        const float taken =
            std::max(at + TDemoPlanner::MoveSeconds(x, y, s.x, s.y), ready[i]) + TDemoPlanner::GRAB_SECONDS;
        const float done = taken + TDemoPlanner::MoveSeconds(s.x, s.y, c.x, c.y) + TDemoPlanner::DROP_SECONDS;
        if (best.done < 0.0f || done < best.done) {
            best = {child, static_cast<int>(i), kind, taken, done};
        }
    }
    return best;
}

// Each distinct kind of a wish list, once.
std::vector<int> Kinds(const std::vector<int>& wishes) {
    std::vector<int> kinds;
    for (int k : wishes)
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end())
            kinds.push_back(k);
    return kinds;
}

// Every first delivery the hand can make from where it is.
std::vector<TStep> FirstSteps(const std::vector<TDemoPlanner::TChild>& children,
                              const std::vector<TDemoPlanner::TStack>& stacks, float handX, float handY,
                              int heldKind) {
    std::vector<TStep> steps;
    std::vector<float> ready;
    for (const auto& s : stacks)
        ready.push_back(ReadyAt(s));
    for (size_t c = 0; c < children.size(); ++c) {
        const TDemoPlanner::TChild& child = children[c];
        if (heldKind != 0) {
            if (std::find(child.wishes.begin(), child.wishes.end(), heldKind) == child.wishes.end())
                continue;
            const float done =
                TDemoPlanner::MoveSeconds(handX, handY, child.x, child.y) + TDemoPlanner::DROP_SECONDS;
            steps.push_back({static_cast<int>(c), -1, heldKind, 0.0f, done});
            continue;
        }
        for (int kind : Kinds(child.wishes)) {
            TStep step = Fetch(children, stacks, ready, static_cast<int>(c), kind, handX, handY, 0.0f);
            if (step.done >= 0.0f)
                steps.push_back(step);
        }
    }
    return steps;
}

} // namespace

float TDemoPlanner::MoveSeconds(float distance) {
    if (!(distance > 1.0f))
        return 0.0f;
    const float aimed =
        MOVE_BASE_SECONDS + MOVE_SECONDS_PER_BIT * std::log2(1.0f + distance / MOVE_TARGET_SIZE);
    return std::max(aimed, STROKE_PEAK_RATIO * distance / MOVE_PEAK_SPEED);
}

float TDemoPlanner::MoveSeconds(float x0, float y0, float x1, float y1) {
    return MoveSeconds(std::hypot(x1 - x0, y1 - y0));
}

float TDemoPlanner::PenaltySeconds(const TChild& c, float servedAt) {
    const float until = (servedAt >= 0.0f && servedAt < HORIZON_SECONDS) ? servedAt : HORIZON_SECONDS;
    float total = 0.0f;
    int level = c.level;
    for (float t = std::max(0.0f, c.penaltyIn); t < until; t += PENALTY_CYCLE_SECONDS) {
        ++level;
        total += static_cast<float>(level);
    }
    return total;
}

TDemoPlanner::TChoice TDemoPlanner::Choose(const std::vector<TChild>& children,
                                           const std::vector<TStack>& stacks, float handX, float handY,
                                           int heldKind, int keepChild, int keepStack) {
    TChoice choice;
    const std::vector<TStep> firsts = FirstSteps(children, stacks, handX, handY, heldKind);
    float bestCost = std::numeric_limits<float>::max();
    std::vector<float> servedAt(children.size());
    std::vector<float> ready(stacks.size());
    for (const TStep& a : firsts) {
        // What the door looks like after the first delivery.
        std::vector<TChild> after = children;
        auto& wishes = after[static_cast<size_t>(a.child)].wishes;
        wishes.erase(std::find(wishes.begin(), wishes.end(), a.kind));
        for (size_t i = 0; i < stacks.size(); ++i) {
            const TStack& s = stacks[i];
            ready[i] = ReadyAt(s);
            if (static_cast<int>(i) != a.stack)
                continue;
            // The next one after the first is taken: one still ready, the one
            // in production, the one after that, or (a full stack stood
            // still) one made from the moment of taking.
            if (s.ready > 1)
                ready[i] = 0.0f;
            else if (s.full)
                ready[i] = a.taken + s.duration;
            else if (s.ready == 1)
                ready[i] = std::max(0.0f, s.nextIn);
            else
                ready[i] = std::max(0.0f, s.nextIn) + s.duration;
        }
        const TChild& at = children[static_cast<size_t>(a.child)];
        const float release = a.done - DROP_SECONDS;

        // The first delivery alone, then each second one after it.
        std::vector<TStep> seconds = {TStep{}};
        for (size_t c = 0; c < after.size(); ++c)
            for (int kind : Kinds(after[c].wishes)) {
                TStep b = Fetch(after, stacks, ready, static_cast<int>(c), kind, at.x, at.y, release);
                if (b.done >= 0.0f)
                    seconds.push_back(b);
            }
        const bool onlyFirst = seconds.size() == 1;
        for (const TStep& b : seconds) {
            if (b.child < 0 && !onlyFirst)
                continue;
            std::fill(servedAt.begin(), servedAt.end(), -1.0f);
            servedAt[static_cast<size_t>(a.child)] = a.done;
            if (b.child >= 0 && servedAt[static_cast<size_t>(b.child)] < 0.0f)
                servedAt[static_cast<size_t>(b.child)] = b.done;
            float cost = HAND_SECOND_COST * (b.child >= 0 ? b.done : a.done);
            for (size_t c = 0; c < children.size(); ++c)
                cost += PenaltySeconds(children[c], servedAt[c]);
            if (a.stack >= 0 && stacks[static_cast<size_t>(a.stack)].full)
                cost -= FULL_STACK_BONUS;
            if (children[static_cast<size_t>(a.child)].wishes.size() == 1)
                cost -= FINISH_BONUS;
            // The hand's current aim: its stack while empty, its child while
            // carrying (whom an empty hand brings the sweet to is chosen again
            // once it holds one).
            if (heldKind != 0 ? a.child == keepChild : (keepStack >= 0 && a.stack == keepStack))
                cost -= KEEP_BONUS;
            if (cost < bestCost) {
                bestCost = cost;
                choice = {a.child, a.stack, a.kind, cost};
            }
        }
    }
    return choice;
}
