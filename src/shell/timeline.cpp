/*
 * Dispatches each frame to the scene whose window holds the current show time, using a table built
 * from the scene cuts. runShowFrame is the driver: it derives show time from the tick counter and
 * calls window 0 by its own range test. For each later window it runs resetSceneState and the
 * entry step when the time crosses the window's start, then sets the scene clock through
 * sceneTimeFor and calls the scene or the probe. Its state lives in the shared `show`: the clock
 * fields and the timeline counters, which resetTimeline clears for a fresh replay.
 */
#include "shell/timeline.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/gl.h"
#include "render/particles.h"
#include "scenes/scenes.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

// A window of the timeline: scene `index`'s cut, its frame function, and
// the clock scale and entry step where it has them.
constexpr SceneWindow window(int32_t index, void (*frame)(), ClockScale clock = {}, void (*enter)() = nullptr) {
    // Bounds and name come from kSceneCuts by index, so the table follows the cuts.
    return {kSceneCuts[index].start, kSceneCuts[index].last, kSceneCuts[index].name, frame, clock, enter};
}

// runShowFrame visits the windows in index order each frame, and sceneWindowAt returns the first
// match.
const SceneWindow windows[kSceneWindowCount] = {
    window(scene::kSatelliteOrbit, sceneSatelliteOrbit),
    window(scene::kWarshipAtSea, sceneWarshipAtSea),
    window(scene::kRadarPost, sceneRadarPost),
    window(scene::kDogfight, sceneDogfight),
    window(scene::kTunnelMarch, sceneTunnelMarch, {5, 4}),  // 8 s shown as 10 s
    window(scene::kTankColumn, sceneTankColumn),
    window(scene::kMissileLauncher, sceneMissileLauncher),
    window(scene::kMissileAscent, sceneMissileAscent),
    window(scene::kTankBattle, sceneTankBattle, {120, 135}),  // 13.5 s shown as 12 s
    window(scene::kSeaStrike, sceneSeaStrike),
    window(scene::kBuildingStrike, sceneBuildingStrike),
    window(scene::kCarrier, sceneCarrier),
    window(scene::kHelicopterFormation, sceneHelicopterFormation),
    window(scene::kAirfieldStrike, sceneAirfieldStrike),
    window(scene::kCityFlight, sceneCityFlight),
    window(scene::kExplodingEarth, sceneExplodingEarth),
    window(scene::kFigureAndFlower, sceneFigureAndFlower),
    window(scene::kEndTitle, sceneEndTitle, {}, enterEndTitle),
};


void (*sceneProbe)(int32_t) = nullptr;

// With a probe set no scene draws, but runShowFrame still resets state and runs entry steps.
void callScene(int32_t index) {
    if (sceneProbe) sceneProbe(index);
    else windows[index].scene();
}

}  // namespace

const SceneWindow& sceneWindow(int32_t index) { return windows[index]; }

// Start is exclusive and last inclusive: for start 1000 and last 2000, t 1000 is outside and t
// 2000 inside.
int32_t sceneWindowAt(uint32_t t) {
    for (int32_t i = 0; i < kSceneWindowCount; ++i)
        if (t > windows[i].start && t <= windows[i].last) return i;
    return -1;
}

int32_t sceneTimeFor(int32_t index, uint32_t t) {
    // Evaluated only inside the window, where the unsigned product cannot wrap.
    const SceneWindow& w = windows[index];
    // With {5, 4}, 800 ms into the window gives 5*800/4 = 1000; the division truncates, so 3 ms
    // gives 3.
    return int32_t(w.clock.num * (t - w.start) / w.clock.den);
}

// Each call is counted. Lighting is turned off so a scene does not inherit it from the one before.
void resetSceneState() {
    ++show.timeline.sceneResets;
    resetParticlePools();
    glDisable(GL_LIGHTING);
}

uint32_t sceneResetCount() { return show.timeline.sceneResets; }

void runShowFrame() {
    show.clock.showTime = tickCount() - showStartTick;
    show.clock.sceneTime = int32_t(show.clock.showTime);

    // Window 0 is handled apart from the loop and gets no reset or entry step.
    if (show.clock.showTime != 0 && show.clock.showTime < 13001) {
        show.clock.sceneTime = int32_t(show.clock.showTime);
        callScene(0);
    }
    for (int32_t i = 1; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = windows[i];
        // previousShowTime is signed, showTime unsigned, as the clock keeps them.
        if (show.clock.previousShowTime < int32_t(w.start + 1) && show.clock.showTime > w.start) {
            resetSceneState();
            if (w.enter) w.enter();
        }
        if (show.clock.showTime > w.start && show.clock.showTime <= w.last) {
            show.clock.sceneTime = sceneTimeFor(i, show.clock.showTime);
            callScene(i);
        }
    }
    // Every frame past the end calls this, but the request latches.
    if (show.clock.showTime > kShowEndTime) requestShowClose();
    // Stored last, so the next frame's entry test compares against this frame.
    show.clock.previousShowTime = int32_t(show.clock.showTime);
#ifndef NDEBUG
    // Debug builds name every OpenGL error at the frame that raised it.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        std::fprintf(stderr, "OpenGL error 0x%04x at show time %u ms\n", e, show.clock.showTime);
#endif
}

void setSceneProbe(void (*probe)(int32_t window)) { sceneProbe = probe; }

bool showCloseRequested() { return show.timeline.closeRequested; }

// Later calls return before the counter, so it stays 1 until resetTimeline.
void requestShowClose() {
    if (show.timeline.closeRequested) return;
    show.timeline.closeRequested = true;
    ++show.timeline.closeRequests;
}

int32_t showCloseRequestCount() { return show.timeline.closeRequests; }

// With previousShowTime at 0, the next frame enters every window whose start it has passed: a
// first frame inside window 3 resets for windows 1, 2 and 3. sceneResets is kept.
void resetTimeline() {
    show.clock.previousShowTime = 0;
    show.timeline.closeRequested = false;
    show.timeline.closeRequests = 0;
}
