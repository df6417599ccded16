// Composite models: how many trail particles each model leaves per frame,
// where its exhaust sits, when the afterburner flames refresh, and what the
// city block leaves behind.
#include <cmath>

#include "glFeedback.h"
#include "assets/ids.h"
#include "glTestEnv.h"
#include "math/random.h"
#include "render/compositeModels.h"
#include "render/particles.h"
#include "math/showState.h"

namespace {

int liveTrailParticles() {
    int n = 0;
    for (const Particle& p : show.particles.pools[0].records) n += particleIsLive(p, float(show.clock.sceneTime));
    return n;
}

Vector3 targetOf(const Particle& p) {
    return {p.start.x + 2.0f * p.drift.x, p.start.y + 2.0f * p.drift.y, p.start.z + 2.0f * p.drift.z};
}

class CompositeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        resetParticlePools();
        setupBillboard(0.01f);
    }
    void TearDown() override {
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    void frame(int32_t last, int32_t now) {
        show.clock.lastSceneTime = last;
        show.clock.sceneTime = now;
        resetParticlePools();
        setupBillboard(0.01f);
    }
};

using TrailModel = void (*)(const Flight&);
void twinTrail(const Flight& f) { drawJetTwinTrail(f, 0); }
void twinTrailOffset(const Flight& f) { drawJetTwinTrailOffset(f, 0, 0.0f, 0.0f); }

