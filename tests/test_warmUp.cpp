// The warm-up draws every scene unseen before the show starts and must leave
// nothing behind: a show played after it draws the very frames it draws
// without it, and the screen-copy textures, generator and clocks are as the
// warm-up found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assetFixture.h"
#include "assets/ids.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "shell/warmUp.h"
#include "math/showState.h"

namespace {

std::vector<uint8_t> textureTexels(GLuint name) {
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// The show as the live loop would play it from a rewind: the opening at
// 16 ms steps for half a second, then the first frame of every later scene
// (each entered as after a stall, so the timeline resets it as usual).
std::vector<uint64_t> playOpeningsFromRewind() {
    rewindShow();
    std::vector<uint64_t> hashes;
    for (uint32_t t = 1; t <= 500; t += 16) {
        renderShowFrameAt(t);
        hashes.push_back(frameHash());
    }
    for (int32_t w = 1; w < kSceneWindowCount; ++w) {
        renderShowFrameAt(sceneWindow(w).start + 1);
        hashes.push_back(frameHash());
    }
    return hashes;
}

class WarmUp : public LoadedShowTest {};

TEST_F(WarmUp, CoversEveryScenesFirstFrame) {
    const std::vector<uint32_t> times = warmUpTimes();
    ASSERT_FALSE(times.empty());
    for (size_t i = 1; i < times.size(); ++i) EXPECT_LT(times[i - 1], times[i]);
    for (int32_t w = 0; w < kSceneWindowCount; ++w) {
        const uint32_t first = sceneWindow(w).start + 1;
        EXPECT_NE(std::find(times.begin(), times.end(), first), times.end()) << sceneWindow(w).name;
    }
    for (uint32_t t : times) EXPECT_GE(sceneWindowAt(t), 0) << t;
}

TEST_F(WarmUp, LeavesNothingBehindThatTheShowSees) {
    const std::vector<uint64_t> without = playOpeningsFromRewind();
    rewindShow();
    const std::vector<uint8_t> copyBefore = textureTexels(tex::kScreenCopy);
    const std::vector<uint8_t> silhouetteBefore = textureTexels(tex::kBlankFrame);
    const uint32_t randBefore = showRandState();

    useRealClock();
    const uint32_t startTick = showStartTick = 12345;
    EXPECT_GT(warmUpShow(), kSceneWindowCount);
    // The live show goes on with its real clock and its start tick.
    EXPECT_FALSE(virtualClockInUse());
    EXPECT_EQ(showStartTick, startTick);
    EXPECT_EQ(showRandState(), randBefore);
    EXPECT_EQ(show.clock.lastSceneTime, 0);
    EXPECT_EQ(textureTexels(tex::kScreenCopy), copyBefore);
    EXPECT_EQ(textureTexels(tex::kBlankFrame), silhouetteBefore);

    useVirtualClock(0);
    showStartTick = 0;
    const std::vector<uint64_t> after = playOpeningsFromRewind();
    ASSERT_EQ(after.size(), without.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], without[i]) << "frame " << i;
    // The frames compared are pictures of the show, not one blank frame.
    EXPECT_NE(without.front(), without.back());
}

}  // namespace
