#include "shell/showLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "math/camera.h"
#include "render/loadAssets.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/quitPoll.h"
#include "platform/showClock.h"
#include "scenes/scenes.h"
#include "shell/adaptiveSize.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "shell/warmUp.h"
#include "math/showState.h"

namespace {

// What the live loop's steps share: the options, whether the render size
// follows the window, the driver's largest frame side, the player, the
// screenshot's pixels and when the last frame was shown (for --stats).
struct LiveLoop {
    explicit LiveLoop(const ShowOptions& o) : options(o) {}
    const ShowOptions& options;
    bool followWindow = false;
    int32_t largestSide = 0;
    PlayerState player;
    bool adaptive = false;  // the render size follows the frame times
    AdaptiveSize sizes;
    std::vector<uint8_t> screenshotPixels;
    std::chrono::steady_clock::time_point lastShown;
};

// Gives a window whose size changed the render size that fits it when the
// size follows the window (not asked for, hardware renderer); true when the
// render size changed (the frame's contents are gone then).
bool followWindowSize(LiveLoop& live) {
    if (!live.followWindow) return false;
    int32_t drawableWidth = 0, drawableHeight = 0, width = 0, height = 0;
    windowDrawableSize(drawableWidth, drawableHeight);
    liveRenderSize(drawableWidth, drawableHeight, false, live.largestSide, width, height);
    if (width == renderFrameWidth() && height == renderFrameHeight()) return false;
    std::string error;
    if (!setRenderSize(width, height, error) && !setRenderSize(kFrameWidth, kFrameHeight, error)) {
        showErrorBox("Error", error.c_str());
        live.player.userQuit = true;
        requestShowClose();
    }
    // Adapting starts again from the new full size.
    live.sizes = AdaptiveSize{};
    live.sizes.fullWidth = renderFrameWidth();
    return true;
}

// Whether the render size adapts, said in one line with how to change it.
bool chooseAdapting(SizeAdapting asked) {
    const bool software = rendererIsSoftware();
    const bool adaptive = asked == SizeAdapting::Adaptive || (asked == SizeAdapting::Auto && software);
    const int32_t width = renderFrameWidth(), height = renderFrameHeight();
    if (adaptive)
        std::printf("dravonteks: adaptive render size: %dx%d, down to %dx%d while frames run late; --fixed-size "
                    "keeps %dx%d\n",
                    width, height, adaptiveWidthAt(width, kAdaptiveLevels - 1),
                    adaptiveWidthAt(width, kAdaptiveLevels - 1) * 3 / 4, width, height);
    else
        std::printf("dravonteks: fixed render size%s; --adaptive lets it drop below %dx%d while frames run late\n",
                    asked == SizeAdapting::Fixed ? " (--fixed-size)" : " (hardware renderer)", width, height);
    std::fflush(stdout);
    return adaptive;
}

// Moves the show, paused or playing, to show time t and the music with it.
void seekTo(LiveLoop& live, uint32_t t) {
    seekLiveShow(t);
    seekMusic(double(t) / 1000.0);
    ++live.player.seeks;
    if (live.player.paused) live.player.pausedAt = t;
    live.lastShown = std::chrono::steady_clock::now();
}

// What a key does in the live show; every key that acts shows the caption.
void onKey(LiveLoop& live, const SDL_KeyboardEvent& key) {
    PlayerState& player = live.player;
    const PlayerKey action = playerKeyFor(key.keysym.sym, key.keysym.mod);
    if (action == PlayerKey::None) return;
    if (action == PlayerKey::Quit) {
        player.userQuit = true;
        requestShowClose();
        return;
    }
    // A held key repeats only the seeks.
    if (key.repeat && !isSeekKey(action)) return;
    switch (action) {
    case PlayerKey::Pause:
        if (player.paused) resumeLiveShow(player);
        else pauseLiveShow(player);
        live.lastShown = std::chrono::steady_clock::now();
        break;
    case PlayerKey::Fullscreen: toggleFullscreen(live.options.width, live.options.height); break;
    case PlayerKey::Screenshot: takeScreenshot(player, live.options.writePicture, live.screenshotPixels); break;
    default: {
        // When the viewer pressed it (SDL's clock), not when a slow seek
        // before it let the loop read it.
        const uint32_t tick = key.timestamp;
        const bool repeated = action == PlayerKey::SceneStart && player.pageUpSeen &&
                              tick - player.lastPageUpTick < kRepeatWindowMs;
        if (action == PlayerKey::SceneStart) {
            player.pageUpSeen = true;
            player.lastPageUpTick = tick;
        }
        seekTo(live, seekTargetFor(action, liveShowTime(player), repeated));
        break;
    }
    }
    showCaption(player);
    if (player.paused) presentFrameAgain();
}

// Handles every waiting event: the player's keys (when `keys`; not on the
// loading screen), and Escape, the window manager's close and SIGINT or
// SIGTERM (SDL turns both into a quit event), which ask the show to end. A
// resized window gets the render size that fits it (followWindowSize); a
// held picture is shown again after an expose or a resize, and drawn again
// when the resize took the frame's contents.
void handleEvents(LiveLoop& live, bool keys) {
    SDL_Event event;
    bool resized = false, exposed = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            live.player.userQuit = true;
            requestShowClose();
        }
        if (event.type == SDL_KEYDOWN && (keys || event.key.keysym.sym == SDLK_ESCAPE)) onKey(live, event.key);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
    }
    const bool redraw = resized && followWindowSize(live);
    if (!live.player.paused || showCloseRequested()) return;
    if (redraw) seekLiveShow(live.player.pausedAt);
    if (redraw || resized || exposed) presentFrameAgain();
}

