#include "shell/adaptiveSize.h"

#include <algorithm>

namespace {

// Step down when the recent median runs over this share of the budget
// (a frame just under the refresh still leaves room for the swap).
constexpr float kDownShare = 0.95f;
// Step up when the slowest recent frame, at the bigger size's pixel count,
// would take at most this share of the budget.
constexpr float kUpShare = 0.8f;
// Stepping down goes straight to the biggest size at which the recent
// median, scaled to its pixel count, takes at most this share: one change
// instead of several half a second apart while a heavy scene starts.
constexpr float kDownTargetShare = 0.85f;
// Frames over the budget among the last twenty that step down one size
// even when the median has room: a scene whose frames are mostly quick but
// often spike misses a refresh that often, and one size down takes most
// spikes under it. It acts on a frame back within the budget, so a load
// that has just risen and stays is left to the median, which knows how far
// down to go.
constexpr int32_t kSpikeFrames = 3;
// A load that rises sharply and stays (a scene cut into a heavy scene, an
// explosion filling the frame) steps down as soon as this many frames in a
// row ran over this share of the budget, without waiting for the median:
// a burst of heavy frames lasts a few tenths of a second, and the median
// would take most of it to turn. Two slow frames still move nothing.
constexpr int32_t kBurstFrames = 3;
constexpr float kBurstShare = 1.25f;

// The share of the pixels of `from` that `to` has.
double pixelShare(const AdaptiveSize& a, int32_t from, int32_t to) {
    const double f = adaptiveWidthAt(a.fullWidth, from), t = adaptiveWidthAt(a.fullWidth, to);
    return (t * t) / (f * f);
}

// The newest `count` frame times in ascending order, into `out`.
int32_t newestSorted(const AdaptiveSize& a, int32_t count, float* out) {
    count = std::min(count, a.recentCount);
    for (int32_t i = 0; i < count; ++i)
        out[i] = a.recentMs[(a.nextSlot - 1 - i + kAdaptiveHistory) % kAdaptiveHistory];
    std::sort(out, out + count);
    return count;
}

// The biggest size below the current one at which a frame that takes `ms`
// now, scaled to its pixels, would take at most kDownTargetShare of the
// budget; the smallest if none would.
int32_t levelThatFits(const AdaptiveSize& a, float ms, float budgetMs) {
    int32_t level = a.level + 1;
    while (level + 1 < kAdaptiveLevels && ms * pixelShare(a, a.level, level) > budgetMs * kDownTargetShare)
        ++level;
    return level;
}

void changeLevel(AdaptiveSize& a, int32_t level, uint32_t nowMs) {
    a.level = level;
    a.recentCount = 0;
    a.lastChangeMs = nowMs;
    ++a.changes;
}

}  // namespace

int32_t adaptiveWidthAt(int32_t fullWidth, int32_t level) {
    level = std::clamp(level, 0, kAdaptiveLevels - 1);
    const int32_t width = fullWidth * (10 - level) / 10;
    return level == 0 ? fullWidth : width - width % 4;
}

bool adaptFrameSize(AdaptiveSize& a, float frameMs, uint32_t nowMs, float budgetMs) {
    a.recentMs[a.nextSlot] = frameMs;
    a.nextSlot = (a.nextSlot + 1) % kAdaptiveHistory;
    a.recentCount = std::min(a.recentCount + 1, kAdaptiveHistory);
    if (a.changes > 0 && nowMs - a.lastChangeMs < kAdaptiveHoldMs) return false;
    float sorted[kAdaptiveHistory];
    // A burst first: across a cut the median still holds the last scene's
    // quick frames and would step too little.
    if (a.level + 1 < kAdaptiveLevels && a.recentCount >= kBurstFrames) {
        const int32_t n = newestSorted(a, kBurstFrames, sorted);
        if (n == kBurstFrames && sorted[0] > budgetMs * kBurstShare) {
            changeLevel(a, levelThatFits(a, sorted[0], budgetMs), nowMs);
            return true;
        }
    }
    if (a.level + 1 < kAdaptiveLevels && a.recentCount >= kAdaptiveDownFrames) {
        const int32_t n = newestSorted(a, kAdaptiveDownFrames, sorted);
        const float median = (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        if (median > budgetMs * kDownShare) {
            changeLevel(a, levelThatFits(a, median, budgetMs), nowMs);
            return true;
        }
    }
    if (a.level + 1 < kAdaptiveLevels && a.recentCount >= kAdaptiveHistory && frameMs <= budgetMs &&
        std::count_if(a.recentMs, a.recentMs + kAdaptiveHistory, [&](float ms) { return ms > budgetMs; }) >=
            kSpikeFrames) {
        changeLevel(a, a.level + 1, nowMs);
        return true;
    }
    if (a.level > 0 && a.recentCount >= kAdaptiveHistory) {
        const int32_t n = newestSorted(a, kAdaptiveHistory, sorted);
        const double predicted = sorted[n - 1] * pixelShare(a, a.level, a.level - 1);
        if (predicted <= budgetMs * kUpShare) {
            changeLevel(a, a.level - 1, nowMs);
            return true;
        }
    }
    return false;
}
