// Every scene, drawn at the edges of its windows and shots, raises no
// OpenGL error and leaves every matrix stack as it found it; the shake
// windows of the shaking scenes draw their two extra generator numbers
// exactly inside the window.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "math/random.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "sceneFixture.h"
#include "scenes/scenes.h"

namespace {

class AllScenes : public SceneTest {};

struct SceneEdges {
    const char* name;
    void (*scene)();
    std::vector<int32_t> times;  // scene clock; each drawn 16 ms after the last
};

// The first and last millisecond of each scene and the cuts, effect starts
// and effect ends inside it.
const SceneEdges kSceneEdges[] = {
    {"satellite orbit", sceneSatelliteOrbit, {1, 1500, 6001, 7301, 11500, 13000}},
    {"warship at sea", sceneWarshipAtSea, {1, 100, 7001, 13001, 15401, 15601, 17341, 17850, 17851, 19999, 20000}},
    {"radar post", sceneRadarPost, {1, 2, 2500, 4999, 5000}},
    {"dogfight", sceneDogfight, {1, 1000, 1001, 3500, 4500, 5500, 6001, 6499, 6501, 6999, 7000}},
    {"tunnel march", sceneTunnelMarch, {1, 1500, 3000, 4501, 6001, 7501, 9001, 10000}},
    {"tank column", sceneTankColumn, {1, 2500, 2501, 4999, 5000}},
    {"missile launcher",
     sceneMissileLauncher,
     {1, 4001, 6501, 8500, 8501, 13001, 18001, 18401, 19999, 20001, 22001, 26001, 27001, 28501, 30000}},
    {"missile ascent", sceneMissileAscent, {1, 2000, 2001, 3499, 3500}},
    {"tank battle", sceneTankBattle, {0, 1, 2000, 2001, 4001, 8001, 9001, 10501, 10901, 11301, 11600, 12000}},
    {"sea strike", sceneSeaStrike, {1, 1000, 1001, 1301, 1501, 2000, 2001, 2251, 2501, 3000}},
    {"building strike", sceneBuildingStrike, {1, 2000, 2001, 2500, 2501, 2999, 3000}},
    {"carrier", sceneCarrier, {1, 3001, 3501, 4001, 4501, 5701, 11001, 15001, 18500, 19001, 19751, 19999, 20000}},
    {"helicopter formation", sceneHelicopterFormation, {1, 100, 101, 2000, 2001, 4000}},
    {"airfield strike", sceneAirfieldStrike, {1, 2000, 2001, 3250, 3251, 4000, 4001, 5001, 6000}},
    {"city flight",
     sceneCityFlight,
     {1, 1500, 5501, 6501, 7501, 8001, 9001, 9501, 13001, 15001, 18001, 20001, 21001, 26001, 29000}},
    {"exploding earth", sceneExplodingEarth, {1, 1000, 1001, 4999, 5000}},
    {"figure and flower", sceneFigureAndFlower, {1, 5000, 5001, 10001, 12001, 13001, 14201, 14401, 16001, 17000}},
    {"end title", sceneEndTitle, {1, 3500, 6999, 7000}},
};

// Each time is drawn twice, a millisecond apart, so the scenes that draw
// their world or echo on every second frame run both halves.
TEST_F(AllScenes, EveryEdgeDrawsWithoutOpenGLErrorsAndBalancesTheStacks) {
    static_assert(sizeof kSceneEdges / sizeof kSceneEdges[0] == 18, "one row per scene");
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const SceneEdges& s : kSceneEdges) {
        for (int32_t t : s.times) {
            for (int32_t k : {t, t + 1}) {
                frame(s.scene, k, k - 16);
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << s.name << " at " << k;
                GLint mode = 0, modelview = 0;
                glGetIntegerv(GL_MATRIX_MODE, &mode);
                glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
                EXPECT_EQ(mode, GL_MODELVIEW) << s.name << " at " << k;
                EXPECT_EQ(modelview, 1) << s.name << " at " << k << ": every push of a frame is popped";
                for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
                    glActiveTextureARB(unit);
                    GLint texture = 0;
                    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &texture);
                    EXPECT_EQ(texture, 1) << s.name << " at " << k;
                }
            }
        }
    }
}

