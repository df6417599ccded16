// The lighthouse strike and the carrier, checked through what their frames
// leave behind: the water grid in the morph buffer, texture 2000, light 1's
// parameters, the camera and the pixels.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "sceneFixture.h"
#include "assets/dataTables.h"
#include "math/camera.h"
#include "math/random.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "scenes/kit/water.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

// The impact frames through the last fireball frame: every sprite image.
constexpr GLuint kFirstSprite = tex::kImpactFrames;
constexpr GLuint kLastSprite = tex::kFireballFrames + tex::kFireballFrameCount - 1;

class SeaScenes : public SceneTest {
protected:
    using SceneTest::frame;
    // One frame at t after a frame 16 ms earlier.
    static void frame(void (*scene)(), int32_t t) { frame(scene, t, t - 16); }
    // Window position of world point p under the current projection and
    // modelview, in an 800 x 600 view.
    static void project(float x, float y, float z, double& wx, double& wy) {
        GLdouble model[16], proj[16], wz = 0;
        const GLint viewport[4] = {0, 0, 800, 600};
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        gluProject(x, y, z, model, proj, viewport, &wx, &wy, &wz);
    }
    static double brightness(int cx, int cy, int half) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, cy - half); y <= std::min(599, cy + half); y += 2)
            for (int x = std::max(0, cx - half); x <= std::min(799, cx + half); x += 2, ++n) {
                const Rgba p = framePixel(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return n ? sum / n : 0;
    }
    // Texture `texture` filled with one colour (512 x 512 or its own size).
    static void fillTexture(GLuint texture, unsigned char r, unsigned char g, unsigned char b) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> texels(size_t(w) * size_t(h) * 3);
        for (size_t i = 0; i < texels.size(); i += 3) texels[i] = r, texels[i + 1] = g, texels[i + 2] = b;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
    static std::vector<unsigned char> textureTexels(GLuint texture) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> texels(size_t(w) * size_t(h) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
    static void restoreTexture(GLuint texture, const std::vector<unsigned char>& texels) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
};

// The grid holds wave frame f's heights at vertex 63 p + q; a frame past
// the table (the carrier's t = 20000 asks for 200) shows the last one.
TEST_F(SeaScenes, TheWaterGridReadsItsFrameAndNeverPastTheTable) {
    struct Case {
        int32_t asked, shown;
    };
    for (const Case c : {Case{0, 0}, Case{42, 42}, Case{199, 199}, Case{200, 199}, Case{20000 / 100, 199}}) {
        drawWaterSurface(c.asked);
        int32_t mismatches = 0;
        for (int32_t p = 0; p < kWaterSide; ++p)
            for (int32_t q = 0; q < kWaterSide; ++q)
                if (morphVertices[kWaterSide * p + q][1] != assets.tables.waterHeightFrames[c.shown][p][q]) ++mismatches;
        EXPECT_EQ(mismatches, 0) << "frame asked " << c.asked;
        EXPECT_EQ(clampWaterFrame(c.asked), c.shown);
    }
    EXPECT_EQ(clampWaterFrame(-1), 0);
    EXPECT_FLOAT_EQ(morphVertices[0][0], -4.84f);
    EXPECT_FLOAT_EQ(morphVertices[kWaterSide * 62 + 62][0], -5.0f + 0.16f * 63.0f);
    EXPECT_FLOAT_EQ(morphVertices[kWaterSide * 62 + 62][2], -5.0f + 0.16f * 62.0f);
    // The grid's short coordinate array must not stay on unit 1.
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
}

// The carrier's last millisecond draws the water of the table's last frame
// without an OpenGL error.
TEST_F(SeaScenes, TheCarriersLastMillisecondDrawsCleanly) {
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const int32_t parity : {0, 1}) {
        show.clock.echoFrameParity = parity;
        frame(sceneCarrier, 20000);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The mirror is rendered into texture 2000 only on the frames on which
// echoFrameParity becomes 0; the inset goes to 2061 and leaves 2000 alone.
TEST_F(SeaScenes, TheCarrierRendersItsMirrorOnEverySecondFrameOnly) {
    for (const int32_t t : {1500, 9000}) {
        fillTexture(2000, 255, 0, 255);
        show.clock.echoFrameParity = 0;  // becomes 1: no mirror
        frame(sceneCarrier, t);
        const std::vector<unsigned char> kept = textureTexels(2000);
        EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [i = 0](unsigned char v) mutable {
            const int k = i++ % 3;
            return v == (k == 1 ? 0 : 255);
        })) << "t " << t << ": texture 2000 changed on a frame without the mirror";
        frame(sceneCarrier, t + 16);  // parity becomes 0: the mirror renders
        EXPECT_EQ(show.clock.echoFrameParity, 0);
        const std::vector<unsigned char> mirrored = textureTexels(2000);
        int32_t magenta = 0;
        for (size_t i = 0; i < mirrored.size(); i += 3)
            if (mirrored[i] == 255 && mirrored[i + 1] == 0 && mirrored[i + 2] == 255) ++magenta;
        EXPECT_LT(magenta, 512 * 512 / 100) << "t " << t << ": the mirror did not fill texture 2000";
    }
}

