#include "shell/timeline.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/gl.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "platform/showClock.h"

namespace {

const SceneWindow windows[kSceneWindowCount] = {
    {0, 13000, "satellite orbit", sceneSatelliteOrbit},
    {13000, 33000, "warship at sea", sceneWarshipAtSea},
    {33000, 38000, "radar post", sceneRadarPost},
    {38000, 45000, "dogfight", sceneDogfight},
    {45000, 53000, "tunnel march", sceneTunnelMarch, {5, 4}},  // 8 s shown as 10 s
    {53000, 58000, "tank column", sceneTankColumn},
    {58000, 88000, "missile launcher", sceneMissileLauncher},
    {88000, 91500, "missile ascent", sceneMissileAscent},
    {91500, 105000, "tank battle", sceneTankBattle, {120, 135}},  // 13.5 s shown as 12 s
    {105000, 108000, "sea strike", sceneSeaStrike},
    {108000, 111000, "building strike", sceneBuildingStrike},
    {111000, 131000, "carrier", sceneCarrier},
    {131000, 135000, "helicopter formation", sceneHelicopterFormation},
    {135000, 141000, "airfield strike", sceneAirfieldStrike},
    {141000, 170000, "city flight", sceneCityFlight},
    {170000, 175000, "exploding earth", sceneExplodingEarth},
    {175000, 192000, "figure and flower", sceneFigureAndFlower},
    {192000, 199000, "end title", sceneEndTitle, {}, enterEndTitle},
};

bool closeRequested = false;
int32_t closeRequests = 0;
void (*sceneProbe)(int32_t) = nullptr;
uint32_t resets = 0;

void callScene(int32_t index) {
    if (sceneProbe) sceneProbe(index);
    else windows[index].scene();
}

}  // namespace

const SceneWindow& sceneWindow(int32_t index) { return windows[index]; }

int32_t sceneWindowAt(uint32_t t) {
    for (int32_t i = 0; i < kSceneWindowCount; ++i)
        if (t > windows[i].start && t <= windows[i].last) return i;
    return -1;
}

int32_t sceneTimeFor(int32_t index, uint32_t t) {
    // Evaluated only inside the window, where the unsigned product cannot wrap.
    const SceneWindow& w = windows[index];
    return int32_t(w.clock.num * (t - w.start) / w.clock.den);
}

void resetSceneState() {
    ++resets;
    resetParticlePools();
    glDisable(GL_LIGHTING);
}

uint32_t sceneResetCount() { return resets; }

void runShowFrame() {
    showTime = tickCount() - showStartTick;
    sceneTime = int32_t(showTime);

    if (showTime != 0 && showTime < 13001) {
        sceneTime = int32_t(showTime);
        callScene(0);
    }
    for (int32_t i = 1; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = windows[i];
        // previousShowTime is signed, showTime unsigned, as the clock keeps them.
        if (previousShowTime < int32_t(w.start + 1) && showTime > w.start) {
            resetSceneState();
            if (w.enter) w.enter();
        }
        if (showTime > w.start && showTime <= w.last) {
            sceneTime = sceneTimeFor(i, showTime);
            callScene(i);
        }
    }
    if (showTime > kShowEndTime) requestShowClose();
    previousShowTime = int32_t(showTime);
#ifndef NDEBUG
    // Debug builds name every OpenGL error at the frame that raised it.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        std::fprintf(stderr, "OpenGL error 0x%04x at show time %u ms\n", e, showTime);
#endif
}

void setSceneProbe(void (*probe)(int32_t window)) { sceneProbe = probe; }

bool showCloseRequested() { return closeRequested; }

void requestShowClose() {
    if (closeRequested) return;
    closeRequested = true;
    ++closeRequests;
}

int32_t showCloseRequestCount() { return closeRequests; }

void resetTimeline() {
    previousShowTime = 0;
    closeRequested = false;
    closeRequests = 0;
}
