// sceneFixture: a scene frame run directly, on the show's loaded assets.
//
//   class MyScenes : public SceneTest {};
//   TEST_F(MyScenes, Something) { frame(sceneDogfight, 6501, 6485); ... }
//
// Every test starts with both particle pools free and leaves the random
// generator where it found it, so tests do not shift each other's draws.
#pragma once

#include <cstdint>

#include "assetFixture.h"
#include "math/random.h"
#include "platform/showClock.h"
#include "render/particles.h"
#include "math/showState.h"

class SceneTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
        resetParticlePools();
        generator = showRandState();
    }
    void TearDown() override { setShowRandState(generator); }
    // One frame of a scene at scene time t, the previous frame at `last`.
    static void frame(void (*scene)(), int32_t t, int32_t last) {
        show.clock.sceneTime = t;
        show.clock.lastSceneTime = last;
        scene();
    }

    uint32_t generator = 0;
};
