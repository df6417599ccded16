// timeline: which scene owns each millisecond of the show.
//
// Eighteen windows cover show time 1 to 199000, cut where sceneCuts.h says. Once per frame runShowFrame
// reads the clock, resets the scene state on entry into a new window, sets
// the scene's own clock and calls the scene. Past 200000 ms it asks the
// show to close, once.
//
//   runShowFrame();               // the main loop, whenever no event waits
//   if (showCloseRequested()) ... // end of show reached
#pragma once

#include <cstdint>

#include "shell/sceneCuts.h"

// How a window's show time maps to its scene clock: the scene clock runs
// at num/den of show time from the window's start.
struct ClockScale {
    uint32_t num = 1;
    uint32_t den = 1;
};

struct SceneWindow {
    uint32_t start;  // one below the window's first millisecond
    uint32_t last;   // the window's last millisecond
    const char* name;
    void (*scene)();
    ClockScale clock = {};
    void (*enter)() = nullptr;  // the scene's own step on entry, after the reset
};

constexpr int32_t kSceneWindowCount = kSceneCount;

const SceneWindow& sceneWindow(int32_t index);  // 0 .. 17
// Index of the window that contains showTime t, or -1 (0, 199001 .. 200000, past the end).
int32_t sceneWindowAt(uint32_t t);
// The scene clock the window gives at show time t (t inside window `index`).
int32_t sceneTimeFor(int32_t index, uint32_t t);

void runShowFrame();
void resetSceneState();
// How many scene resets have run since the process started.
uint32_t sceneResetCount();

// The close request latches: it is made once, however many frames follow.
bool showCloseRequested();
void requestShowClose();
int32_t showCloseRequestCount();

// Tools and tests may watch the dispatch instead of drawing: with a probe
// set, each frame calls probe(window index) in place of the scene.
void setSceneProbe(void (*probe)(int32_t window));

// Returns the timeline to its state before the first frame (headless replays).
void resetTimeline();
