// cityChaseLate: the city flight's chase from 9.5 s. The jet climbs and
// banks while two explosions leapfrog along the street ahead of the missile;
// the chase goes on; the missile peels away; two rockets stand in the air
// while the camera circles one, then strike the facades; a salvo is fired
// into thickening fog while the street is bombed.
#include <cmath>

#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "scenes/cityFlight.h"
#include "scenes/kit/frame.h"
#include "math/showState.h"


namespace {

constexpr int32_t kBlastEnd = 13000;
constexpr int32_t kBlastLife = 400;

// Entry k moves 200 ms ahead of the missile once it is older than 400 ms.
void advanceGroundBlast(GroundBlast& blast, int32_t t) {
    if (float(t) - blast.startTime > float(kBlastLife)) {
        blast.x = -15.5f - 0.012f * float(t + 200);
        blast.startTime += float(kBlastLife);
    }
}

// The jet flies higher, banked 20 degrees, sinking slowly, with the missile
// weaving low behind it.
void drawHighChase(int32_t t) {
    drawGroundBlasts(t);
    const float ft = float(t);
    const float y = 3.0f + jetWeave(t) - 0.0005f * float(t - kLateChaseStart);
    drawJetTwinTrailOffset({{-11.0f - 0.012f * ft, y, 0.37f},
                            {-11.0f - 0.012f * (ft - 10.0f), y, 0.37f},
                            1.5f,
                            5.0f,
                            {0.0f, 0.0f, 20.0f}},
                           1, 0.0f, 0.03f);
    const float ym = 0.5f + float(0.3 * std::sin(double(0.003f * ft) + 1.18));
    drawEnemyAircraftTrailAdd({{-15.5f - 0.012f * ft, ym, 0.37f},
                               {-15.5f - 0.012f * (ft - 15.0f), ym, 0.37f},
                               2.0f,
                               5.0f,
                               {3.0f * (missileRock(t) - 10.0f), -90.0f, 0.0f}});
}

// The chase seen from behind half a second late: position from t - 500.
void drawLateChase(int32_t t) {
    const float ft = float(t - 500);
    const float a = jetWeave(t);
    drawJetTwinTrail({{-12.0f - 0.012f * ft, 1.0f + a, 0.37f},
                      {-12.0f - 0.012f * (ft - 10.0f), 1.0f + a, 0.37f},
                      1.5f,
                      5.0f,
                      {3.0f * jetBank(t, 0.01f), 0.0f, 0.0f}},
                     1);
    const float c = missileWeave(t);
    drawEnemyAircraftTrailAdd({{-15.5f - 0.012f * ft, 0.8f + c, 0.37f},
                               {-15.5f - 0.012f * (ft - 15.0f), 0.8f + c, 0.37f},
                               2.0f,
                               5.0f,
                               {3.0f * (missileRock(t) - 10.0f), -90.0f, 0.0f}});
}

// The missile turns away and slides sideways; then the jet turns alone;
// two rockets fly on meanwhile.
void drawBreakAway(int32_t t) {
    const float ft = float(t);
    const float a = jetWeave(t);
    if (t <= 17400) drawCityJet(t, a, 3.0f * jetBank(t, 0.005f), 1);
    if (t <= 17100) {
        drawCityMissile(t, missileWeave(t), missileNod(t - 17000));
    } else if (t <= 17400) {
        const float u = float(t - 17100);
        const float y = 0.8f + missileWeave(t);
        drawEnemyAircraftTrailAdd({{-15.5f - 0.012f * ft, y, 0.37f - 0.005f * u},
                                   {-15.5f - 0.012f * (ft - 15.0f), y, 0.37f - 0.005f * u},
                                   2.0f,
                                   5.0f,
                                   {0.0f, -90.0f - 0.3f * u, 0.0f}});
    } else if (t < 17700) {
        const float u = float(t - 17400);
        drawJetTwinTrail({{-12.0f - 0.012f * ft, 1.0f + a, 0.37f - 0.005f * u},
                          {-12.0f - 0.012f * (ft - 10.0f), 1.0f + a, 0.37f - 0.005f * u},
                          1.5f,
                          5.0f,
                          {3.0f * jetBank(t, 0.005f), -0.3f * u, 0.0f}},
                         1);
    }
    drawCityRocket(-216.0f, 0.5f, 1.0f, t - 17000, 1.0f + a);
    drawCityRocket(-218.0f, 0.24f, -1.0f, t - 17000, 1.0f + a);
}

// Height of the rockets frozen at 18000 ms.
float standingHeight() { return 1.0f + jetWeave(18000); }

// Two rockets hang in the air with short trails.
void drawStandingRockets() {
    const float h = standingHeight();
    drawMissileTrail({{-237.0f, h, 0.8f}, {-236.937f, h, 0.7991f}, 0.75f, 5.0f, {0.0f, 0.0f, 90.0f}});
    drawMissileTrail({{-239.0f, h, -0.06000002f}, {-238.937f, h, -0.0591f}, 0.75f, 5.0f, {0.0f, 0.0f, 90.0f}});
}

// A facade hit: the burst, then the repeating explosion over everything.
void drawFacadeHit(float x, float y, float z, float fraction, int32_t frame) {
    drawShellBurst({x, y, z}, {0, 0, 0}, fraction);
    drawExplosionSprite(frame, 1.0f, x, y, z, true);
}

// The rockets fly on and strike the facades on both sides of the street.
void drawRocketHits(int32_t t) {
    const float y = 1.5f + jetWeave(18000);
    const float ft = float(t - 19000);
    if (t < 20250)
        drawMissileTrail(
            {{-218.0f - 0.021f * ft, y, -0.66f}, {-238.79f, y, -0.657f}, 0.75f, 5.0f, {0.0f, 0.0f, 90.0f}});
    if (t < 20350)
        drawMissileTrail(
            {{-216.0f - 0.021f * ft, y, 1.4000001f}, {-236.79f, y, 1.397f}, 0.75f, 5.0f, {0.0f, 0.0f, 90.0f}});
    if (t > 20250 && t < 21000) {
        const int32_t v = (t - 20250) % 750;
        drawFacadeHit(-244.25f, y, -0.66f, 0.0013333333f * float(v), v / 51);
    }
    if (t > 20350 && t < 21000) {
        const int32_t v = (t - 20350) % 650;
        drawFacadeHit(-244.35f, y, 1.4000001f, 0.0015384615f * float(v), v / 45);
    }
}

// Four rockets fired 250 ms apart, climbing and sinking in turn.
void drawSalvo(int32_t t) {
    const float y = 1.0f + jetWeave(t);
    drawCityRocket(-312.0f, 0.5f, 1.0f, t - 25000, y);
    if (t > 25250) drawCityRocket(-315.0f, 0.24f, -1.0f, t - 25250, y);
    if (t > 25500) drawCityRocket(-318.0f, 0.5f, 1.0f, t - 25500, y);
    if (t > 25750) drawCityRocket(-321.0f, 0.24f, -1.0f, t - 25750, y);
}

void drawChaseWithSalvo(int32_t t) {
    drawCityJet(t, jetWeave(t), 3.0f * jetBank(t, 0.005f), 1);
    drawCityMissile(t, missileWeave(t), missileNod(t - 25000));
    drawSalvo(t);
}

}  // namespace

