#include "shell/headlessShow.h"

#include <chrono>

#include "assets/loadAssets.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/clock.h"
#include "shell/showClock.h"
#include "shell/showLoop.h"
#include "shell/timeline.h"

namespace {
uint32_t randStateAfterLoad = 1;
}

bool startHeadlessShow(std::string& error, double* loadMs) {
    if (!startShowSystem(DisplayKind::Headless, error)) return false;
    const auto started = std::chrono::steady_clock::now();
    if (!loadAssets(error)) return false;
    if (loadMs)
        *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    randStateAfterLoad = showRandState();
    useVirtualClock(0);
    showStartTick = 0;
    return true;
}

void rewindShow() {
    setShowRandState(randStateAfterLoad);
    resetTimeline();
    lastSceneTime = 0;
    echoFrameParity = 0;
    camera = Camera{};
    workPoint = Vector3{};
}

void renderShowFrameAt(uint32_t t) {
    setVirtualTicks(showStartTick + t);
    runShowFrame();
}

void replayShowTo(uint32_t t, uint32_t step, bool exact) {
    rewindShow();
    const int32_t window = sceneWindowAt(t);
    uint32_t from = t;
    if (exact) from = 1;
    else if (window >= 0) from = sceneWindow(window).start + 1;
    // As if the frame before had been just outside the window: only this
    // window's entry fires.
    previousShowTime = int32_t(from) - 1;
    if (step == 0) step = 1;
    for (uint32_t s = from; s < t; s += step) renderShowFrameAt(s);
    renderShowFrameAt(t);
}

void stopHeadlessShow() { closeDisplay(); }