// Loading and the warm-up ask this between their steps: Escape, the
// window's close, SIGINT or SIGTERM (SDL's quit event) end the show there.
bool quitAskedWhileLoading() {
    SDL_Event event;
    bool asked = false;
    while (SDL_PollEvent(&event))
        asked = asked || event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    return asked;
}

// Loads and warms up under the loading screen; false with `error` set when
// loading fails, false with `error` empty when the user left meanwhile.
bool loadAndWarmUp(std::string& error) {
    setQuitPoll(quitAskedWhileLoading);
    bool loaded = loadShow(error);
    if (loaded && !quitRequestedWhileBusy()) warmUpShow();
    // The warm-up's rewind clears the timeline's close request; the poll's
    // answer stays.
    const bool left = quitRequestedWhileBusy();
    setQuitPoll(nullptr);
    if (left) {
        error.clear();
        loaded = false;
    }
    return loaded;
}

// The render size of the live show, and whether it follows the window;
// prints the one line that says which size and how to change it.
bool chooseLiveRenderSize(const ShowOptions& options, int32_t& width, int32_t& height) {
    if (options.width > 0) {
        width = options.width;
        height = options.height;
        std::printf("dravonteks: rendering at %dx%d (--size)\n", width, height);
        std::fflush(stdout);
        return false;
    }
    int32_t drawableWidth = 0, drawableHeight = 0;
    windowDrawableSize(drawableWidth, drawableHeight);
    const bool software = rendererIsSoftware();
    liveRenderSize(drawableWidth, drawableHeight, software, frameLimits().frameSide, width, height);
    if (software) {
        std::printf("dravonteks: software renderer (%s): rendering at %dx%d; --size WxH renders sharper "
                    "(e.g. --size 1600x1200) if it keeps up\n",
                    rendererName(), width, height);
    } else {
        std::printf("dravonteks: rendering at %dx%d, the largest 4:3 size that fits the %s (%s); --size WxH "
                    "chooses another\n",
                    width, height, options.display == DisplayKind::Windowed ? "window" : "screen", rendererName());
    }
    std::fflush(stdout);
    return !software;
}

