// compositeModels: aircraft, missiles and city blocks with trails and
// afterburner flames (see compositeModels.h).
#include "render/compositeModels.h"

#include "assets/assetStore.h"
#include "assets/ids.h"

#include <cmath>

#include "assets/meshStore.h"
#include "math/angles.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "platform/showClock.h"
#include "render/textureUnits.h"
#include "math/showState.h"


namespace {

constexpr int32_t kCityBlockTypes = 4;
// Every city block draws with the last block type's atlas.
constexpr int32_t kCityAtlasSlot = slot::kCityBlocks + kCityBlockTypes - 1;
constexpr float kLightmapScrollRate = 0.0005f;
constexpr int32_t kLastFlameFrame = 14;
constexpr float kFlameRefreshMs = 50.0f;
constexpr float kFlameFramesPerMs = 0.2857143f;
constexpr int32_t kTrailPool = 0;
// rand() maps to 0..360 degrees, then to radians with the show's 1/57.
constexpr float kRandToDegrees = 0.010986328125f;
constexpr float kSmallJitter = 3.0517577e-7f;   // rand() -> 0 .. 0.01
constexpr float kMissileJitter = 6.1035155e-7f; // rand() -> 0 .. 0.02
constexpr float kFlameJitter = 1.5258789e-6f;   // rand() -> 0 .. 0.05

// The unit-0 material atlas of a lightmapped list: the slot's first texture + 1.
GLuint atlasTexture(int32_t slot) { return GLuint(assets.meshes.firstTexture[slot] + 1); }

// Unit 0 REPLACE with the atlas, unit 1 the scrolling lightmap; unit 1 is
// left selected for the draw.
void beginTexturedModel(GLuint atlas, LightmapBlend mode) {
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, int32_t(atlas));
    useTextureUnit(GL_TEXTURE1_ARB, mode == LightmapBlend::Add ? GL_ADD : GL_MODULATE, tex::kLightmap);
    const float scroll = kLightmapScrollRate * float(show.clock.sceneTime);
    editTextureMatrix(scroll, scroll);
}

// Push, translate, scale, rotate about X, Y, Z, call the list, pop.
void placeList(GLuint list, float x, float y, float z, float scale, float rotX, float rotY,
               float rotZ) {
    pushModelPlacement({{x, y, z}, {rotX, rotY, rotZ}, scale});
    glCallList(list);
    glPopMatrix();
}

// One exhaust trail: where the exhaust sits relative to the model, how it
// turns with it, how many particles per frame and how they scatter.
struct Trail {
    Vector3 offset;          // from the model's position
    Vector3 angles;          // handed to rotateAboutPivot
    int32_t perMsNumerator;  // count = delta * numerator / denominator
    int32_t perMsDenominator;
    float jitterScale;       // jitter radius = jitterScale * rand() * jitterPerRand
    float jitterPerRand;
    float sign;              // +1 or -1
    float liftNow;           // raises the current exhaust point
    float liftLast;          // raises the previous exhaust point
};

// The exhaust point of a model at (px, py, pz) with the trail's offset and turn.
Vector3 exhaustPoint(const Trail& trail, float px, float py, float pz) {
    return rotateAboutPivot({px + trail.offset.x, py + trail.offset.y, pz + trail.offset.z}, {px, py, pz},
                            trail.angles);
}

// Emits the frame's particles of one trail into pool 0, spread from one step
// behind the current exhaust point back to the previous one.
void emitTrail(const Trail& trail, float x, float y, float z, float lastX, float lastY,
               float lastZ, float lifetime) {
    Vector3 last = exhaustPoint(trail, lastX, lastY, lastZ);
    last.y += trail.liftLast;
    Vector3 now = exhaustPoint(trail, x, y, z);
    now.y += trail.liftNow;
    const int32_t delta = show.clock.sceneTime - show.clock.lastSceneTime;
    const int32_t n = delta * trail.perMsNumerator / trail.perMsDenominator;
    if (n <= 0) return;
    const Vector3 step = {(now.x - last.x) / float(n), (now.y - last.y) / float(n),
                          (now.z - last.z) / float(n)};
    Vector3 base = now;
    const float startTime = float(show.clock.sceneTime);
    for (int32_t k = 0; k < n; ++k) {
        base = {base.x - step.x, base.y - step.y, base.z - step.z};
        const float a = deg57(float(showRand()) * kRandToDegrees);
        const float b = deg57(float(showRand()) * kRandToDegrees);
        const float r = trail.sign * (trail.jitterScale * float(showRand()) * trail.jitterPerRand);
        emitParticle(base.x + r * std::cos(a), base.y + r * std::sin(a), base.z + r * std::cos(b),
                     base.x, base.y, base.z, kTrailPool, lifetime, startTime);
    }
}

