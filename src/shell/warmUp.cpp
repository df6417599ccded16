#include "shell/warmUp.h"

#include "assets/ids.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/quitPoll.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/snapshot.h"
#include "shell/timeline.h"
#include "math/showState.h"

namespace {

// Every scene's first frame, then one frame every so often through its
// window, so that effects which start later (blasts, sprites, a second
// pass) are met once too.
constexpr uint32_t kWarmUpStepMs = 250;
constexpr int32_t kEndTitleWindow = kSceneWindowCount - 1;

// Draws the frames of `times` inside windows fromWindow..toWindow with
// every pixel but one scissored away: the driver builds its code when the
// state is set and a draw is issued, whatever the number of pixels, so the
// warm-up costs the geometry and not the fill.
void drawFramesIn(const std::vector<uint32_t>& times, int32_t fromWindow, int32_t toWindow) {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    for (uint32_t t : times) {
        if (quitRequestedWhileBusy()) break;  // the user left on the loading screen
        const int32_t w = sceneWindowAt(t);
        if (w < fromWindow || w > toWindow) continue;
        setVirtualTicks(showStartTick + t);
        runShowFrame();
    }
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

}  // namespace

std::vector<uint32_t> warmUpTimes() {
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = sceneWindow(i);
        for (uint32_t t = w.start + 1; t <= w.last; t += kWarmUpStepMs) times.push_back(t);
    }
    return times;
}

int32_t warmUpShow() {
    const std::vector<uint32_t> times = warmUpTimes();
    // The screen copy holds the loading picture until the first inset, the
    // blank frame stays blank until the first silhouette pass: both go back
    // with the rest of the snapshot.
    ShowSnapshot before;
    takeSnapshot(before);
    const bool virtualBefore = virtualClockInUse();
    const uint32_t startTickBefore = showStartTick;
    useVirtualClock(0);
    showStartTick = 0;
    holdPresentation(true);

    // Every attribute and client attribute as loading left them, over all
    // scenes but the end title, whose entry pops the texture attributes
    // pushed at start-up (the replay's rewind pushes them again).
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    rewindShow();
    drawFramesIn(times, 0, kEndTitleWindow - 1);
    glPopClientAttrib();
    glPopAttrib();
    rewindShow();
    show.clock.previousShowTime = int32_t(sceneWindow(kEndTitleWindow).start);
    drawFramesIn(times, kEndTitleWindow, kEndTitleWindow);

    holdPresentation(false);
    rewindShow();
    restoreSnapshot(before);
    showStartTick = startTickBefore;
    if (!virtualBefore) useRealClock();
    return int32_t(times.size());
}
