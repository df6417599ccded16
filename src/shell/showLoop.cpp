#include "shell/showLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>

#include "math/camera.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "scenes/scenes.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "shell/warmUp.h"

namespace {

constexpr int32_t kMinimumLoadMs = 5000;

// Handles every waiting event; Escape, the window manager's close and
// SIGINT or SIGTERM (SDL turns both into a quit event) ask the show to end.
// Other keys and clicks are ignored.
void handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) requestShowClose();
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) requestShowClose();
    }
}

// Waits out the rest of the loading minimum, keeping the window alive. The
// minimum is for the viewer's eye: a request to end (Escape, a signal, the
// window's close) ends the wait at once.
void waitForLoadingMinimum(uint32_t loadStart) {
    const int32_t remaining = int32_t(uint32_t(kMinimumLoadMs) + loadStart - tickCount());
    if (remaining <= 0) return;
    const uint32_t until = tickCount() + uint32_t(remaining);
    while (int32_t(until - tickCount()) > 0) {
        handleEvents();
        if (showCloseRequested()) return;
        const int32_t left = int32_t(until - tickCount());
        sleepMilliseconds(uint32_t(left < 10 ? (left > 0 ? left : 0) : 10));
    }
}

// Logs the frame just presented: its show time and the time since the
// previous presentation.
void recordFrame(FrameLog& log, std::chrono::steady_clock::time_point& lastShown) {
    const auto now = std::chrono::steady_clock::now();
    const float ms = std::chrono::duration<float, std::milli>(now - lastShown).count();
    lastShown = now;
    if (log.count >= FrameLog::kCapacity) return;
    log.showMs[log.count] = showTime;
    log.frameMs[log.count] = ms;
    ++log.count;
}

}  // namespace

void initGL() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPushAttrib(GL_TEXTURE_BIT);
    noteTextureAttribPushed();
}

bool startShowSystem(DisplayKind kind, std::string& error) {
    bool pixelFormatFailed = false;
    if (!openDisplay(kind, error, &pixelFormatFailed)) {
        // The reason goes to stderr before the box, which never holds the exit.
        if (pixelFormatFailed) std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        showErrorBox("Error", pixelFormatFailed ? "SetPixelFormat failed" : error.c_str());
        return false;
    }
    windowWidth = kFrameWidth;
    windowHeight = kFrameHeight;
    initGL();
    resizeView(windowWidth, windowHeight);
    return true;
}

int runLiveShow(const ShowOptions& options) {
    std::string error;
    if (!startShowSystem(options.display, error)) return 1;
    openAudio();
    openMusic("track.mp3");

    const uint32_t loadStart = tickCount();
    if (!loadShow(error)) {
        showErrorBox("Error", error.c_str());
        closeAudio();
        closeDisplay();
        return 1;
    }
    // The loading screen stays up while every scene is drawn once unseen.
    warmUpShow();
    waitForLoadingMinimum(loadStart);
    if (!showCloseRequested()) startMusic(double(options.startMs) / 1000.0);
    showStartTick = tickCount() - options.startMs;
    if (options.stats) {
        options.stats->count = 0;
        options.stats->refreshHz = displayRefreshHz();
    }

    auto lastShown = std::chrono::steady_clock::now();
    while (!showCloseRequested()) {
        handleEvents();
        if (showCloseRequested()) break;
        const uint64_t before = presentedFrameCount();
        runShowFrame();
        if (presentedFrameCount() != before && options.stats) recordFrame(*options.stats, lastShown);
        if (showCloseRequested()) break;
        // The clock leads; after a stall the music is moved to it.
        keepMusicWith(double(tickCount() - showStartTick) / 1000.0);
        // Between the scenes' windows nothing is drawn; don't spin.
        if (presentedFrameCount() == before) sleepMilliseconds(1);
    }
    closeAudio();
    closeDisplay();
    SDL_Quit();
    return 0;
}
