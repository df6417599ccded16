/*
 * Handles the live player's keys, seeks, pause, caption and screenshots. A key code becomes a
 * PlayerKey, and a seek key becomes a target show time clamped to kFirstFrameMs..kShowEndTime.
 * seekLiveShow replays the earlier scenes unseen on the virtual clock, then hands over to the real
 * clock with showStartTick shifted so the show runs on from the target. Pause and resume move
 * showStartTick the same way, so liveShowTime stays continuous. The caption lives in a present
 * overlay that updateCaption redraws each call until its deadline, and screenshots read the drawn
 * frame into a file named from its show time.
 */
#include "shell/player.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "math/showState.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/showClock.h"
#include "render/labelFont.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"

namespace {

// Distances for the arrow keys; with Shift held they use the long distance.
constexpr uint32_t kShortSeekMs = 5000;
constexpr uint32_t kLongSeekMs = 30000;

// The scene `now` belongs to for Page Up and Page Down: its window, the
// first one before the show's first frame, the end title after it.
int32_t sceneForPaging(uint32_t now) {
    const int32_t window = sceneWindowAt(now);
    if (window >= 0) return window;
    // Any time outside every window that lies past window 0's start pages as the last window, not
    // only times after the show's end.
    return now <= sceneWindow(0).start ? 0 : kSceneWindowCount - 1;
}

// One millisecond past the window's start, where the replays' first frame in a window falls.
uint32_t firstFrameOf(int32_t window) { return sceneWindow(window).start + 1; }

// The caption in frame pixels: the label font's cells scaled with the
// render height (2 at 800 x 600, 4 at 1600 x 1200), on a dark box.
constexpr int32_t kCaptionPad = 2;
constexpr int32_t kCaptionWidth = kCaptionChars * kLabelGlyphWidth + 2 * kCaptionPad;
constexpr int32_t kCaptionHeight = kLabelGlyphHeight + 2 * kCaptionPad;
static_assert(kCaptionWidth <= kOverlayMaxWidth && kCaptionHeight <= kOverlayMaxHeight);

void drawCaption(const PlayerState& player) {
    char text[kCaptionChars + 1];
    captionText(liveShowTime(player), player.paused, text);
    // The box is as wide as the actual text, so the fill loop below covers width * kCaptionHeight
    // pixels packed at that width, not the buffer's full kCaptionWidth rows.
    const int32_t width = int32_t(std::strlen(text)) * kLabelGlyphWidth + 2 * kCaptionPad;
    uint8_t pixels[kCaptionWidth * kCaptionHeight * 4];
    for (int32_t i = 0; i < width * kCaptionHeight; ++i) {
        pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 16;
        pixels[i * 4 + 3] = 255;
    }
    drawLabel(pixels, width, kCaptionHeight, kCaptionPad, kCaptionPad + 1, text, 255, 255, 255);
    // Integer division picks the scale: 600 / 300 gives 2, 1200 gives 4, and any height under 600
    // gives 1. The box sits 4 * scale pixels in from the corner.
    const int32_t scale = std::max(1, renderFrameHeight() / 300);
    setPresentOverlay(pixels, width, kCaptionHeight, 4 * scale, 4 * scale, scale);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

PlayerKey playerKeyFor(int32_t keycode, uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (keycode) {
    case SDLK_ESCAPE: return PlayerKey::Quit;
    case SDLK_SPACE: return PlayerKey::Pause;
    case SDLK_RIGHT: return shift ? PlayerKey::LongForward : PlayerKey::Forward;
    case SDLK_LEFT: return shift ? PlayerKey::LongBack : PlayerKey::Back;
    case SDLK_PAGEDOWN: return PlayerKey::NextScene;
    case SDLK_PAGEUP: return PlayerKey::SceneStart;
    case SDLK_HOME: return PlayerKey::Home;
    case SDLK_f:
    case SDLK_F11: return PlayerKey::Fullscreen;
    case SDLK_RETURN:
    // Only Alt+Enter toggles fullscreen; plain Enter does nothing.
    case SDLK_KP_ENTER: return (modifiers & KMOD_ALT) ? PlayerKey::Fullscreen : PlayerKey::None;
    case SDLK_s:
    case SDLK_F12: return PlayerKey::Screenshot;
    default: return PlayerKey::None;
    }
}

bool isSeekKey(PlayerKey key) {
    switch (key) {
    case PlayerKey::Forward:
    case PlayerKey::Back:
    case PlayerKey::LongForward:
    case PlayerKey::LongBack:
    case PlayerKey::NextScene:
    case PlayerKey::SceneStart:
    case PlayerKey::Home: return true;
    default: return false;
    }
}

uint32_t seekTargetFor(PlayerKey key, uint32_t now, bool repeated) {
    // Signed 64-bit so a backward seek may go below zero before the clamp: at now 3000, Back gives
    // -2000, clamped to kFirstFrameMs.
    int64_t to = now;
    const int32_t scene = sceneForPaging(now);
    switch (key) {
    case PlayerKey::Forward: to += kShortSeekMs; break;
    case PlayerKey::Back: to -= kShortSeekMs; break;
    case PlayerKey::LongForward: to += kLongSeekMs; break;
    case PlayerKey::LongBack: to -= kLongSeekMs; break;
    case PlayerKey::NextScene:
        // Before the first frame the "next" scene is the first one.
        if (now < kFirstFrameMs) to = firstFrameOf(0);
        else to = scene + 1 < kSceneWindowCount ? firstFrameOf(scene + 1) : kShowEndTime;
        break;
    // A repeated press inside a window steps to the previous window's start. Window 0 has no
    // earlier scene, so it stays put.
    case PlayerKey::SceneStart: to = firstFrameOf(repeated && scene > 0 ? scene - 1 : scene); break;
    case PlayerKey::Home: to = kFirstFrameMs; break;
    default: return now;
    }
    return uint32_t(std::clamp<int64_t>(to, kFirstFrameMs, kShowEndTime));
}

void captionText(uint32_t showMs, bool paused, char (&out)[kCaptionChars + 1]) {
    const int32_t window = sceneWindowAt(showMs);
    // Tenths are truncated: 12345 ms reads "12.3 S" followed by the scene name. snprintf cuts the
    // text at kCaptionChars.
    const char* scene = window >= 0 ? sceneWindow(window).name : (showMs <= sceneWindow(0).start ? "start" : "end");
    std::snprintf(out, sizeof out, "%u.%u S  %s%s", showMs / 1000, showMs % 1000 / 100, scene,
                  paused ? "  PAUSED" : "");
}

std::string screenshotName(uint32_t showMs, int32_t taken) {
    char name[64];
    // The first shot of a time has no suffix: 12345 ms gives "dravonteks-012.345s.png", and the
    // second "-2" before the extension.
    if (taken <= 1) std::snprintf(name, sizeof name, "dravonteks-%03u.%03us.png", showMs / 1000, showMs % 1000);
    else std::snprintf(name, sizeof name, "dravonteks-%03u.%03us-%d.png", showMs / 1000, showMs % 1000, taken);
    return name;
}

uint32_t liveShowTime(const PlayerState& player) {
    // While paused, this holds the paused frame's time rather than the clock's.
    return player.paused ? player.pausedAt : tickCount() - showStartTick;
}

void seekLiveShow(uint32_t t) {
    // The earlier scenes are drawn on a virtual clock, unseen; the frame at t
    // on it too, so it is exactly the frame at t; then the real clock runs
    // on from t.
    useVirtualClock(0);
    showStartTick = 0;
    // Presentation is held only while priming draws the earlier scenes, so none of those frames
    // reach the screen. The frame at t is drawn after the hold is lifted.
    holdPresentation(true);
    primeShowAt(t, kDefaultReplayStepMs);
    holdPresentation(false);
    renderShowFrameAt(t);
    useRealClock();
    // Sets the start tick so that liveShowTime now equals t and counts on from it.
    showStartTick = tickCount() - t;
}

void pauseLiveShow(PlayerState& player) {
    if (player.paused) return;
    // The time of the frame on screen: the picture and the held clock agree,
    // and playing goes on from what was seen.
    player.pausedAt = show.clock.showTime;
    player.paused = true;
    pauseMusic();
}

void resumeLiveShow(PlayerState& player) {
    if (!player.paused) return;
    player.paused = false;
    // The pause's length is dropped: the clock resumes from pausedAt, not from where the real
    // ticks have moved.
    showStartTick = tickCount() - player.pausedAt;
    resumeMusic();
}

void showCaption(PlayerState& player) {
    player.captionShown = true;
    player.captionUntilTick = tickCount() + kCaptionMs;
    drawCaption(player);
}

bool updateCaption(PlayerState& player) {
    if (!player.captionShown) return false;
    // The unsigned difference is read as signed, so the deadline test still holds across a tick
    // wrap, as long as the gap stays under 2^31 ms.
    if (int32_t(player.captionUntilTick - tickCount()) <= 0) {
        player.captionShown = false;
        clearPresentOverlay();
        return true;
    }
    // The time in it runs with the show; held, nothing changes.
    if (!player.paused) drawCaption(player);
    return false;
}

bool takeScreenshot(PlayerState& player, PictureWriter writePicture, std::vector<uint8_t>& pixels) {
    const uint32_t at = show.clock.showTime;  // the frame on screen, not the clock now
    if (!writePicture) {
        std::fprintf(stderr, "dravonteks: screenshots are not available here\n");
        return false;
    }
    const int32_t width = drawnFrameWidth(), height = drawnFrameHeight();
    pixels.resize(size_t(width) * size_t(height) * 4);
    readFrameRgba(pixels.data());
    std::string name = screenshotName(at, 1);
    // Suffixes count from 2 while the name is taken, stopping at 9999.
    for (int32_t taken = 2; fileExists(name) && taken < 10000; ++taken) name = screenshotName(at, taken);
    std::string error;
    if (!writePicture(name, pixels.data(), width, height, error)) {
        std::fprintf(stderr, "dravonteks: no screenshot: %s\n", error.c_str());
        return false;
    }
    char folder[4096];
    // If the working folder cannot be read, the report and lastScreenshot carry the bare file
    // name.
    const std::string where = getcwd(folder, sizeof folder) ? std::string(folder) + "/" + name : name;
    std::printf("dravonteks: screenshot of show time %u.%03u s (%dx%d) written to %s\n", at / 1000, at % 1000,
                width, height, where.c_str());
    std::fflush(stdout);
    player.lastScreenshot = where;
    return true;
}