// The two afterburner trails of list kJet, raised by the given lifts.
void emitTwinTrails(float x, float y, float z, float lastX, float lastY, float lastZ,
                    float scale, float lifetime, float rotX, float rotY, float rotZ,
                    float liftNow, float liftLast) {
    const Vector3 angles = {rotX, -rotY, rotZ};
    const Trail first = {{0.22f * scale, -0.03f * scale, 0.015f * scale}, angles, 2, 1,
                         1.0f, kSmallJitter, 1.0f, liftNow, liftLast};
    const Trail second = {{0.22f * scale, -0.03f * scale, -0.015f * scale}, angles, 2, 1,
                          1.0f, kSmallJitter, 1.0f, liftNow, liftLast};
    emitTrail(first, x, y, z, lastX, lastY, lastZ, lifetime);
    emitTrail(second, x, y, z, lastX, lastY, lastZ, lifetime);
}

// The flickering flames behind list kJet's engines, two additive billboards.
// `refreshWhenSameMs` also refreshes them when less than 1 ms has passed.
void drawAfterburner(float x, float y, float z, float scale, float rotX, float rotY,
                     float rotZ, bool refreshWhenSameMs) {
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    const int32_t r = showRand();
    const float sinceRefresh = float(show.clock.sceneTime) - show.flames.time;
    if (sinceRefresh > kFlameRefreshMs || (refreshWhenSameMs && sinceRefresh < 1.0f)) {
        show.flames.time = float(show.clock.sceneTime);
        show.flames.offsetX = 0.05f * scale;
        show.flames.z0 = 0.1f * scale - float(r) * scale * kFlameJitter;
        show.flames.z1 = float(r) * scale * kFlameJitter - 0.1f * scale;
    }
    const Vector3 firstFlame =
        rotateAboutPivot({x + show.flames.offsetX, y - 0.015f * scale, z + show.flames.z0}, {x, y, z}, {rotX, -rotY, rotZ});
    glBindTexture(GL_TEXTURE_2D, GLuint(afterburnerTexture()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    if (refreshWhenSameMs) glDisable(GL_CULL_FACE);
    setupBillboard(0.03f * scale);
    drawBillboard(firstFlame);
    drawBillboard(
        rotateAboutPivot({x + show.flames.offsetX, y - 0.015f * scale, z + show.flames.z1}, {x, y, z}, {rotX, -rotY, rotZ}));
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
}

// The jet's list with its textures.
void drawTexturedJet(float x, float y, float z, float scale, float rotX, float rotY, float rotZ) {
    beginTexturedModel(atlasTexture(slot::kJet), LightmapBlend::Modulate);
    placeList(dlist::kJet, x, y, z, scale, rotX, rotY, rotZ);
    endLightmap();
}

// The enemy aircraft's list (turned half round) with its textures.
void drawTexturedFighter(float x, float y, float z, float scale, float rotX, float rotY,
                         float rotZ, LightmapBlend mode) {
    beginTexturedModel(atlasTexture(slot::kEnemyAircraft), mode);
    placeList(dlist::kEnemyAircraft, x, y, z, scale, rotX, rotY + 180.0f, rotZ);
    endLightmap();
}

}  // namespace

int32_t afterburnerTexture() {
    // A clock behind the last refresh shows the first frame.
    int32_t frame = int32_t(kFlameFramesPerMs * (float(show.clock.sceneTime) - show.flames.time));
    if (frame < 0) frame = 0;
    if (frame > kLastFlameFrame) frame = kLastFlameFrame;
    return tex::kImpactFrames + frame;
}

void drawJetBare(const Placement& place) {
    placeList(dlist::kJet, place.position.x, place.position.y, place.position.z, place.scale, place.turn.x,
              place.turn.y, place.turn.z);
}

void drawEnemyAircraftBare(const Placement& place) {
    placeList(dlist::kEnemyAircraft, place.position.x, place.position.y, place.position.z, place.scale,
              place.turn.x, place.turn.y + 180.0f, place.turn.z);
}

void drawJetTrail(const Flight& flight) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    drawTexturedJet(x, y, z, scale, rotX, rotY, rotZ);
    const Trail trail = {{0.22f * scale, -0.03f * scale, 0.0f}, {rotX, -rotY, rotZ}, 1, 2,
                         1.0f, kSmallJitter, 1.0f, 0.0f, 0.0f};
    emitTrail(trail, x, y, z, lastX, lastY, lastZ, lifetime);
}

