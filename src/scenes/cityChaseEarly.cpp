// cityChaseEarly: the city flight's chase up to 9.5 s. The jet weaves down
// the street with the cruise missile behind it, two rockets are fired, the
// picture freezes, resumes in slow motion while the rockets hit the street,
// then runs fast forward into the rest of the chase.
//
// The clock tricks rewrite sceneTime: the freeze pins it at 6500 for the
// rest of the frame (so lastSceneTime becomes 6500), the slow motion and
// fast forward draw under their own clock H and leave 8000 behind them, so
// every trail emits H - 8000 ms worth of smoke each frame.
#include <cmath>

#include "assets/ids.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "scenes/cityFlight.h"
#include "math/showState.h"

namespace {

constexpr int32_t kSlowMotionEnd = 9000;

// The rockets climb and sink apart from just below the jet.
void drawRockets(int32_t t) {
    const float y = 1.0f + jetWeave(t);
    drawCityRocket(-78.0f, 0.5f, 1.0f, t - 5500, y);
    if (t > 5800) drawCityRocket(-81.6f, 0.24f, -1.0f, t - 5800, y);
}

// The weaving chase with the missile pitching up and down as it fires.
void drawRocketsFired(int32_t t) {
    drawCityJet(t, jetWeave(t), 3.0f * jetBank(t, 0.005f), 1);
    drawCityMissile(t, missileWeave(t), missileNod(t - 5500));
    drawRockets(t);
}

// A rocket hit under the slow clock: the burst and a repeating explosion.
void drawSlowHit(float x, float y, float z, float spriteZ, int32_t v, float rate, int32_t frameLength) {
    drawShellBurst({x, y, z}, {0, 0, 0}, rate * float(v));
    drawExplosionSprite(v / frameLength, 0.8f, x, y, spriteZ, false);
}

// Three quarters speed; the rockets resume where the freeze left them.
void drawSlowMotion(int32_t t) {
    const int32_t h = kMotionRestTime + int32_t(0.75f * float(t - kMotionRestTime));
    show.clock.sceneTime = h;
    const int32_t tau = h - 1500;
    const float a = jetWeave(tau);
    drawCityJet(tau, a, 0.0f, 0);
    drawCityMissile(tau, missileWeave(tau), missileNod(h - 7000));
    if (h > 8000 && h < 8250) drawCityRocket(-78.0f, 0.5f, 1.0f, h - 7000, 1.0f + a);
    if (h > 8000 && h < 8350) drawCityRocket(-81.6f, 0.24f, -1.0f, h - 7300, 1.0f + a);
    if (h > 8250 && h < 8750)
        drawSlowHit(-104.25f, 1.0f + a, 1.025f, 1.025f, (h - 8250) % 500, 0.004f, 34);
    if (h > 8350 && h < 8750)
        drawSlowHit(-105.75f, 1.0f + a, -0.315f, -0.28500003f, (h - 8350) % 400, 0.005f, 27);
    show.scenes.cityFlight.motionEffect = true;
}

// Two and a half times speed, from where the slow motion ended.
void drawFastForward(int32_t t) {
    const int32_t h = 8750 + int32_t(2.5f * float(t - kSlowMotionEnd));
    show.clock.sceneTime = h;
    const int32_t tau = h - 1500;
    drawCityJet(tau, jetWeave(tau), 0.0f, 0);
    drawCityMissile(tau, missileWeave(tau), missileNod(h - 7000));
    show.scenes.cityFlight.motionEffect = true;
}

}  // namespace

void drawCityChaseEarly(int32_t t) {
    if (t > 0 && t <= 1500) {
        drawCityJet(t, 0.0f, 0.0f, 1);
        drawCityMissile(t, 0.0f, 0.0f);
    } else if (t > 1500 && t <= 5500) {
        drawCityJet(t, jetWeave(t), 3.0f * jetBank(t, 0.005f), 1);
        drawCityMissile(t, missileWeave(t), 3.0f * (missileRock(t) - 10.0f));
    } else if (t > 5500 && t <= kFreezeTime) {
        drawRocketsFired(t);
    } else if (t > kFreezeTime && t <= kMotionRestTime) {
        // The freeze: the clock stays pinned to the end of the frame.
        show.clock.sceneTime = kFreezeTime;
        drawRocketsFired(kFreezeTime);
    } else if (t > kMotionRestTime + 1 && t <= kSlowMotionEnd) {
        drawSlowMotion(t);
    } else if (t > kSlowMotionEnd && t <= kLateChaseStart) {
        drawFastForward(t);
    }
    // Millisecond 8001 draws nothing; the frame's clean-up follows.
    if (!show.scenes.cityFlight.motionEffect) return;
    // The smoke is drawn under the motion clock, then the clock rests.
    setupBillboard(0.015f);
    drawParticles(tex::kSmokeAtlas, 0, show.clock.sceneTime);
    show.clock.sceneTime = kMotionRestTime;
    resetGroundBlasts();
}