TEST_F(CompositeTest, TrailCountsFollowTheFrameTime) {
    struct Case {
        const char* name;
        TrailModel draw;
        int perMs1;    // particles for a 1 ms frame
        int perMs10;   // for a 10 ms frame
    };
    const Case cases[] = {
        {"drawJetTrail", drawJetTrail, 0, 5},
        {"drawEnemyAircraftTrail", drawEnemyAircraftTrail, 0, 5},
        {"drawEnemyAircraftTrailAdd", drawEnemyAircraftTrailAdd, 2, 20},
        {"drawJetTwinTrail", twinTrail, 4, 40},
        {"drawJetTwinTrailOffset", twinTrailOffset, 4, 40},
        {"drawMissileTrail", drawMissileTrail, 5, 50},
        {"drawMissileTrailScaled", drawMissileTrailScaled, 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame(999, 1000);
        c.draw({{0.5f, 0.1f, 0.2f}, {0.4f, 0.1f, 0.2f}, 0.1f, 5.0f, {0, 30, 0}});
        EXPECT_EQ(liveTrailParticles(), c.perMs1);
        frame(990, 1000);
        c.draw({{0.5f, 0.1f, 0.2f}, {0.4f, 0.1f, 0.2f}, 0.1f, 5.0f, {0, 30, 0}});
        EXPECT_EQ(liveTrailParticles(), c.perMs10);
        // A clock left ahead by an earlier scene emits nothing.
        frame(4000, 1000);
        c.draw({{0.5f, 0.1f, 0.2f}, {0.4f, 0.1f, 0.2f}, 0.1f, 5.0f, {0, 30, 0}});
        EXPECT_EQ(liveTrailParticles(), 0);
    }
}

// A model standing still still leaves its particles, all scattered around
// the one exhaust point, which turns with the model about Y.
TEST_F(CompositeTest, ExhaustPointFollowsTheModelsTurn) {
    const float x = 1.0f, y = 2.0f, z = 3.0f, s = 0.5f;
    struct Case {
        float rotY;
        Vector3 exhaust;
    };
    const Case cases[] = {
        {0.0f, {x + 0.22f * s, y - 0.03f * s, z}},
        {90.0f, {x, y - 0.03f * s, z - 0.22f * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotY);
        frame(980, 1000);
        drawJetTrail({{x, y, z}, {x, y, z}, s, 5.0f, {0.0f, c.rotY, 0.0f}});
        ASSERT_EQ(liveTrailParticles(), 10);
        for (int i = 0; i < 10; ++i) {
            const Particle& p = show.particles.pools[0].records[i];
            const Vector3 t = targetOf(p);
            EXPECT_NEAR(t.x, c.exhaust.x, 1e-5);
            EXPECT_NEAR(t.y, c.exhaust.y, 1e-5);
            EXPECT_NEAR(t.z, c.exhaust.z, 1e-5);
            const float spread = std::hypot(p.start.x - t.x, p.start.y - t.y);
            EXPECT_LE(spread, 0.0101f);
            EXPECT_LE(std::fabs(p.start.z - t.z), 0.0101f);
            EXPECT_EQ(p.lifetime, 5.0f);
            EXPECT_EQ(p.startTime, 1000.0f);
        }
    }
}

// The particles of a moving model run from one step behind the current
// exhaust point back to the previous one.
TEST_F(CompositeTest, TrailSpansTheFramesPath) {
    frame(996, 1000);
    drawMissileTrail({{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 5.0f, {0, 0, 0}});
    ASSERT_EQ(liveTrailParticles(), 20);
    const float firstX = targetOf(show.particles.pools[0].records[0]).x;
    const float lastX = targetOf(show.particles.pools[0].records[19]).x;
    EXPECT_NEAR(firstX, 0.95f, 1e-5);
    EXPECT_NEAR(lastX, 0.0f, 1e-5);
    const float liftedY = targetOf(show.particles.pools[0].records[0]).y;
    EXPECT_NEAR(liftedY, -0.15f, 1e-5);
}

TEST_F(CompositeTest, OffsetTwinTrailRaisesBothEnds) {
    frame(999, 1000);
    drawJetTwinTrailOffset({{0, 0, 0}, {0, 0, 0}, 1.0f, 5.0f, {0, 0, 0}}, 0, 0.4f, 0.2f);
    ASSERT_EQ(liveTrailParticles(), 4);
    // With n = 2 the first particle sits halfway between the raised ends.
    EXPECT_NEAR(targetOf(show.particles.pools[0].records[0]).y, -0.03f + 0.3f, 1e-5);
    EXPECT_NEAR(targetOf(show.particles.pools[0].records[1]).y, -0.03f + 0.2f, 1e-5);
}

TEST_F(CompositeTest, AfterburnerFlamesRefreshEvery50Ms) {
    frame(1000, 1000);
    show.flames.time = 0.0f;
    drawJetTwinTrail({{0, 0, 0}, {0, 0, 0}, 1.0f, 5.0f, {0, 0, 0}}, 1);
    EXPECT_EQ(show.flames.time, 1000.0f);
    EXPECT_EQ(show.flames.offsetX, 0.05f);
    EXPECT_GE(show.flames.z0, 0.05f - 1e-6f);
    EXPECT_LE(show.flames.z0, 0.1f);
    EXPECT_FLOAT_EQ(show.flames.z1, -show.flames.z0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glDisable(GL_FOG);

    struct Case {
        int32_t time;
        bool offsetVariant;
        bool refreshes;
    };
    const Case cases[] = {
        {1000, false, true},   // same millisecond: new offsets
        {1001, false, false},  // 1 ms later: kept
        {1050, false, false},  // 50 ms later: kept
        {1051, false, true},
        {1051, true, false},   // the offset variant keeps them in the same ms
        {1040, true, false},   // a clock behind the refresh keeps them
        {1102, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const float before = show.flames.time;
        const float z0 = show.flames.z0;
        show.clock.sceneTime = c.time;
        show.clock.lastSceneTime = c.time;
        // Force different jitter for a same-ms refresh to be visible.
        showRand();
        if (c.offsetVariant) drawJetTwinTrailOffset({{0, 0, 0}, {0, 0, 0}, 1.0f, 5.0f, {0, 0, 0}}, 1, 0, 0);
        else drawJetTwinTrail({{0, 0, 0}, {0, 0, 0}, 1.0f, 5.0f, {0, 0, 0}}, 1);
        if (c.refreshes) {
            EXPECT_EQ(show.flames.time, float(c.time));
            EXPECT_NE(show.flames.z0, z0);
        } else {
            EXPECT_EQ(show.flames.time, before);
            EXPECT_EQ(show.flames.z0, z0);
        }
    }
    glDisable(GL_FOG);
}

// Between refreshes the flames play the first fifteen impact frames
// forwards, never back, and hold the last until the next refresh; a clock
// behind the last refresh (an echo pass, a new scene) shows the first.
TEST_F(CompositeTest, AfterburnerFlamesPlayTheImpactFramesForwardsOnly) {
    show.flames.time = 5000.0f;
    int32_t previous = tex::kImpactFrames;
    bool reachedLast = false;
    for (int32_t since = -500; since <= 200; ++since) {
        show.clock.sceneTime = 5000 + since;
        const int32_t texture = afterburnerTexture();
        if (since <= 0) {
            EXPECT_EQ(texture, tex::kImpactFrames) << since;
        }
        EXPECT_GE(texture, previous) << since;
        EXPECT_LE(texture, tex::kImpactFrames + 14) << since;
        reachedLast = reachedLast || texture == tex::kImpactFrames + 14;
        previous = texture;
    }
    EXPECT_TRUE(reachedLast) << "the flame runs through to its last frame within 200 ms";
}

TEST_F(CompositeTest, CityBlockOfUnknownTypeDrawsNothing) {
    // List 304 is no city block; give it something to draw so that calling
    // it would show.
    constexpr GLuint kBeyondTheBlocks = 304;
    ASSERT_FALSE(glIsList(kBeyondTheBlocks));
    glNewList(kBeyondTheBlocks, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glEndList();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    show.clock.sceneTime = 2000;
    glFrontFace(GL_CCW);
    EXPECT_TRUE(captureFeedback([] { drawCityBlock(4, 0, 0, 0); }).empty());
    glDeleteLists(kBeyondTheBlocks, 1);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 1.0f);  // 0.0005 x 2000
    EXPECT_FLOAT_EQ(m[13], 1.0f);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    drawCityBlock(0, 0, 0, 0);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

}  // namespace