// Light 1 lights the first three seconds only (0 < t < 3000) and is switched
// off again by the end of every frame.
TEST_F(SeaScenes, LightOneIsSetUpOnlyBeforeThreeSeconds) {
    struct Case {
        int32_t t;
        bool lit;
    };
    for (const Case c : {Case{1, true}, Case{1500, true}, Case{2999, true}, Case{3000, false}, Case{3001, false},
                         Case{12000, false}}) {
        glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 7.0f);  // a value the scene never sets
        show.clock.echoFrameParity = 1;                                 // becomes 0: both renders run
        frame(sceneCarrier, c.t);
        GLfloat attenuation = 0;
        glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &attenuation);
        EXPECT_EQ(attenuation == 0.1f, c.lit) << "t " << c.t;
        EXPECT_FALSE(glIsEnabled(GL_LIGHT1)) << "t " << c.t;
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "t " << c.t;
    }
}

// The fixed shot runs for 1000 < t <= 2000; the circling shot before and
// after it (with the first hit's shake from 2001 on).
TEST_F(SeaScenes, TheStrikeCutsToTheFixedShotAndBack) {
    struct Case {
        int32_t t;
        bool fixed;
        float slack;
    };
    for (const Case c : {Case{1000, false, 1e-4f}, Case{1001, true, 1e-4f}, Case{2000, true, 1e-4f},
                         Case{2001, false, 0.075f}}) {
        frame(sceneSeaStrike, c.t);
        const float a = 0.0015789474f * float(c.t);
        const Vector3 circling{std::cos(a) - 2.25f, 0.2f, std::sin(a) + 0.75f};
        const Vector3 expected = c.fixed ? Vector3{0, 1.2f, -1} : circling;
        const float d = std::hypot(show.view.camera.position.x - expected.x, show.view.camera.position.y - expected.y,
                                   show.view.camera.position.z - expected.z);
        EXPECT_LT(d, c.slack) << "t " << c.t;
    }
}

// The lighthouse stands on its rock where the camera looks: under the fixed
// shot its tower covers the point it projects to. Left in texture-matrix
// mode, the rock and tower would be drawn with no camera at all.
TEST_F(SeaScenes, TheLighthouseStandsAtItsPlace) {
    for (const int32_t t : {1500, 500}) {
        frame(sceneSeaStrike, t);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        setPerspective(0.0f);
        if (t > 1000) {
            cameraLookAt(0, 1.2f, -1, -2.25f, 0.2f, 0.75f, 0, 1, 0);
        } else {
            const float a = 0.0015789474f * float(t);
            cameraLookAt(std::cos(a) - 2.25f, 0.2f, std::sin(a) + 0.75f, -2.25f, 0.2f, 0.75f, 0, 1, 0);
        }
        double wx = 0, wy = 0;
        project(-2.275f, 0.05f, 0.75f, wx, wy);  // the tower's axis, in its upper bands
        int32_t towerPixels = 0, samples = 0;
        for (int dy = -3; dy <= 3; ++dy, ++samples) {
            const Rgba p = framePixel(int(wx), int(wy) + dy);
            const bool red = p.r > p.b + 60 && p.r > p.g + 60;
            const bool white = std::min({p.r, p.g, p.b}) > 120 && std::abs(p.r - p.b) < 40;  // shaded white
            if (red || white) ++towerPixels;
        }
        EXPECT_GE(towerPixels, samples - 2) << "t " << t << " at (" << wx << ", " << wy << ")";
        // Beside the tower lies sea or rock, not the tower's colours.
        const Rgba beside = framePixel(int(wx) + (t > 1000 ? 40 : 200), int(wy));
        EXPECT_FALSE(beside.r > beside.b + 60 && beside.r > beside.g + 60);
    }
}

// The two hits of the carrier run for 3500 < t < 4000: at 3500 nothing
// flashes where the missiles strike, at 3501 and 3999 the sprites do.
TEST_F(SeaScenes, TheCarrierHitsFlashOnlyInsideTheirWindow) {
    std::vector<std::vector<unsigned char>> saved;
    for (GLuint tex = kFirstSprite; tex <= kLastSprite; ++tex) saved.push_back(textureTexels(tex));
    for (GLuint tex = kFirstSprite; tex <= kLastSprite; ++tex) fillTexture(tex, 255, 255, 255);
    struct Case {
        int32_t t;
        bool flash;
    };
    for (const Case c : {Case{3500, false}, Case{3501, true}, Case{3999, true}, Case{4001, false}}) {
        show.clock.echoFrameParity = 0;  // becomes 1: the main render only
        frame(sceneCarrier, c.t);
        std::vector<unsigned char> pixels(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        setPerspective(c.t <= 4000 ? 0.0f : 60.0f);
        const float e = c.t <= 4000 ? 0.0012f * float(c.t - 3000) + 0.5f : 0.0003f * float(c.t - 4000) + 1.7f;
        if (c.t <= 4000) {
            cameraLookAt(-4, 1.3f, e, -3, 0.5f, e, 0, 1, 0);
        } else {
            cameraLookAt(-3, 1.3f, e, -2, 1.3f, e, 0, 1, 0);
        }
        double wx = 0, wy = 0;
        project(-2.4f, 0.6f, 0.0025f * float(c.t - 3000) - 0.4f, wx, wy);
        const int x = std::clamp(int(wx), 0, 799), y = std::clamp(int(wy), 0, 599);
        const unsigned char* p = &pixels[(size_t(y) * 800 + size_t(x)) * 3];
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        EXPECT_EQ(white, c.flash) << "t " << c.t << " at (" << x << ", " << y << ")";
    }
    for (GLuint tex = kFirstSprite; tex <= kLastSprite; ++tex) restoreTexture(tex, saved[tex - kFirstSprite]);
}

}  // namespace
