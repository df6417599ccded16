// A captured frame is the frame the live show draws: a replay of one scene
// is primed with the last frame of every earlier scene, so what they leave
// behind (clear colour, depth function, echo parity) is there, and where
// nothing random is drawn a capture equals one replayed from show time 0.
#include <gtest/gtest.h>

#include <map>

#include "glTestEnv.h"
#include "platform/clock.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

// Stands in for the scenes: each frame shows what the scenes before it
// left (their clear colour, the echo parity, the depth function) and leaves
// its own window and show time for the next frame to show.
void carryingProbe(int32_t window) {
    GLfloat left[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, left);
    if (window == 0) glDepthFunc(GL_LESS);  // the opening starts from its own state
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    if (window == 6) glDepthFunc(GL_LEQUAL);  // as the launcher leaves it
    if (window % 4 == 1) show.clock.echoFrameParity = (show.clock.echoFrameParity + 1) % 2;
    glClearColor(left[0], left[1], show.clock.echoFrameParity ? 1.0f : 0.0f, depthFunc == GL_LEQUAL ? 1.0f : 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(float(show.clock.showTime % 256) / 255.0f, float(window) / 17.0f, 0.0f, 0.0f);
}

class FrameReplay : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        useVirtualClock(0);
        showStartTick = 0;
        setSceneProbe(carryingProbe);
    }
    void TearDown() override {
        setSceneProbe(nullptr);
        glDepthFunc(GL_LESS);
        glClearColor(0, 0, 0, 0);
    }
};

uint32_t pixelAt00() {
    const Rgba p = framePixel(0, 0);
    return uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | uint32_t(p.a);
}

// For several steps: the show played from time 0 at that step, against a
// replay of each scene's first frame and of a frame three steps in.
TEST_F(FrameReplay, PrimingCarriesWhatEarlierScenesLeave) {
    for (uint32_t step : {20u, 500u}) {
        std::map<uint32_t, uint32_t> played;  // show time -> pixel, on the step's grid
        for (int32_t w = 0; w < kSceneWindowCount; ++w) {
            played[sceneWindow(w).start + 1] = 0;
            played[sceneWindow(w).start + 1 + 3 * step] = 0;
        }
        rewindShow();
        for (uint32_t t = 1; t <= played.rbegin()->first; t += step) {
            renderShowFrameAt(t);
            if (played.count(t)) played[t] = pixelAt00();
        }
        for (const auto& [t, pixel] : played) {
            replayShowTo(t, step, false);
            EXPECT_EQ(pixelAt00(), pixel) << "show time " << t << ", step " << step;
        }
        // The launcher's depth function reaches the tank battle's first frame.
        replayShowTo(sceneWindow(8).start + 1, step, false);
        EXPECT_EQ(pixelAt00() & 0xff, 0xffu);
    }
}

}  // namespace
