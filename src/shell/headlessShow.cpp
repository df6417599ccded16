#include "shell/headlessShow.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "assets/loadAssets.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "platform/showClock.h"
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

bool startHeadlessShowInto(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "dravonteks: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::string error;
    if (!startHeadlessShow(error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return false;
    }
    return true;
}

void rewindShow() {
    setShowRandState(randStateAfterLoad);
    resetTimeline();
    lastSceneTime = 0;
    echoFrameParity = 0;
    camera = Camera{};
    workPoint = Vector3{};
    // The first window has no scene reset: particles and flames left by an
    // earlier replay would show in it. The opening scenes also rely on the
    // clear colour being black and on unit 1's lightmap not yet scrolled.
    resetParticlePools();
    flameTime = flameOffsetX = flameZ0 = flameZ1 = 0.0f;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        editTextureMatrix();
    }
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
