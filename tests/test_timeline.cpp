// The timeline's dispatch: which scene runs, with which clock, when the
// scene state resets, and the single close request.
#include <vector>

#include "glTestEnv.h"
#include "platform/clock.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

struct Call {
    int32_t window;
    int32_t sceneTime;
};
// Shared by the probe and every test; each test or case clears it, so its size counts the scene
// calls of the frames just run.
std::vector<Call> calls;
// Reads the scene clock at the moment the timeline calls the scene, so the timeline must set
// sceneTime before it dispatches.
void probe(int32_t window) { calls.push_back({window, show.clock.sceneTime}); }

class TimelineTest : public GlTest {
protected:
    // With the virtual clock at 0 and a start tick of 0, the show time of a frame equals the ticks
    // that frameAt sets.
    void SetUp() override {
        GlTest::SetUp();
        calls.clear();
        resetTimeline();
        setSceneProbe(probe);
        useVirtualClock(0);
        showStartTick = 0;
    }
    // Unhooks the probe so frames run by later tests do not add to calls.
    void TearDown() override { setSceneProbe(nullptr); }
    void frameAt(uint32_t t) {
        setVirtualTicks(t);
        runShowFrame();
    }
};

TEST_F(TimelineTest, WindowsAndSceneClocks) {
    struct Case {
        uint32_t showTime;
        int32_t window;  // -1: nothing runs
        int32_t sceneTime;
    };
    // For example, 13000 is window 0's last millisecond (scene time 13000) and 13001 is window 1's
    // first (scene time 1), so scene time counts from the window's start.
    const Case cases[] = {
        {0, -1, 0},           {1, 0, 1},           {13000, 0, 13000},     {13001, 1, 1},
        {33000, 1, 20000},    {33001, 2, 1},       {45003, 4, 3},         {45004, 4, 5},
        {53000, 4, 10000},    {53001, 5, 1},       {91500, 7, 3500},      {91501, 8, 0},
        {91502, 8, 1},        {105000, 8, 12000},  {105001, 9, 1},        {141001, 14, 1},
        {170000, 14, 29000},  {192001, 17, 1},     {199000, 17, 7000},    {199001, -1, 0},
        {200000, -1, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        resetTimeline();
        // Makes each frame a 1 ms step from just before it, not a jump from the previous case's
        // time across several cuts.
        show.clock.previousShowTime = int32_t(c.showTime) - 1;
        frameAt(c.showTime);
        if (c.window < 0) {
            EXPECT_TRUE(calls.empty()) << "show time " << c.showTime;
        } else {
            // A frame runs exactly one scene.
            ASSERT_EQ(calls.size(), 1u) << "show time " << c.showTime;
            EXPECT_EQ(calls[0].window, c.window) << "show time " << c.showTime;
            EXPECT_EQ(calls[0].sceneTime, c.sceneTime) << "show time " << c.showTime;
        }
    }
}

TEST_F(TimelineTest, EntryIntoAWindowResetsParticlesAndLighting) {
    frameAt(13000);
    // With the scan at 0, the particle below lands in record 0 of pool 0, the record checked
    // afterwards.
    show.particles.scanIndex = 0;
    emitParticle(0, 0, 0, 1, 1, 1, 0, 100000.0f, 0.0f);
    ASSERT_TRUE(particleIsLive(show.particles.pools[0].records[0], 1.0f));
    glEnable(GL_LIGHTING);
    frameAt(13001);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(particleIsLive(show.particles.pools[0].records[0], 1.0f));
    // Inside the window nothing is reset.
    glEnable(GL_LIGHTING);
    frameAt(13050);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHTING);
}

TEST_F(TimelineTest, AStallAcrossTwoCutsResetsTwiceAndRunsOnlyTheLaterScene) {
    // Scene time 2000 at 40000 puts window 3's start at 38000, so the jump from 30000 crosses the
    // cuts at 33000 and 38000: two resets, but only window 3 runs.
    frameAt(30000);
    calls.clear();
    const uint32_t before = sceneResetCount();
    frameAt(40000);
    EXPECT_EQ(sceneResetCount() - before, 2u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, 3);
    EXPECT_EQ(calls[0].sceneTime, 2000);
}

TEST_F(TimelineTest, TheEndOfTheShowRequestsCloseOnce) {
    // 200000 is still inside the show; the three later frames together must raise exactly one
    // request.
    frameAt(200000);
    EXPECT_FALSE(showCloseRequested());
    frameAt(200001);
    frameAt(200020);
    frameAt(250000);
    EXPECT_TRUE(showCloseRequested());
    EXPECT_EQ(showCloseRequestCount(), 1);
}

TEST_F(TimelineTest, TheLastWindowPopsTheTextureAttributesOnlyOnce) {
    // Whatever earlier tests did, make one push outstanding.
    if (!textureAttribPushOutstanding()) {
        glPushAttrib(GL_TEXTURE_BIT);
        noteTextureAttribPushed();
    }
    GLint depthBefore = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depthBefore);
    // Stepping from 192000 to 192001 enters window 17, whose entry pops the outstanding push, so
    // the stack shrinks by one.
    frameAt(192000);
    frameAt(192001);
    EXPECT_FALSE(textureAttribPushOutstanding());
    GLint depthAfter = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore - 1);
    // A second entry (a replay that starts past 192 s) must not underflow.
    resetTimeline();
    frameAt(195000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