// Waits out the rest of the loading minimum, keeping the window alive. The
// minimum is for the viewer's eye: a request to end (Escape, a signal, the
// window's close) ends the wait at once; a resized window is followed as
// handleEvents says.
void waitForLoadingMinimum(LiveLoop& live, uint32_t loadStart) {
    const int32_t remaining = int32_t(live.options.loadingMinimumMs + loadStart - tickCount());
    if (remaining <= 0) return;
    const uint32_t until = tickCount() + uint32_t(remaining);
    while (int32_t(until - tickCount()) > 0) {
        handleEvents(live, false);
        if (showCloseRequested()) return;
        const int32_t left = int32_t(until - tickCount());
        sleepMilliseconds(uint32_t(left < 10 ? (left > 0 ? left : 0) : 10));
    }
}

// Logs the frame just presented: its show time, the time since the
// previous presentation and the width it was drawn at.
void recordFrame(FrameLog& log, std::chrono::steady_clock::time_point& lastShown) {
    const auto now = std::chrono::steady_clock::now();
    const float ms = std::chrono::duration<float, std::milli>(now - lastShown).count();
    lastShown = now;
    if (log.count >= FrameLog::kCapacity) return;
    log.showMs[log.count] = show.clock.showTime;
    log.frameMs[log.count] = ms;
    log.drawnWidth[log.count] = uint16_t(drawnFrameWidth());
    ++log.count;
}

}  // namespace

void useAdaptiveSize(const AdaptiveSize& sizes) {
    windowWidth = adaptiveWidth(sizes);
    windowHeight = adaptiveHeight(sizes);
    resizeView(windowWidth, windowHeight);
    setDrawnSize(windowWidth, windowHeight);
}

void initGL() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPushAttrib(GL_TEXTURE_BIT);
    noteTextureAttribPushed();
}

void liveRenderSize(int32_t drawableWidth, int32_t drawableHeight, bool software, int32_t largestSide,
                    int32_t& width, int32_t& height) {
    width = kFrameWidth;
    height = kFrameHeight;
    if (software || drawableWidth <= 0 || drawableHeight <= 0) return;
    int32_t w = std::min(drawableWidth, drawableHeight * 4 / 3);
    if (largestSide > 0) w = std::min(w, largestSide);
    w -= w % 4;
    if (w < kSmallestRenderWidth) return;
    width = w;
    height = w * 3 / 4;
}

uint64_t renderMemoryBytes(int32_t width, int32_t height) {
    const uint64_t copySide = uint64_t(scaledPixelsAt(512, width));
    // RGBA8 colour + 24-bit depth with 8-bit stencil; two RGBA copy textures.
    return uint64_t(width) * uint64_t(height) * 8 + copySide * copySide * 4 * 2;
}

uint64_t imageSetMemoryBytes(int32_t width) {
    // The driver keeps the texels it is handed and its own layout of them:
    // twice the texels (with memoryProblem's quarter for its copies, the
    // 330 MB the detailed set added to the peak at 1600 x 1200).
    return detailedSetFor(width, artChoice()) ? 2 * detailedSetTexelBytes() : 0;
}

std::string memoryProblem(uint64_t neededBytes, uint64_t availableBytes) {
    // A quarter more for the driver's own copies, and the show's arrays.
    const uint64_t withRoom = neededBytes + neededBytes / 4 + (256ull << 20);
    if (availableBytes == 0 || withRoom <= availableBytes) return {};
    return "needs about " + std::to_string(withRoom >> 20) + " MB of memory and " +
           std::to_string(availableBytes >> 20) + " MB are free";
}

std::string renderSizeProblem(int32_t width, int32_t height, uint64_t extraBytes) {
    const FrameLimits limits = frameLimits();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width > limits.frameSide || height > limits.frameSide)
        return size + " is larger than this driver's largest frame (" + std::to_string(limits.frameSide) +
               " pixels a side)";
    const int32_t copySide = scaledPixelsAt(512, width);
    if (copySide > limits.textureSide)
        return size + " needs " + std::to_string(copySide) + "-pixel screen-copy textures; this driver's largest is " +
               std::to_string(limits.textureSide);
    if (width != kFrameWidth && !limits.npotTextures)
        return size + " needs textures of any size, which this driver lacks; only 800x600 renders here";
    if (detailedSetFor(width, artChoice()) && limits.textureSide < kTextureMaxSize)
        return size + " picks the detailed images, which need " + std::to_string(kTextureMaxSize) +
               "-pixel textures; this driver's largest is " + std::to_string(limits.textureSide) +
               " (--art classic draws it with the catalogue images)";
    const std::string memory = memoryProblem(
        renderMemoryBytes(width, height) + imageSetMemoryBytes(width) + extraBytes, availableMemoryBytes());
    if (!memory.empty()) return "rendering at " + size + " " + memory;
    return {};
}

