// The end title, 192 to 199 s: on black, the top strip of the end picture
// shown pixel for pixel, fading in over the first half second and out over
// the last; below it the next strip lies dark while a glint 19 columns wide
// sweeps across it and back. The colour tints the picture because unit 0's
// environment is MODULATE here: the timeline restores the texture state
// saved at start-up when it enters this window.
#include <cstdlib>

#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "scenes/kit/frame.h"
#include "scenes/scenes.h"
#include "math/showState.h"

namespace {

constexpr int32_t kFadeMs = 500;
constexpr int32_t kTitleMs = 7000;
constexpr int32_t kGlintColumns = 63;
constexpr int32_t kGlintStepMs = 36;

// The title's grey level at t: up over the first 500 ms, down over the last.
int32_t titleLevel(int32_t t) {
    if (t < kFadeMs) return 255 * t / kFadeMs;
    if (t > kTitleMs - kFadeMs) return 255 * (kTitleMs - t) / kFadeMs;
    return 255;
}

// The glint's column at t: one column every 36 ms out to 74, then back.
int32_t glintColumn(int32_t t) {
    const int32_t g = (t - kFadeMs) / kGlintStepMs - 10;
    return g > 74 ? 148 - g : g;
}

// Column i's brightness with the glint at g: full over the middle five,
// falling off by 36 a column out to nine away.
int32_t glintIntensity(int32_t i, int32_t g) {
    int32_t b = 0;
    if (g - 10 < i && i < g + 10) b = 363 - 36 * std::abs(i - g);
    if (g - 3 < i && i < g + 3) b = 255;
    return b;
}

// One quad of the picture from texture rows t0..t1 and columns s0..s1 to
// the screen rectangle (x0, y0)..(x1, y1).
void pictureQuad(float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1) {
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
}

}  // namespace

void noteTextureAttribPushed() { show.scenes.endTitle.textureAttribPushed = true; }
bool textureAttribPushOutstanding() { return show.scenes.endTitle.textureAttribPushed; }

void enterEndTitle() {
    if (!show.scenes.endTitle.textureAttribPushed) return;
    glPopAttrib();
    show.scenes.endTitle.textureAttribPushed = false;
}

void sceneEndTitle() {
    const int32_t t = show.clock.sceneTime;
    beginSceneFrame(SceneFrameVariant::Flat2D);
    glEnable(GL_TEXTURE_2D);
    setOrtho2D();
    glBindTexture(GL_TEXTURE_2D, tex::kEndPicture);
    glBegin(GL_QUADS);
    const auto level = GLubyte(titleLevel(t));
    glColor3ub(level, level, level);
    // One texel to one pixel at 800 x 600; at other sizes the strips keep
    // their place and proportion (256 pixels scaled with the frame).
    const float w = float(scaledPixels(256)) / float(windowWidth);
    const float h = float(scaledPixels(256)) / float(windowHeight);
    pictureQuad(0, 0.85f, 1, 1, -w, 0.7f * h - 0.3f, w, h - 0.3f);
    if (t > kFadeMs && t < kTitleMs - kFadeMs) {
        const int32_t g = glintColumn(t);
        for (int32_t i = 0; i < kGlintColumns; ++i) {
            const auto b = GLubyte(glintIntensity(i, g));
            glColor3ub(b, b, b);
            pictureQuad(float(i) / 64.0f, 0.7f, float(i + 1) / 64.0f, 0.85f,
                        w * (float(i) / 32.0f - 1), 0.4f * h - 0.3f,
                        w * (float(i + 1) / 32.0f - 1), 0.7f * h - 0.3f);
        }
    }
    glEnd();
    glPopMatrix();
    presentSceneFrame(ClockStore::None);
}
