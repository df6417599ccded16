// adaptiveSize: the live show's render size chosen frame by frame from how
// long recent frames took, as games do on slow machines.
//
// A software rasterizer spends nearly all of a frame filling pixels, so a
// frame's time follows its pixel count. When frames run over the refresh
// budget the show draws the next ones into a smaller part of its frame (90,
// 80, 70, then 60 % of the full width: 720 x 540 … 480 x 360 at 800 x 600)
// and the presentation scales that part into the window; when they have
// room again it steps back up. Stepping down takes the median of the last
// eight frames over the budget (one slow frame moves nothing) and goes
// straight to the size whose pixels that median would fit, or, when three
// of the last twenty missed the budget though the median has room, one
// size down; three frames in a row well over the budget (a sudden heavy
// load) step down at once, to the size their quickest would fit; stepping up
// takes the slowest of the last twenty, scaled to the bigger size's pixels,
// well under it; and between two changes at least half a second passes, so
// the picture never pumps. Captures, exports, the gallery and the bench
// always draw the full size.
//
//   AdaptiveSize adaptive;
//   adaptive.fullWidth = 800;
//   if (adaptFrameSize(adaptive, workMs, nowMs, 1000.0f / 60)) ... use adaptiveWidth(adaptive)
#pragma once

#include <cstdint>

constexpr int32_t kAdaptiveLevels = 5;       // the full size and four below it
constexpr int32_t kAdaptiveHistory = 20;     // frames remembered
constexpr int32_t kAdaptiveDownFrames = 8;   // frames whose median steps down
constexpr uint32_t kAdaptiveHoldMs = 500;    // at least this long between changes

// The controller's state: which size, the last frames' times, and when the
// size last changed (on the caller's clock, milliseconds).
struct AdaptiveSize {
    int32_t fullWidth = 800;
    int32_t level = 0;  // 0: the full size; kAdaptiveLevels - 1: the smallest
    float recentMs[kAdaptiveHistory] = {};
    int32_t recentCount = 0;  // frames noted since the last change, up to kAdaptiveHistory
    int32_t nextSlot = 0;
    uint32_t lastChangeMs = 0;
    int32_t changes = 0;
};

// The width at `level` for a full width: 100, 90, 80, 70 or 60 % of it,
// rounded down to a multiple of 4 (its 4:3 height is width * 3 / 4).
int32_t adaptiveWidthAt(int32_t fullWidth, int32_t level);
inline int32_t adaptiveWidth(const AdaptiveSize& a) { return adaptiveWidthAt(a.fullWidth, a.level); }
inline int32_t adaptiveHeight(const AdaptiveSize& a) { return adaptiveWidth(a) * 3 / 4; }

// Notes a frame that took `frameMs` to draw, finished at `nowMs`, against a
// budget of `budgetMs` (one refresh) and returns whether the size changed.
bool adaptFrameSize(AdaptiveSize& a, float frameMs, uint32_t nowMs, float budgetMs);
