// particles: billboards and the two particle pools (see particles.h).
#include "render/particles.h"

#include "math/camera.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "math/showState.h"


namespace {

// The animation plays frames 0 to 14 over a life: f * 15 with f below 1.
constexpr float kAtlasFramesPerLife = 15.0f;

Vector3 scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Emits one billboard square's four corners around `centre` with the atlas
// rectangle (s0, t0, s1, t1); the caller has opened GL_QUADS.
void emitSquare(const Vector3& c, float s0, float t0, float s1, float t1) {
    glTexCoord2f(s0, t0);
    glVertex3f(c.x + show.particles.billboard.right.x, c.y + show.particles.billboard.right.y, c.z + show.particles.billboard.right.z);
    glTexCoord2f(s0, t1);
    glVertex3f(c.x + show.particles.billboard.up.x, c.y + show.particles.billboard.up.y, c.z + show.particles.billboard.up.z);
    glTexCoord2f(s1, t1);
    glVertex3f(c.x - show.particles.billboard.right.x, c.y - show.particles.billboard.right.y, c.z - show.particles.billboard.right.z);
    glTexCoord2f(s1, t0);
    glVertex3f(c.x - show.particles.billboard.up.x, c.y - show.particles.billboard.up.y, c.z - show.particles.billboard.up.z);
}

// Atlas frame of a particle at life fraction f, kept inside the atlas
// (a particle that starts in the future has a negative f).
int32_t atlasFrame(float f) {
    const float raw = f * kAtlasFramesPerLife;
    if (!(raw > 0.0f)) return 0;
    const int32_t frame = int32_t(raw);
    return frame > kParticleAtlasFrames - 1 ? kParticleAtlasFrames - 1 : frame;
}

// White, textured with the atlas `texture`.
void prepareParticleTexture(int32_t texture) {
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
}

// Every live particle of `pool` as one quad batch: each slides along its
// drift and steps through the atlas with its age.
void emitLiveParticles(int32_t pool, float now) {
    glBegin(GL_QUADS);
    for (const Particle& p : show.particles.pools[pool].records) {
        if (!particleIsLive(p, now)) continue;
        const float f = (now - p.startTime) / p.lifetime;
        const float* rect = particleAtlas.frames[atlasFrame(f)];
        const Vector3 centre = {p.start.x + f * p.drift.x, p.start.y + f * p.drift.y,
                                p.start.z + f * p.drift.z};
        emitSquare(centre, rect[0], rect[1], rect[2], rect[3]);
    }
    glEnd();
}

}  // namespace

bool particleIsLive(const Particle& p, float now) {
    // A record written with no lifetime is free at once, whatever its start.
    return p.lifetime > 0.0f && now - p.startTime < p.lifetime;
}

void setupBillboard(float size) {
    show.particles.billboard.size = size;
    show.particles.scanIndex = 0;
    Vector3 view;
    viewAxisFromModelview(view);
    normalize(view);
    Vector3 right = view.cross(Vector3(0.0f, 0.0f, 1.0f));
    normalize(right);
    show.particles.billboard.right = scaled(right, show.particles.billboard.size);
    Vector3 up = view.cross(show.particles.billboard.right);
    normalize(up);
    show.particles.billboard.up = scaled(up, show.particles.billboard.size);
}

void beginAdditiveSprites(int32_t texture, float size) {
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    setupBillboard(size);
}

void drawBillboard(float x, float y, float z) {
    glBegin(GL_QUADS);
    emitSquare(Vector3(x, y, z), 0.0f, 0.0f, 1.0f, 1.0f);
    glEnd();
}

void emitParticle(float x, float y, float z, float targetX, float targetY, float targetZ,
                  int32_t pool, float lifetimeMs, float startTimeMs) {
    // Records still alive when this one starts are skipped.
    const float now = startTimeMs;
    Particle* records = show.particles.pools[pool].records;
    int32_t index = show.particles.scanIndex < 0 ? 0 : show.particles.scanIndex;
    while (index < kParticlePoolSize && particleIsLive(records[index], now)) ++index;
    show.particles.scanIndex = index;
    // A full pool drops the particle; the index stays at the end so the rest
    // of the frame's emissions give up at once.
    if (index >= kParticlePoolSize) return;
    Particle& p = records[index];
    p.start = {x, y, z};
    p.drift = {(targetX - x) / 2.0f, (targetY - y) / 2.0f, (targetZ - z) / 2.0f};
    p.reserved = 0.0f;
    p.lifetime = lifetimeMs;
    p.startTime = startTimeMs;
}

void drawParticles(int32_t texture, int32_t pool, int32_t now) {
    prepareParticleTexture(texture);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    emitLiveParticles(pool, float(now));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void drawParticlesDepthWrite(int32_t texture, int32_t pool, int32_t now) {
    prepareParticleTexture(texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    emitLiveParticles(pool, float(now));
    glDisable(GL_BLEND);
}

uint32_t particlePoolResetCount() { return show.particles.resets; }

void resetParticlePools() {
    ++show.particles.resets;
    for (ParticlePool& pool : show.particles.pools) {
        for (Particle& p : pool.records) {
            p.start = {-200.0f, -200.0f, -200.0f};
            p.drift = {-200.0f, -200.0f, -200.0f};
            p.lifetime = -1.0f;
            p.startTime = 0.0f;
        }
    }
}