bool setRenderSize(int32_t width, int32_t height, std::string& error) {
    if (!resizeFrame(width, height, error)) return false;
    windowWidth = width;
    windowHeight = height;
    resizeView(windowWidth, windowHeight);
    fitFrameCopyTextures();
    return true;
}

bool startShowSystem(DisplayKind kind, std::string& error, int32_t windowedWidth, int32_t windowedHeight) {
    bool pixelFormatFailed = false;
    if (!openDisplay(kind, error, &pixelFormatFailed, windowedWidth, windowedHeight)) {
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
    if (!startShowSystem(options.display, error, options.width, options.height)) return 1;
    if (options.width > 0) {
        const std::string problem = renderSizeProblem(options.width, options.height);
        if (!problem.empty()) {
            std::fprintf(stderr, "dravonteks: --size %s\n", problem.c_str());
            closeDisplay();
            SDL_Quit();
            return 2;
        }
    }
    int32_t width = kFrameWidth, height = kFrameHeight;
    const bool followWindow = chooseLiveRenderSize(options, width, height);
    if (!setRenderSize(width, height, error)) {
        showErrorBox("Error", error.c_str());
        closeDisplay();
        SDL_Quit();
        return options.width > 0 ? 2 : 1;
    }
    LiveLoop live(options);
    live.followWindow = followWindow;
    live.largestSide = frameLimits().frameSide;
    live.adaptive = chooseAdapting(options.adapting);
    live.sizes.fullWidth = renderFrameWidth();
    openAudio();
    if (!options.musicPath.empty()) openMusic(options.musicPath.c_str());

    const uint32_t loadStart = tickCount();
    // The loading screen stays up while every scene is drawn once unseen.
    ++live.player.loads;
    if (!loadAndWarmUp(error)) {
        if (!error.empty()) showErrorBox("Error", error.c_str());
        closeAudio();
        closeDisplay();
        SDL_Quit();
        return error.empty() ? 0 : 1;
    }
    waitForLoadingMinimum(live, loadStart);
    if (!showCloseRequested()) {
        // A late start primes the scenes before it, as a seek does.
        if (options.startMs > 0) seekLiveShow(options.startMs);
        startMusic(double(options.startMs) / 1000.0);
    }
    showStartTick = tickCount() - options.startMs;
    const int32_t refreshHz = displayRefreshHz();
    if (options.stats) {
        options.stats->count = 0;
        options.stats->refreshHz = refreshHz;
        options.stats->fullWidth = renderFrameWidth();
        options.stats->adaptive = live.adaptive;
    }
    measureFrameWork(live.adaptive);

    live.lastShown = std::chrono::steady_clock::now();
    for (;;) {
        if (options.onLoopTurn) options.onLoopTurn(options.loopTurnContext, live.player);
        handleEvents(live, true);
        if (showCloseRequested()) {
            // The show's own end, with --loop: again from the start.
            if (!options.loop || live.player.userQuit) break;
            live.player.paused = false;
            seekTo(live, 0);
            continue;
        }
        if (updateCaption(live.player) && live.player.paused) presentFrameAgain();
        if (live.player.paused) {
            sleepMilliseconds(10);  // nothing moves: wait for the next key
            continue;
        }
        const uint64_t before = presentedFrameCount();
        runShowFrame();
        const bool presented = presentedFrameCount() != before;
        if (presented && options.stats) recordFrame(*options.stats, live.lastShown);
        if (presented && live.adaptive &&
            adaptFrameSize(live.sizes, lastFrameWorkMs(), tickCount(), 1000.0f / float(refreshHz)))
            useAdaptiveSize(live.sizes);
        if (showCloseRequested()) continue;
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
