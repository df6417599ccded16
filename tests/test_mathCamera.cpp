// Vectors, the camera frame and the projection helpers, checked against the
// matrices OpenGL really holds afterwards.
#include <cmath>

#include "glTestEnv.h"
#include "math/camera.h"
#include "math/random.h"
#include "math/showState.h"

namespace {

// Shared tolerance for float comparisons: tight enough that a wrong sign or swapped axis fails,
// loose enough for trig and square-root rounding.
constexpr float kTol = 1e-5f;

// Checks each component separately, so a failure names the axis that differs; tol defaults to
// kTol.
void expectVec(const Vector3& v, float x, float y, float z, float tol = kTol) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// The generator state is shared by the whole show, so it is saved, seeded with 1 to get a fixed
// sequence of ten draws, and put back so later tests draw what they would without this one.
TEST(Random, FirstValuesOfAFreshGeneratorAndItsState) {
    const uint32_t saved = showRandState();
    setShowRandState(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int32_t e : expected) EXPECT_EQ(showRand(), e);
    setShowRandState(saved);
}

TEST(Vectors, NormalizeCrossAndTriangleNormal) {
    Vector3 zero{0, 0, 0};
    // A zero vector is expected to become +z rather than NaN; the degenerate triangle below is
    // expected to give the same +z.
    normalize(zero);
    expectVec(zero, 0, 0, 1);
    Vector3 v{3, 0, 4};
    normalize(v);
    expectVec(v, 0.6f, 0, 0.8f);
    Vector3 n;
    triangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n);
    // The corners run counter-clockwise seen from +z, yet the normal is -z, the opposite of (b -
    // a) x (c - a); this pins down the operand order.
    expectVec(n, 0, 0, -1);
    Vector3 degenerate;
    triangleNormal({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, degenerate);
    expectVec(degenerate, 0, 0, 1);
}

TEST(PivotRotation, QuarterTurnsAboutEachAxis) {
    struct Case {
        float degX, degY, degZ;
        Vector3 in, out;
    };
    const Case cases[] = {
        {0, 90, 0, {1, 0, 0}, {0, 0, 1}},   // opposite sense to glRotate about y
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},
        {90, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {0, 0, 0, {2, 3, 4}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        expectVec(rotateAboutPivot(c.in, {0, 0, 0}, {c.degX, c.degY, c.degZ}), c.out.x, c.out.y, c.out.z);
    }
    // About pivot (1,0,0) the offset (1,0,0) turns to (0,1,0), and adding the pivot back gives
    // (1,1,0).
    expectVec(rotateAboutPivot({2, 0, 0}, {1, 0, 0}, {0, 0, 90}), 1, 1, 0);
}

class CameraTest : public GlTest {
protected:
    static void modelview(float m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }
};

TEST_F(CameraTest, LookAtBuildsAnOrthonormalFrameAndLoadsItsView) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 5, 5);  // lookAt replaces the whole matrix
    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    expectVec(show.view.camera.position, 0, 0, 5);
    expectVec(show.view.camera.right, 1, 0, 0);
    expectVec(show.view.camera.up, 0, 1, 0);
    expectVec(show.view.camera.back, 0, 0, 1);
    float m[16];
    modelview(m);
    // Column-major: an identity rotation plus a translation of -5 on z, which moves the eye at z 5
    // to the origin.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], kTol) << i;
    Vector3 axis;
    viewAxisFromModelview(axis);
    expectVec(axis, 0, 0, 1);
}

TEST_F(CameraTest, RelativeMovesAndRotations) {
    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // Moves are along the camera's own axes: -1 along back is one unit forward, so z goes from 5
    // to 4.
    show.view.camera.move(0, 0, -1);
    expectVec(show.view.camera.position, 0, 0, 4);

    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // A 90-degree yaw swings back from +z to -x and right from +x to +z; the pitch and roll below
    // turn the other axis pairs.
    show.view.camera.yaw(90);
    expectVec(show.view.camera.back, -1, 0, 0);
    expectVec(show.view.camera.right, 0, 0, 1);

    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    show.view.camera.pitch(90);
    expectVec(show.view.camera.back, 0, -1, 0);
    expectVec(show.view.camera.up, 0, 0, 1);

    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    show.view.camera.roll(90);
    expectVec(show.view.camera.up, 1, 0, 0);

    // The loaded matrix follows the frame: a point in front of the camera
    // lands on the view axis.
    cameraLookAt(3, 2, 1, 3, 2, -4, 0, 1, 0);
    float m[16];
    modelview(m);
    const float x = 3, y = 2, z = -4;
    // The eye at (3,2,1) looks 5 units down -z, so the target must map to (0,0,-5) in eye space.
    EXPECT_NEAR(m[0] * x + m[4] * y + m[8] * z + m[12], 0, kTol);
    EXPECT_NEAR(m[1] * x + m[5] * y + m[9] * z + m[13], 0, kTol);
    EXPECT_NEAR(m[2] * x + m[6] * y + m[10] * z + m[14], -5, kTol);
}

TEST_F(CameraTest, DegenerateLookAtKeepsTheAxesButMovesTheEye) {
    cameraLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    // With the eye on the target there is no direction, so the previous back (0,0,1) is expected
    // to stay.
    cameraLookAt(1, 2, 3, 1, 2, 3, 0, 1, 0);  // eye on target
    expectVec(show.view.camera.position, 1, 2, 3);
    expectVec(show.view.camera.back, 0, 0, 1);
    // An up hint along the line of sight gives no right axis; the previous right (1,0,0) is
    // expected to stay, and no matrix entry may be NaN or infinite.
    cameraLookAt(0, 5, 0, 0, 0, 0, 0, 1, 0);  // up hint along the line of sight
    expectVec(show.view.camera.position, 0, 5, 0);
    expectVec(show.view.camera.right, 1, 0, 0);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (float f : m) EXPECT_TRUE(std::isfinite(f));
}

TEST_F(CameraTest, PerspectiveHelpersSetFieldOfViewAndPlanes) {
    struct Case {
        float extraFov, nearPlane, farPlane;
        bool range;
    };
    const Case cases[] = {{0, 0.1f, 20, false}, {10, 0.1f, 20, false}, {0, 0.2f, 20, true}};
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The range case passes half the expected near plane: 0.1 goes in and 0.2 is expected to
        // come back out of the matrix.
        if (c.range) setPerspectiveRange(c.extraFov, c.nearPlane / 2, c.farPlane);
        else setPerspective(c.extraFov);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        float p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        // f is the cotangent of half the vertical field of view, 45 degrees plus the extra;
        // degrees times pi/360 gives that half angle in radians.
        const float f = 1.0f / std::tan((45.0f + c.extraFov) * 3.14159265f / 360.0f);
        EXPECT_NEAR(p[5], f, 1e-4f);
        EXPECT_NEAR(p[0], f / (800.0f / 600.0f), 1e-4f);
        // Recover near and far from the depth terms.
        const float a = p[10], b = p[14];
        // For a perspective matrix p10 = (f+n)/(n-f) and p14 = 2fn/(n-f), so p14/(p10-1) = n and
        // p14/(p10+1) = f; the far check is looser because rounding grows with the larger value.
        EXPECT_NEAR(b / (a - 1.0f), c.nearPlane, 1e-4f);
        EXPECT_NEAR(b / (a + 1.0f), c.farPlane, 1e-2f);
    }
}

}  // namespace
