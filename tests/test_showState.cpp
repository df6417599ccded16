// The show's state is one copyable struct: rewinding returns every field of
// it to what loading left, and a snapshot taken, drawn past and restored
// draws the same frames again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assetFixture.h"
#include "math/showState.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/snapshot.h"
#include "shell/timeline.h"

namespace {

// Every part of the state, compared on its own so a failure names it.
void expectSameState(const ShowState& a, const ShowState& b) {
    EXPECT_TRUE(a.clock == b.clock) << "clock";
    EXPECT_TRUE(a.generator == b.generator) << "generator";
    EXPECT_TRUE(a.view.camera == b.view.camera) << "camera";
    EXPECT_TRUE(a.view.lastPerspective == b.view.lastPerspective) << "last perspective";
    EXPECT_TRUE(a.particles.pools[0] == b.particles.pools[0]) << "particle pool 0";
    EXPECT_TRUE(a.particles.pools[1] == b.particles.pools[1]) << "particle pool 1";
    EXPECT_EQ(a.particles.scanIndex, b.particles.scanIndex);
    EXPECT_TRUE(a.particles.billboard == b.particles.billboard) << "billboard";
    EXPECT_EQ(a.particles.resets, b.particles.resets);
    EXPECT_TRUE(a.flames == b.flames) << "afterburner flames";
    EXPECT_TRUE(a.timeline == b.timeline) << "timeline";
    EXPECT_TRUE(a.meshes == b.meshes) << "flat slots' first textures";
    EXPECT_TRUE(a.scenes.cityFlight == b.scenes.cityFlight) << "city flight";
    EXPECT_TRUE(a.scenes.missileAscent == b.scenes.missileAscent) << "missile ascent";
    EXPECT_TRUE(a.scenes.endTitle == b.scenes.endTitle) << "end title";
    EXPECT_TRUE(a == b);
}

// A frame as its hash and its channel sums over 8 x 8 blocks.
//
// The same state and the same drawing calls give the same frame, with one
// exception outside the show: Mesa batches immediate-mode vertices in a
// buffer it keeps between frames, and where a long batch (a smoke trail of
// thousands of particles) wraps that buffer at another point, a few edge
// pixels of additive sprites can come out one level apart. Frames are the
// same when their hashes are, or when they differ only that way: a handful
// of blocks, each by a few levels. A state the show fails to carry changes
// whole objects: hundreds of levels in the blocks they cover.
struct FrameSignature {
    uint64_t hash = 0;
    std::vector<int32_t> blocks;
};

FrameSignature frameSignature() {
    const int32_t w = renderFrameWidth(), h = renderFrameHeight();
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    readFrameRgbaBottomUp(rgba.data());
    FrameSignature s;
    s.hash = frameHash();
    const int32_t bw = (w + 7) / 8, bh = (h + 7) / 8;
    s.blocks.assign(size_t(bw) * size_t(bh) * 4, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 4; ++c)
                s.blocks[(size_t(y / 8) * size_t(bw) + size_t(x / 8)) * 4 + size_t(c)] +=
                    rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
    return s;
}

::testing::AssertionResult sameFrame(const FrameSignature& a, const FrameSignature& b) {
    if (a.hash == b.hash) return ::testing::AssertionSuccess();
    // At most one block in fifty, each by a few levels.
    const int32_t mostBlocks = int32_t(a.blocks.size() / 4 / 50);
    constexpr int32_t kMostLevels = 16;
    int32_t differing = 0, most = 0;
    for (size_t i = 0; i < a.blocks.size(); ++i) {
        const int32_t d = a.blocks[i] > b.blocks[i] ? a.blocks[i] - b.blocks[i] : b.blocks[i] - a.blocks[i];
        if (d > most) most = d;
        if (d != 0) ++differing;
    }
    if (differing <= mostBlocks && most <= kMostLevels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " blocks of 8 x 8 differ, by up to " << most
                                         << " levels summed over a block's channel";
}

// Frames at `step` over [from, to].
std::vector<FrameSignature> play(uint32_t from, uint32_t to, uint32_t step) {
    std::vector<FrameSignature> frames;
    for (uint32_t t = from; t <= to; t += step) {
        renderShowFrameAt(t);
        frames.push_back(frameSignature());
    }
    return frames;
}

// Names the first frame that differs, by its show time.
void expectSameFrames(const std::vector<FrameSignature>& a, const std::vector<FrameSignature>& b, uint32_t from,
                      uint32_t step) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const ::testing::AssertionResult same = sameFrame(a[i], b[i]);
        if (same) continue;
        ADD_FAILURE() << "the frame at show time " << from + uint32_t(i) * step << " differs: " << same.message();
        return;
    }
}

class ShowStateTest : public LoadedShowTest {
protected:
    void SetUp() override {
        LoadedShowTest::SetUp();
        loaded = show;
    }
    ShowState loaded;
};

// The whole show at a coarse step reaches every carry-over (the missile
// ascent's exhaust, the city's view mode and blasts, the end title's pop,
// the star sphere's texture, the last perspective); a rewind puts every
// field back, and the same span plays the same frames again.
TEST_F(ShowStateTest, RewindReturnsEveryFieldToTheLoadedState) {
    rewindShow();
    const std::vector<FrameSignature> first = play(1, kShowEndTime, 997);
    const ShowState played = show;
    EXPECT_FALSE(played == loaded) << "the span changed nothing: the test shows nothing";

    rewindShow();
    expectSameState(show, loaded);

    expectSameFrames(play(1, kShowEndTime, 997), first, 1, 997);
    expectSameState(show, played);
}

// From inside scenes that draw random numbers, emit particles, copy the
// screen and carry state over (the tank battle, the city chase, the Earth's
// end): a snapshot, frames drawn past it, the snapshot restored, and the
// same frames again.
TEST_F(ShowStateTest, SnapshotRoundTripDrawsTheSameFrames) {
    struct Case {
        uint32_t at;
        const char* where;
    };
    const Case cases[] = {
        {98000, "tank battle"},
        {148000, "city flight"},
        {172000, "exploding earth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        replayShowTo(c.at, 20, false);
        ShowSnapshot snapshot;
        beginAside(snapshot);
        const std::vector<FrameSignature> ahead = play(c.at + 20, c.at + 400, 20);
        const ShowState after = show;
        endAside(snapshot);
        expectSameState(show, snapshot.state);

        expectSameFrames(play(c.at + 20, c.at + 400, 20), ahead, c.at + 20, 20);
        expectSameState(show, after);
    }
}

// A frame drawn aside leaves the replay exactly where it was: the frames
// after it and the state equal those of a replay that never drew it.
TEST_F(ShowStateTest, FrameDrawnAsideLeavesNoTrace) {
    std::vector<uint8_t> rgba(size_t(renderFrameWidth()) * size_t(renderFrameHeight()) * 4);
    bool drewRandom = false;
    ReplayCursor cursor;
    cursor.step = 20;
    captureShowFrame(cursor, 150001, 150013, rgba.data(), drewRandom);
    captureShowFrame(cursor, 150013, 150101, rgba.data(), drewRandom);  // between two steps: aside
    captureShowFrame(cursor, 150101, kNoNextCapture, rgba.data(), drewRandom);
    const FrameSignature withAside = frameSignature();
    const ShowState stateWithAside = show;

    replayShowTo(150101, 20, false);
    EXPECT_TRUE(sameFrame(frameSignature(), withAside));
    expectSameState(show, stateWithAside);
}

}  // namespace
