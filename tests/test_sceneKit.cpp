// The shared scene kit: the fold of the weaving moves, the camera shakes
// with their axis orders, the helicopters' rotor frames.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/assetStore.h"
#include "assetFixture.h"
#include "math/camera.h"
#include "math/random.h"
#include "render/meshDraw.h"
#include "scenes/kit/rotor.h"
#include "scenes/kit/shake.h"
#include "scenes/kit/shotMath.h"
#include "math/showState.h"

TEST(SceneKit, FoldMakesATriangleWave) {
    struct Case {
        double v, p, expected;
    } cases[] = {{0, 20, 0}, {12.5, 20, 12.5}, {20, 20, 20}, {20.5, 20, 19.5}, {39.5, 20, 0.5},
                 {90.00000357627869, 90, 89.99999642372131}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(fold(c.v, c.p), c.expected) << c.v;
}

class ShakeTest : public GlTest {};

// Each draw r in 0..32767 moves the camera by r * (2 * amplitude / 32768)
// - amplitude, within the amplitude either way: the shots were tuned with
// 0.05 (3.0517578e-6 per step) and the strong 0.1 (6.1035157e-6 per step).
TEST_F(ShakeTest, EachOrderMovesAlongItsAxesWithTwoDrawsInOrder) {
    struct Case {
        ShakeAxes axes;
        int firstAxis, secondAxis;  // 0 right, 1 up, 2 back
        float amplitude, perStep;
        uint32_t seed;
    } cases[] = {{ShakeAxes::RightThenUp, 0, 1, kShakeAmplitude, 3.0517578e-6f, 12345},
                 {ShakeAxes::BackThenUp, 2, 1, kShakeAmplitude, 3.0517578e-6f, 12345},
                 {ShakeAxes::UpThenBack, 1, 2, kShakeAmplitude, 3.0517578e-6f, 12345},
                 {ShakeAxes::BackThenUp, 2, 1, kStrongShakeAmplitude, 6.1035157e-6f, 12345},
                 {ShakeAxes::RightThenUp, 0, 1, kStrongShakeAmplitude, 6.1035157e-6f, 777}};
    for (const Case& c : cases) {
        cameraLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);  // right +x, up +y, back +z
        setShowRandState(c.seed);
        const float first = float(showRand()) * c.perStep - c.amplitude;
        const float second = float(showRand()) * c.perStep - c.amplitude;
        const uint32_t after = showRandState();
        setShowRandState(c.seed);
        shakeCamera(c.axes, c.amplitude);
        EXPECT_EQ(showRandState(), after) << "two draws, no more";
        const float moved[3] = {show.view.camera.position.x, show.view.camera.position.y, show.view.camera.position.z - 3.0f};
        for (int axis = 0; axis < 3; ++axis) {
            const float want = axis == c.firstAxis ? first : axis == c.secondAxis ? second : 0.0f;
            EXPECT_NEAR(moved[axis], want, 1e-6f) << "order " << int(c.axes) << " axis " << axis;
            EXPECT_LE(std::fabs(moved[axis]), c.amplitude);
        }
    }
}

class RotorTest : public AssetTest {};

TEST_F(RotorTest, BladesRunThroughTheThreeKeyFramesEvery300Ms) {
    // d = t mod 300: at 100 the first pair has fully reached slot 4, at 101
    // the second pair starts from slot 4; at 300 the third pair is back at 3.
    struct Case {
        int32_t t, slotA, slotB;
        float w;  // weight of slot B
    } cases[] = {{0, 3, 4, 0.0f},    {100, 3, 4, 1.0f},   {101, 4, 5, 0.01f},
                 {200, 4, 5, 1.0f},  {250, 5, 3, 0.5f},   {300, 3, 4, 0.0f},
                 {1150, 5, 3, 0.5f}, {4299, 3, 4, 0.99f}};
    const int32_t n = assets.meshes.vertexCount[3];
    ASSERT_GT(n, 0);
    for (const Case& c : cases) {
        bindRotorFrame(c.t);
        float worst = 0.0f;
        for (int32_t v = 0; v < n; ++v) {
            for (int k = 0; k < 3; ++k) {
                const float a = assets.meshes.positions[c.slotA][v][k], b = assets.meshes.positions[c.slotB][v][k];
                worst = std::fmax(worst, std::fabs(morphVertices[v][k] - (a + (b - a) * c.w)));
            }
        }
        EXPECT_LT(worst, 1e-5f) << "t " << c.t;
    }
}
