// assetFixture: the show's assets, loaded once per test process.
//
//   TEST_F(AssetTest, Something) { ... assets.meshes.triangleCount[3] ... glCallList(499) ... }
//
// Opens the headless display (glTestEnv.h) and runs loadAssets the first
// time a test asks for it; later tests reuse the loaded store, textures and
// display lists, as the show does. Loading starts from the generator's
// initial state (1), whatever tests ran before, so every load draws the same
// random numbers; the state right after loading is kept in
// `randStateAfterAssets`, the first OpenGL error loading raised (if any) in
// `glErrorAfterAssets`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "render/loadAssets.h"
#include "assets/meshStore.h"
#include "glTestEnv.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"

inline uint32_t randStateAfterAssets = 0;
inline GLenum glErrorAfterAssets = GL_NO_ERROR;
// Flat slot 1's first texture as loading left it (scenes change it later).
inline int32_t spaceSphereTextureAfterAssets = 0;

inline bool ensureAssetsLoaded() {
    static bool tried = false;
    static bool loaded = false;
    if (!tried) {
        tried = true;
        if (!ensureGlDisplay()) return false;
        setShowRandState(1);
        while (glGetError() != GL_NO_ERROR) {
        }
        std::string error;
        loaded = loadAssets(error);
        randStateAfterAssets = showRandState();
        spaceSphereTextureAfterAssets = flatFirstTexture(1);
        glErrorAfterAssets = glGetError();
        if (!loaded) ADD_FAILURE() << "loadAssets: " << error;
    }
    return loaded;
}

class AssetTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(ensureAssetsLoaded());
    }
};

// The loaded show on the virtual clock from tick 0, with the snapshot
// rewindShow returns to taken as things stand.
class LoadedShowTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        noteLoadedState();
        useVirtualClock(0);
        showStartTick = 0;
    }
};