// Generator numbers drawn between two generator states (at most 64).
int drawsBetween(uint32_t before, uint32_t after) {
    int n = 0;
    for (uint32_t s = before; s != after && n < 64; ++n) s = s * 214013u + 2531011u;
    return n;
}

// A shaken frame draws two numbers more than the same frame unshaken (the
// camera moves along two axes); `last` sets the frame before, so a clock
// standing still emits no trail particles.
TEST_F(AllScenes, ShakesDrawTwoNumbersExactlyInsideTheirWindows) {
    struct Case {
        const char* name;
        void (*scene)();
        int32_t t, last;
        int draws;
    };
    const Case cases[] = {
        // Dogfight, clock still: the two afterburners draw one number each;
        // the missile hit shakes from 6501 to 6569.
        {"dogfight", sceneDogfight, 6000, 6000, 2},
        {"dogfight", sceneDogfight, 6500, 6500, 2},
        {"dogfight", sceneDogfight, 6501, 6501, 4},
        {"dogfight", sceneDogfight, 6569, 6569, 4},
        {"dogfight", sceneDogfight, 6570, 6570, 2},
        // Building strike, clock still: both renders of a frame shake while
        // their time lies strictly between 2500 and 3000; at 3000 only the
        // delayed render (2950) does.
        {"building strike", sceneBuildingStrike, 2400, 2400, 0},
        {"building strike", sceneBuildingStrike, 2551, 2551, 4},
        {"building strike", sceneBuildingStrike, 2999, 2999, 4},
        {"building strike", sceneBuildingStrike, 3000, 3000, 2},
        // Tank battle, 16 ms frames: twenty numbers for the film scratches;
        // the far line jolts 9001..9099, 9300.., the near-line shots in the
        // first 100 ms of each 400, the last shot 11600..11799 (its windows
        // measured from 10900).
        {"tank battle", sceneTankBattle, 9000, 8984, 20},
        {"tank battle", sceneTankBattle, 9001, 8985, 22},
        {"tank battle", sceneTankBattle, 9099, 9083, 22},
        {"tank battle", sceneTankBattle, 9100, 9084, 20},
        {"tank battle", sceneTankBattle, 9300, 9284, 22},
        {"tank battle", sceneTankBattle, 10500, 10484, 22},
        {"tank battle", sceneTankBattle, 10599, 10583, 22},
        {"tank battle", sceneTankBattle, 10600, 10584, 20},
        {"tank battle", sceneTankBattle, 10901, 10885, 22},
        {"tank battle", sceneTankBattle, 11000, 10984, 20},
        {"tank battle", sceneTankBattle, 11300, 11284, 22},
        {"tank battle", sceneTankBattle, 11301, 11285, 20},
        {"tank battle", sceneTankBattle, 11599, 11583, 20},
        {"tank battle", sceneTankBattle, 11600, 11584, 22},
        {"tank battle", sceneTankBattle, 11799, 11783, 22},
        {"tank battle", sceneTankBattle, 11800, 11784, 20},
        {"tank battle", sceneTankBattle, 12000, 11984, 20},
        // Airfield strike, 16 ms frames after the missiles (whose trails
        // draw numbers too): the blasts jolt the first 100 ms of each 250,
        // along row B from 4001 and row A from 5001.
        {"airfield strike", sceneAirfieldStrike, 4001, 3985, 22},
        {"airfield strike", sceneAirfieldStrike, 4099, 4083, 22},
        {"airfield strike", sceneAirfieldStrike, 4100, 4084, 20},
        {"airfield strike", sceneAirfieldStrike, 4250, 4234, 22},
        {"airfield strike", sceneAirfieldStrike, 4350, 4334, 20},
        {"airfield strike", sceneAirfieldStrike, 5000, 4984, 22},
        {"airfield strike", sceneAirfieldStrike, 5001, 4985, 22},
        {"airfield strike", sceneAirfieldStrike, 5100, 5084, 20},
        {"airfield strike", sceneAirfieldStrike, 5999, 5983, 20},
        {"airfield strike", sceneAirfieldStrike, 6000, 5984, 22},
    };
    for (const Case& c : cases) {
        resetParticlePools();
        setShowRandState(777);
        frame(c.scene, c.t, c.last);
        EXPECT_EQ(drawsBetween(777, showRandState()), c.draws) << c.name << " at " << c.t;
    }
}

}  // namespace