void drawJetTwinTrail(const Flight& flight, int32_t afterburner) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    if (afterburner == 1) drawAfterburner(x, y, z, scale, rotX, rotY, rotZ, true);
    drawTexturedJet(x, y, z, scale, rotX, rotY, rotZ);
    emitTwinTrails(x, y, z, lastX, lastY, lastZ, scale, lifetime, rotX, rotY, rotZ, 0.0f, 0.0f);
}

void drawJetTwinTrailOffset(const Flight& flight, int32_t afterburner, float liftNow, float liftLast) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    if (afterburner == 1) drawAfterburner(x, y, z, scale, rotX, rotY, rotZ, false);
    drawTexturedJet(x, y, z, scale, rotX, rotY, rotZ);
    emitTwinTrails(x, y, z, lastX, lastY, lastZ, scale, lifetime, rotX, rotY, rotZ, liftNow,
                   liftLast);
}

void drawEnemyAircraftTrail(const Flight& flight) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    drawTexturedFighter(x, y, z, scale, rotX, rotY, rotZ, LightmapBlend::Modulate);
    const Trail trail = {{0.0f, 0.0f, -0.3f * scale}, {rotX, -rotY, rotZ}, 1, 2, 1.0f, kSmallJitter,
                         1.0f, 0.0f, 0.0f};
    emitTrail(trail, x, y, z, lastX, lastY, lastZ, lifetime);
}

void drawEnemyAircraftTrailAdd(const Flight& flight) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    drawTexturedFighter(x, y, z, scale, rotX, rotY, rotZ, LightmapBlend::Add);
    // The exhaust ignores the model's turn about X.
    const Trail trail = {{0.0f, -0.03f * scale, -0.3f * scale}, {0.0f, -rotY, rotZ}, 2, 1,
                         1.0f, kSmallJitter, -1.0f, 0.0f, 0.0f};
    emitTrail(trail, x, y, z, lastX, lastY, lastZ, lifetime);
}

namespace {

// The missile's list placed, with a dense trail from its nozzle whose jitter is
// scaled by jitterScale.
void drawMissileWithTrail(const Flight& flight, float jitterScale) {
    const float x = flight.now.x, y = flight.now.y, z = flight.now.z;
    const float lastX = flight.last.x, lastY = flight.last.y, lastZ = flight.last.z;
    const float scale = flight.scale, lifetime = flight.lifetime;
    const float rotX = flight.turn.x, rotY = flight.turn.y, rotZ = flight.turn.z;
    placeList(dlist::kMissile, x, y, z, scale, rotX, rotY, rotZ);
    const Trail trail = {{0.0f, -0.15f * scale, 0.0f}, {rotX, -rotY, rotZ}, 5, 1,
                         jitterScale, kMissileJitter, -1.0f, 0.0f, 0.0f};
    emitTrail(trail, x, y, z, lastX, lastY, lastZ, lifetime);
}

}  // namespace

void drawMissileTrail(const Flight& flight) { drawMissileWithTrail(flight, 1.0f); }

void drawMissileTrailScaled(const Flight& flight) { drawMissileWithTrail(flight, flight.scale); }

void drawCityBlock(int32_t type, float x, float y, float z) {
    beginTexturedModel(atlasTexture(kCityAtlasSlot), LightmapBlend::Modulate);
    if (type >= 0 && type < kCityBlockTypes) {
        glPushMatrix();
        glTranslatef(x, y, z);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCallList(dlist::kCityBlocks + GLuint(type));
        glDisable(GL_CULL_FACE);
        glPopMatrix();
    }
    endLightmap();
}