void resetGroundBlasts() {
    show.scenes.cityFlight.groundBlasts[0] = {-128.3f, 9200.0f};
    show.scenes.cityFlight.groundBlasts[1] = {-130.7f, 9400.0f};
}

void catchUpGroundBlasts(int32_t t) {
    for (int32_t s = kLateChaseStart + 1; s < t && s <= kBlastEnd; ++s)
        for (GroundBlast& blast : show.scenes.cityFlight.groundBlasts) advanceGroundBlast(blast, s);
}

void drawGroundBlasts(int32_t t) {
    for (GroundBlast& blast : show.scenes.cityFlight.groundBlasts) {
        glDisable(GL_DEPTH_TEST);
        advanceGroundBlast(blast, t);
        drawShellBurst({blast.x, 0.0f, 0.37f}, {0, 0, 0}, 0.0025f * float((t - kLateChaseStart) % kBlastLife));
        const int32_t frame = (int32_t(float(t) - blast.startTime) % kBlastLife) / 27;
        drawExplosionSprite(frame, 0.4f, blast.x, 0.0f, 0.37f, false);
        glEnable(GL_DEPTH_TEST);
    }
}

void drawCityChaseLate(int32_t t) {
    if (t > kLateChaseStart && t <= kBlastEnd) {
        drawHighChase(t);
    } else if (t > 13000 && t <= 15000) {
        drawLateChase(t);
    } else if (t > 15000 && t <= 17000) {
        drawCityJet(t, jetWeave(t), 3.0f * jetBank(t, 0.01f), 1);
        drawCityMissile(t, missileWeave(t), 3.0f * (missileRock(t) - 10.0f));
    } else if (t > 17000 && t <= 18000) {
        drawBreakAway(t);
    } else if (t > 18000 && t <= 20000) {
        drawStandingRockets();
    } else if (t > 20000 && t <= 21000) {
        drawRocketHits(t);
    } else if (t > 21000 && t <= 25000) {
        drawCityJet(t, jetWeave(t), 3.0f * jetBank(t, 0.005f), 1);
        drawCityMissile(t, missileWeave(t), 3.0f * (missileRock(t) - 10.0f));
    } else if (t > 25000 && t <= 26000) {
        drawChaseWithSalvo(t);
    } else if (t > 26000 && t <= 29000) {
        // The fog closes in; it stays on for the smoke drawn after.
        setupSceneFog(0.0f, 0.0f, 0.0f, 0.3f, 0.3f + 0.0003f * float(t - 26000));
        drawChaseWithSalvo(t);
        glColor3ub(255, 255, 255);
    }
}
