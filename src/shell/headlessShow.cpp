#include "shell/headlessShow.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "assets/ids.h"
#include "render/loadAssets.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "render/effects.h"
#include "render/particles.h"
#include "platform/showClock.h"
#include "shell/showLoop.h"
#include "shell/snapshot.h"
#include "scenes/scenes.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

// What the headless host keeps between calls: the snapshot loading leaves
// (written once, then read by every rewind), the texture units as start-up
// pushed them, whether the current replay's priming drew random numbers,
// and the buffers of the snapshot around a frame drawn aside.
struct HeadlessHost {
    ShowSnapshot afterLoad;
    TextureSnapshot textureBeforeLoad;
    bool loaded = false;
    bool primingDrewRandom = false;
    ShowSnapshot aside;
};

HeadlessHost host;

// Entering the end title pops the texture attributes pushed at start-up;
// a replay after one that did so pushes them again, as they were then.
void repushTextureAttributes() {
    if (textureAttribPushOutstanding()) return;
    restoreTextureSnapshot(host.textureBeforeLoad);
    glPushAttrib(GL_TEXTURE_BIT);
    noteTextureAttribPushed();
}

// The show time of the last frame a replay from show time 1 at `step`
// draws inside window `index`, or 0 when it draws none there.
uint32_t lastSteppedFrameIn(int32_t index, uint32_t step) {
    const SceneWindow& w = sceneWindow(index);
    const uint32_t last = 1 + (w.last - 1) / step * step;
    return last > w.start ? last : 0;
}

// How many frames a replay from show time 1 at `step` draws inside window `index`.
uint32_t steppedFramesIn(int32_t index, uint32_t step) {
    const SceneWindow& w = sceneWindow(index);
    const uint32_t upToLast = (w.last - 1) / step + 1;
    const uint32_t upToStart = w.start == 0 ? 0 : (w.start - 1) / step + 1;
    return upToLast - upToStart;
}

// Draws the frame at t and reads it, then puts back everything the frame
// changed: the replay goes on as if t had not been drawn.
void drawFrameAside(uint32_t t, uint8_t* rgba, bool& drewRandom) {
    beginAside(host.aside);
    renderShowFrameAt(t);
    readFrameRgba(rgba);
    drewRandom = replayDrewRandomNumbers();
    endAside(host.aside);
}

}  // namespace

void noteLoadedState() {
    // Free particle records as a scene reset leaves them: the first window
    // has no reset of its own.
    resetParticlePools();
    takeSnapshot(host.afterLoad);
    host.loaded = true;
}

bool loadShow(std::string& error) {
    takeTextureSnapshot(host.textureBeforeLoad);
    if (!loadAssets(error)) return false;
    releaseLoadingMemory();
    noteLoadedState();
    return true;
}

bool startHeadlessShow(std::string& error, double* loadMs, const HeadlessRequest& request, bool* refused) {
    if (refused) *refused = false;
    if (!startShowSystem(DisplayKind::Headless, error)) return false;
    // Before anything renders.
    const std::string problem = renderSizeProblem(request.width, request.height, request.toolBytes);
    if (!problem.empty()) {
        error = problem + "; choose a smaller --size or --supersample";
        if (refused) *refused = true;
        closeDisplay();
        return false;
    }
    if (!setRenderSize(request.width, request.height, error)) {
        if (refused) *refused = true;
        closeDisplay();
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    if (!loadShow(error)) return false;
    if (loadMs)
        *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    useVirtualClock(0);
    showStartTick = 0;
    return true;
}

int startHeadlessShowInto(const std::string& dir, const HeadlessRequest& request) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "dravonteks: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string error;
    bool refused = false;
    if (!startHeadlessShow(error, nullptr, request, &refused)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return refused ? 2 : 1;
    }
    return 0;
}

void rewindShow() {
    host.primingDrewRandom = false;
    // Start-up's push goes back on the attribute stack first if the end
    // title popped it: the stack is OpenGL's, and restoring the show state
    // does not restore it.
    if (!host.loaded) {
        // A fixture that loaded without taking the snapshot: the state a
        // process starts with, but for what loading set (the flat slots'
        // textures) and what OpenGL's attribute stack holds.
        ShowState fresh;
        fresh.meshes = show.meshes;
        fresh.scenes.endTitle = show.scenes.endTitle;
        show = fresh;
        resetParticlePools();
        for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
            glActiveTextureARB(unit);
            editTextureMatrix();
        }
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    repushTextureAttributes();
    restoreSnapshot(host.afterLoad);
    // A live show resized since loading: its copies at the side the frame
    // now needs, scaled as a resize scales them (no-op at the load size).
    fitFrameCopyTextures();
    show.scenes.endTitle.textureAttribPushed = true;
    // The opening scenes rely on the clear colour being black.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void renderShowFrameAt(uint32_t t) {
    setVirtualTicks(showStartTick + t);
    runShowFrame();
}

