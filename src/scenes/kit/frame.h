// frame: the frame skeleton every scene follows and the small drawing
// idioms scenes share.
//
// A scene frame runs, in order:
//
//   beginSceneFrame();                       // clear, default state, push the scene transform
//   ...optional off-screen pass (renderSilhouetteTexture, renderViewToTexture,
//      renderDelayedEcho)...
//   ...the shot, drawSkyDome, setupSceneFog, setupSceneLight, models...
//   glPopMatrix();                           // the push of beginSceneFrame
//   ...optional drawEchoOverlay(), drawFilmScratches()...
//   drawFramedInset(tex::kScreenCopy);                   // picture-in-picture, lower right
//   presentSceneFrame(ClockStore::Plain);    // finish, present, store the clock
//
// The frame's default blend is (GL_SRC_COLOR, GL_DST_COLOR); particle
// drawing switches to (GL_ONE, GL_ONE) and leaves it. Scenes that emit one
// particle per 12 ms take the count from emissionCount(12) and present with
// ClockStore::Stepped, which keeps the remainder for the next frame.
//
// Lightmaps scroll on unit 1:
//
//   scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
//   glCallList(dlist::kGrassPatch);
//   endLightmap();
#pragma once

#include <cstdint>

#include "math/vector.h"
#include "render/textureUnits.h"

// How a scene starts its frame.
enum class SceneFrameVariant {
    Standard,         // clear; hints FASTEST / NICEST; default blend; push, translate, scale 6
    WhiteAfterSetup,  // state and push first, then clear colour white and clear
    NoHints,          // Standard without the two hints
    WhiteDontCare,    // clear colour white, both hints GL_DONT_CARE
    NicePolygons,     // polygon-smooth hint GL_NICEST
    StencilNoPush,    // clears the stencil too; no push (the scene pushes per pass)
    HalfScale,        // scale 3 instead of 6
    Flat2D,           // 2D frame: depth test, blending and fog off, push without transform
};

// How presentSceneFrame stores the clock.
enum class ClockStore {
    Plain,    // lastSceneTime = sceneTime
    Stepped,  // advanceEmissionClock(12)
    None,     // nothing stored
};

// How drawFramedInset treats the depth test.
enum class InsetDepth {
    OffThenOn,   // off for the inset, on afterwards
    Untouched,   // left as the scene has it
    OffLeftOff,  // off for the inset and left off
};

constexpr int32_t kInsetKeepBinding = 0;
constexpr int32_t kEmissionStepMs = 12;
constexpr int32_t kEchoDelayMs = 50;

// The frame prologue.
void beginSceneFrame(SceneFrameVariant variant = SceneFrameVariant::Standard);
// Push the modelview; translate (0, 0, -4); scale uniformly.
void pushSceneTransform(float scale = 6.0f);

// Copies the frame centre (512 x 512 at (144, 44)) into `texture` unless
// copy is false, and shows it reduced in the lower right corner with a
// 3-pixel white frame. kInsetKeepBinding uses the texture already bound.
void drawFramedInset(int32_t texture, bool copy = true,
                     InsetDepth depth = InsetDepth::OffThenOn);
// glFinish, present the frame, then store the clock as `store` says.
void presentSceneFrame(ClockStore store);

// Particles one emitter owes this frame at one per `step` ms: the whole
// steps in sceneTime - lastSceneTime, 0 when that difference is negative.
int32_t emissionCount(int32_t step = kEmissionStepMs);
// Spread of particle i of n along one frame's motion: i / n in floating
// point, 0 when n <= 0.
float emissionFraction(int32_t i, int32_t n);
// The stepped clock store: lastSceneTime = sceneTime - the remainder of
// (sceneTime - lastSceneTime) / step (sign of the dividend), so the part of
// a step not yet emitted carries into the next frame.
void advanceEmissionClock(int32_t step = kEmissionStepMs);

// Exponential fog on, with this colour and density.
void setupSceneFog(float red, float green, float blue, float alpha, float density);
// Light 0 at (x, y, z, w) under the current modelview, white ambient and
// diffuse, warm white specular, the given attenuation; lighting and light 0 on.
void setupSceneLight(float x, float y, float z, float w, float constantAttenuation,
                     float linearAttenuation);
// Sets only light 0's linear attenuation.
void setSceneLightLinearAttenuation(float linearAttenuation);
// Light 1 at (x, y, z, w) under the current modelview with light 0's
// colours and the given attenuation; light 1 on. Lighting itself is left as
// it is (light 0's set-up turns it on).
void setupSceneLight1(float x, float y, float z, float w, float constantAttenuation,
                      float linearAttenuation);
// Light 1 off; light 0 and lighting stay as they are.
void switchOffSceneLight1();
// The sky dome (list kSkyDome) without depth test. Following, it moves with the
// camera's x and z and sits at verticalOffset; a scale other than 1 scales it.
void drawSkyDome(bool followCamera, float verticalOffset = 0.0f, float scale = 1.0f);

// Silhouette pass, first half: perspective 0, camera (eye, target, up),
// texturing off (and fog and lighting when `fogAndLightingOff`), colour
// black with alpha 1/255.
void beginSilhouettePass(const Vector3& eye, const Vector3& target, const Vector3& up,
                         bool fogAndLightingOff);
// Silhouette pass, second half: texturing on, the blank frame texture bound and filled
// with a new RGBA8 image of the 512 x 512 block at (copyX, copyY).
void endSilhouettePass(int32_t copyX, int32_t copyY);
// The whole silhouette pass with `drawModels` drawing the untextured models.
template <class Draw>
void renderSilhouetteTexture(const Vector3& eye, const Vector3& target, const Vector3& up,
                             int32_t copyX, int32_t copyY, bool fogAndLightingOff,
                             Draw&& drawModels) {
    beginSilhouettePass(eye, target, up, fogAndLightingOff);
    drawModels();
    endSilhouettePass(copyX, copyY);
}

// Off-screen view, first half: a 512 x 512 viewport (with resizeView).
void beginViewToTexture();
// Off-screen view, second half: the screen copy filled from the 512 x 512 block
// at (0, 0) (sub-image), window viewport back, depth cleared when asked.
void endViewToTexture(bool clearDepth = true);
// Renders `drawView` at 512 x 512 into the screen copy.
template <class Draw>
void renderViewToTexture(Draw&& drawView, bool clearDepth = true) {
    beginViewToTexture();
    drawView();
    endViewToTexture(clearDepth);
}

// Adds `deltaMs` to sceneTime (the echo pass renders in the past).
void sceneTimeShift(int32_t deltaMs);
// Advances echoFrameParity to (value + 1) mod 2 and returns it.
int32_t advanceEchoFrameParity();
// The delayed echo's first half: renders `drawBody` 50 ms in the past into
// the screen copy (sceneTime is back to its value before the copy).
template <class Draw>
void renderDelayedEcho(Draw&& drawBody) {
    beginViewToTexture();
    sceneTimeShift(-kEchoDelayMs);
    drawBody();
    sceneTimeShift(kEchoDelayMs);
    endViewToTexture(true);
}
// The delayed echo's second half: the screen copy blended over the whole screen
// with the blend function in force; blending off and depth test on after.
void drawEchoOverlay();
