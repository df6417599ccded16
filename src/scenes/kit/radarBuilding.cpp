// radarBuilding: the radar post shared by two scenes (see radarBuilding.h).
#include "scenes/kit/radarBuilding.h"

#include "assets/ids.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "scenes/kit/frame.h"

namespace {

// Time each antenna pose holds, and also the morph length, so t % kPoseMs is the progress between
// the current pose and the next.
constexpr int32_t kPoseMs = 100;

// The flag poles at the ends of the four wings, in drawing order.
constexpr float kFlagOffsets[4][3] = {
    {0.81f, -0.11f, -0.13f},
    {-0.81f, -0.11f, -0.13f},
    {0.0f, -0.11f, 0.68f},
    {0.0f, -0.11f, -0.95f},
};

}  // namespace

int32_t radarPoseSlot(int32_t t) { return slot::kRadarPost + (t / kPoseMs) % slot::kRadarPostFrames; }

// One pose ahead of radarPoseSlot, wrapped the same way, so the last frame morphs back into the
// first.
int32_t radarNextPoseSlot(int32_t t) { return slot::kRadarPost + (t / kPoseMs + 1) % slot::kRadarPostFrames; }

void drawRadarBuilding(int32_t t, int32_t flagTexture) {
    scrollLightmap(tex::kLightmap, 0.001f, 0.001f);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // At t = 250 this morphs poses kRadarPost + 2 to + 3, 50 of 100 ms in, which is halfway.
    drawMorphLightmapped({radarPoseSlot(t), radarNextPoseSlot(t), kPoseMs, t % kPoseMs}, mats::kRadarPost,
                         {{0, 0, 0}, {0, 0, 0}, 1}, tex::kLightmap);
    endLightmap();
    // Culling stays off while the flags are drawn and comes back on after the loop.
    glDisable(GL_CULL_FACE);
    for (const auto& offset : kFlagOffsets) {
        glPushMatrix();
        glTranslatef(offset[0], offset[1], offset[2]);
        // Each flag is scaled three times about its own pole.
        glScalef(3.0f, 3.0f, 3.0f);
        drawFlag(0, 0, 0, flagTexture, t);
        glPopMatrix();
    }
    glEnable(GL_CULL_FACE);
}

void drawRadarGround() {
    // No endLightmap here; list kGrassWithTrees switches unit 1 off.
    scrollLightmap(tex::kEarth, 0.0003f, 0.0003f);
    glCallList(dlist::kGrassWithTrees);
}