void primeShowBefore(int32_t window, uint32_t step) {
    rewindShow();
    if (step == 0) step = 1;
    for (int32_t i = 0; i < window; ++i) {
        const uint32_t last = lastSteppedFrameIn(i, step);
        if (last == 0) continue;
        const int32_t parity = show.clock.echoFrameParity;
        show.clock.previousShowTime = int32_t(sceneWindow(i).start);
        renderShowFrameAt(last);
        // A scene that flips the echo parity flips it once a frame: count
        // every frame the full replay draws in it.
        if (show.clock.echoFrameParity != parity) show.clock.echoFrameParity = int32_t((uint32_t(parity) + steppedFramesIn(i, step)) % 2);
    }
    host.primingDrewRandom = showRandState() != host.afterLoad.state.generator.state;
    setShowRandState(host.afterLoad.state.generator.state);
    if (window >= 0 && window < kSceneWindowCount) show.clock.previousShowTime = int32_t(sceneWindow(window).start);
}

void primeShowAt(uint32_t t, uint32_t step) {
    const int32_t window = sceneWindowAt(t);
    if (window >= 0) {
        primeShowBefore(window, step);
        return;
    }
    primeShowBefore(t == 0 ? 0 : kSceneWindowCount, step);
    show.clock.previousShowTime = int32_t(t) - 1;
}

void replayShowTo(uint32_t t, uint32_t step, bool exact) {
    if (step == 0) step = 1;
    const int32_t window = sceneWindowAt(t);
    uint32_t from = t;  // outside every window: nothing but this frame
    if (exact || window == 0) {
        rewindShow();
        from = 1;
        show.clock.previousShowTime = 0;
    } else {
        primeShowAt(t, step);
        if (window > 0) from = sceneWindow(window).start + 1;
    }
    for (uint32_t s = from; s < t; s += step) renderShowFrameAt(s);
    renderShowFrameAt(t);
}

bool replayDrewRandomNumbers() {
    return host.primingDrewRandom || showRandState() != host.afterLoad.state.generator.state;
}

void restoreLoadedScreenCopies() { restoreScreenCopies(host.afterLoad); }

void repushStartUpTextureAttributes() {
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    restoreTextureSnapshot(host.textureBeforeLoad);
    glPushAttrib(GL_TEXTURE_BIT);
    glActiveTexture(GLenum(active));
}

void stopHeadlessShow() { closeDisplay(); }

void captureShowFrame(ReplayCursor& cursor, uint32_t t, uint32_t then, uint8_t* rgba, bool& drewRandom) {
    const uint32_t step = cursor.step ? cursor.step : 1;
    const int32_t window = sceneWindowAt(t);
    const bool thenGoesOn = then != kNoNextCapture && then > t && (cursor.exact || sceneWindowAt(then) == window);
    const bool goesOn = cursor.next != 0 && t + step > cursor.next && (cursor.exact || window == cursor.window);
    if (!goesOn) {
        cursor.next = 0;
        if (window < 0 && !cursor.exact) {  // outside every window: nothing to go on from
            replayShowTo(t, step, false);
            readFrameRgba(rgba);
            drewRandom = replayDrewRandomNumbers();
            return;
        }
        // Where replayShowTo starts, without drawing yet.
        if (cursor.exact || window == 0) {
            rewindShow();
            show.clock.previousShowTime = 0;
            cursor.next = 1;
        } else {
            primeShowBefore(window, step);
            cursor.next = sceneWindow(window).start + 1;
        }
        cursor.window = window;
    }
    for (; cursor.next < t; cursor.next += step) renderShowFrameAt(cursor.next);
    if (cursor.next == t || !thenGoesOn) {
        renderShowFrameAt(t);
        cursor.next = cursor.next == t && thenGoesOn ? t + step : 0;
        readFrameRgba(rgba);
        drewRandom = replayDrewRandomNumbers();
        return;
    }
    drawFrameAside(t, rgba, drewRandom);
}
