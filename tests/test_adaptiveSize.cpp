// The live show's adaptive render size: the controller as a pure function
// over sequences of frame times, and the live loop, slowed by a delay in
// each of its turns, drawing smaller and coming back when the delay ends.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "runProgram.h"
#include "shell/adaptiveSize.h"
#include "shell/showLoop.h"

namespace {

constexpr float kBudget = 1000.0f / 60.0f;

TEST(AdaptiveSize, LevelsAreFourThreeSizesBelowTheFull) {
    const int32_t widths[] = {800, 720, 640, 560, 480};
    for (int32_t level = 0; level < kAdaptiveLevels; ++level) EXPECT_EQ(adaptiveWidthAt(800, level), widths[level]);
    for (int32_t full : {1024, 1600, 2880})
        for (int32_t level = 0; level < kAdaptiveLevels; ++level) {
            const int32_t w = adaptiveWidthAt(full, level);
            EXPECT_EQ(w % 4, 0) << full << " " << level;
            EXPECT_LE(w, full);
        }
    EXPECT_EQ(adaptiveWidthAt(800, 99), 480) << "clamped to the smallest";
}

// Frames every 20 ms of the caller's clock: each phase `count` frames that
// would take `ms` at the full size and take that times the share of its
// pixels at the size drawn (a software rasterizer's frame is its fill);
// the levels after every phase.
struct Phase {
    int32_t count;
    float ms;
    int32_t spikeEvery = 0;  // every that many frames one takes spikeMs instead
    float spikeMs = 0;
};

std::vector<int32_t> play(const std::vector<Phase>& phases, AdaptiveSize& a, uint32_t& now) {
    std::vector<int32_t> levels;
    for (const Phase& p : phases) {
        for (int32_t i = 0; i < p.count; ++i) {
            now += 20;
            const float share = float(adaptiveWidth(a)) / float(a.fullWidth);
            const bool spike = p.spikeEvery > 0 && i % p.spikeEvery == p.spikeEvery - 1;
            adaptFrameSize(a, (spike ? p.spikeMs : p.ms) * share * share, now, kBudget);
        }
        levels.push_back(a.level);
    }
    return levels;
}

TEST(AdaptiveSize, ControllerFollowsTheLoadWithoutPumping) {
    struct Case {
        const char* what;
        std::vector<Phase> phases;
        std::vector<int32_t> levels;  // after each phase
    };
    const Case cases[] = {
        {"frames in time stay at the full size", {{300, 10.0f}}, {0}},
        {"a steady overload goes down to the smallest size", {{300, 40.0f}}, {4}},
        {"a single slow frame moves nothing", {{50, 10.0f}, {1, 200.0f}, {50, 10.0f}}, {0, 0, 0}},
        {"a short overload steps down once, to the size that fits it", {{50, 10.0f}, {10, 20.0f}, {10, 13.0f}},
         {0, 2, 2}},
        {"recovery steps back up to the full size", {{200, 40.0f}, {400, 5.0f}}, {4, 0}},
        // Just over the budget at the full size is well under it one step
        // down (0.81 of the pixels): it must settle there, not oscillate.
        {"at the threshold it settles one step down", {{40, 17.0f}, {400, 17.0f}}, {1, 1}},
        {"a heavier scene after a light one goes down further", {{100, 12.0f}, {300, 30.0f}}, {0, 4}},
        {"a moderate overload goes down part of the way", {{300, 20.0f}}, {2}},
        // One frame in five at 25 ms: 20.3 ms one size down, 16 two down.
        {"frequent spikes step down until they fit", {{300, 12.0f, 5, 25.0f}}, {2}},
        {"rare spikes move nothing", {{300, 12.0f, 25, 25.0f}}, {0}},
        // 30 ms is 1.8 refreshes: a burst. Two such frames move nothing, the
        // third steps down at once, to the size it fits.
        {"a burst steps down on its third frame", {{50, 10.0f}, {2, 30.0f}, {1, 30.0f}}, {0, 0, 4}},
        {"a moderate burst goes part of the way", {{50, 10.0f}, {3, 22.0f}}, {0, 2}},
    };
    for (const Case& c : cases) {
        AdaptiveSize a;
        uint32_t now = 1000;
        EXPECT_EQ(play(c.phases, a, now), c.levels) << c.what;
        EXPECT_LE(a.changes, 2 * int32_t(now / 1000) + 1) << c.what << ": at most two changes a second";
    }
}

// A burst that begins while the last change still holds (a cut into a
// heavy scene soon after a change) is judged by its own frames when the
// hold ends, not by the median, which then straddles the cut.
TEST(AdaptiveSize, ABurstUnderTheHoldIsJudgedByItsOwnFrames) {
    AdaptiveSize a;
    a.changes = 1;
    a.lastChangeMs = 1000;
    uint32_t now = 1000;
    for (int32_t i = 0; i < 21; ++i) EXPECT_FALSE(adaptFrameSize(a, 15.0f, now += 20, kBudget));
    for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(adaptFrameSize(a, 23.0f, now += 20, kBudget)) << "held";
    EXPECT_TRUE(adaptFrameSize(a, 23.0f, now += 20, kBudget));
    // The median of the last eight, 19 ms, would fit 640 x 480; the burst's
    // own 23 ms fit 560 x 420.
    EXPECT_EQ(a.level, 3);
}

TEST(AdaptiveSize, ChangesAtMostTwiceASecond) {
    AdaptiveSize a;
    uint32_t now = 0;
    std::vector<uint32_t> changedAt;
    // Alternating long overloads and idle stretches, frames every 5 ms.
    for (int32_t i = 0; i < 4000; ++i) {
        now += 5;
        const float ms = (i / 150) % 2 ? 4.0f : 60.0f;
        if (adaptFrameSize(a, ms, now, kBudget)) changedAt.push_back(now);
    }
    ASSERT_GT(changedAt.size(), 4u);
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_GE(changedAt[i] - changedAt[i - 1], kAdaptiveHoldMs);
}

// The live loop, offscreen: each turn sleeps 45 ms (a machine far too
// slow) until the size has gone down, then runs free and comes back up.
// Coming back is judged against the smallest size reached, not the full
// size: on a machine busy with other work the free frames may not have
// room for all of 800 x 600, and the controller is right to stop short.
struct SlowTurns {
    bool slow = true;
    int32_t smallest = 800;
    int32_t turnsBiggerAgain = 0;
    uint32_t deadline = 0;
};

void slowTurn(void* context, const PlayerState&) {
    SlowTurns& s = *static_cast<SlowTurns*>(context);
    s.smallest = std::min(s.smallest, drawnFrameWidth());
    if (s.slow) {
        sleepMilliseconds(45);
        if (drawnFrameWidth() <= 560) s.slow = false;
    } else if (drawnFrameWidth() > s.smallest) {
        ++s.turnsBiggerAgain;
    }
    if (s.turnsBiggerAgain > 3 || int32_t(s.deadline - tickCount()) < 0) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

TEST(AdaptiveSize, LiveLoopDrawsSmallerWhenSlowAndComesBack) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SlowTurns slow;
    slow.deadline = tickCount() + 120000;
    ShowOptions options;
    options.display = DisplayKind::Windowed;
    options.startMs = 176000;  // the figure and flower: cheap enough to come back up
    options.loadingMinimumMs = 0;
    options.adapting = SizeAdapting::Adaptive;
    options.onLoopTurn = slowTurn;
    options.loopTurnContext = &slow;
    EXPECT_EQ(runLiveShow(options), 0);
    EXPECT_LE(slow.smallest, 560) << "went down while slow";
    EXPECT_GT(slow.turnsBiggerAgain, 3) << "came back up once the frames had room";
}

// --fixed-size never draws below the render size, however slow.
TEST(AdaptiveSize, FixedSizeStaysWhole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Count {
        int32_t turns = 0;
        int32_t smallest = 800;
    } count;
    ShowOptions options;
    options.display = DisplayKind::Windowed;
    options.startMs = 176000;
    options.loadingMinimumMs = 0;
    options.adapting = SizeAdapting::Fixed;
    options.loopTurnContext = &count;
    options.onLoopTurn = [](void* context, const PlayerState&) {
        Count& c = *static_cast<Count*>(context);
        c.smallest = std::min(c.smallest, drawnFrameWidth());
        sleepMilliseconds(45);
        if (++c.turns == 60) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    EXPECT_EQ(runLiveShow(options), 0);
    EXPECT_EQ(count.smallest, 800);
}

}  // namespace
