// leadIn: the frames before an export's first (see leadIn.h).
#include "shell/leadIn.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "math/showState.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/showLoop.h"
#include "shell/snapshot.h"

namespace {

// The pictures a frame hands on: the screen copies, then the frame.
constexpr int32_t kPictureCount = kScreenCopyCount + 1;
constexpr int32_t kFramePicture = kScreenCopyCount;
// How many separate runs of frames one picture may take to make again.
// Runs further apart are joined (the frames between drawn too), which is
// always exact: frames played one after another from a snapshot are the
// whole export's frames.
constexpr int32_t kRunCapacity = 4;
// Every picture's runs, plus the frame being drawn.
constexpr int32_t kSlotCount = kPictureCount * kRunCapacity + 1;

// The state a frame started from, to draw it (and those after it) again.
struct FrameBefore {
    ShowState state;
    GlSnapshot gl;
};

// Frames from..to, drawn again from the snapshot in `slot` (taken before `from`).
struct Run {
    uint64_t from = 0, to = 0;
    int32_t slot = -1;
};

// The frames whose drawing made a picture as it is now.
struct Chain {
    int32_t count = 0;
    Run runs[kRunCapacity];
};

// Sorts and joins `runs` (count of them) in place until touching runs are
// one and at most `capacity` remain (the nearest runs joined first);
// returns how many remain.
int32_t joinRuns(Run* runs, int32_t count, int32_t capacity) {
    std::sort(runs, runs + count, [](const Run& a, const Run& b) { return a.from < b.from; });
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (n > 0 && runs[i].from <= runs[n - 1].to + 1) runs[n - 1].to = std::max(runs[n - 1].to, runs[i].to);
        else runs[n++] = runs[i];
    }
    while (n > capacity) {
        int32_t nearest = 0;
        for (int32_t i = 1; i + 1 < n; ++i)
            if (runs[i + 1].from - runs[i].to < runs[nearest + 1].from - runs[nearest].to) nearest = i;
        runs[nearest].to = runs[nearest + 1].to;
        std::copy(runs + nearest + 2, runs + n, runs + nearest + 1);
        --n;
    }
    return n;
}

// What the small replay keeps: the snapshots and which frames make each picture.
struct Tracker {
    std::unique_ptr<FrameBefore[]> slots{new FrameBefore[kSlotCount]};
    Chain madeBy[kPictureCount];

    bool used(int32_t slot) const {
        return std::any_of(madeBy, madeBy + kPictureCount, [slot](const Chain& c) {
            return std::any_of(c.runs, c.runs + c.count, [slot](const Run& r) { return r.slot == slot; });
        });
    }
    // A slot no run holds (there is always one: each run holds one, and one is spare).
    int32_t freeSlot() const {
        for (int32_t s = 0; s < kSlotCount; ++s)
            if (!used(s)) return s;
        return -1;
    }
};

// Draws frame k and notes which pictures it made, and from which frames'
// pictures (those it sampled before filling them, and the frame it did
// not clear).
void playTracked(Tracker& tracker, uint64_t k, uint32_t t) {
    const int32_t slot = tracker.freeSlot();
    FrameBefore& before = tracker.slots[slot];
    before.state = show;
    takeGlSnapshot(before.gl);
    show.screenCopies = {};
    renderShowFrameAt(t);
    const ScreenCopyUse use = show.screenCopies;
    Run runs[1 + kPictureCount * kRunCapacity];
    int32_t count = 0;
    runs[count++] = {k, k, slot};
    auto take = [&](const Chain& c) {
        for (int32_t i = 0; i < c.count; ++i) runs[count++] = c.runs[i];
    };
    for (int32_t i = 0; i < kScreenCopyCount; ++i)
        if (use.readFirst[i]) take(tracker.madeBy[i]);
    if (!use.frameCleared) take(tracker.madeBy[kFramePicture]);
    Chain made;
    made.count = joinRuns(runs, count, kRunCapacity);
    std::copy(runs, runs + made.count, made.runs);
    for (int32_t i = 0; i < kScreenCopyCount; ++i)
        if (use.written[i]) tracker.madeBy[i] = made;
    tracker.madeBy[kFramePicture] = made;  // every frame leaves its picture
}

// Plays frames from..first-1 at the current size, untracked.
bool playPlain(uint64_t from, uint64_t first, const FrameTimeOf& frameTime, const volatile sig_atomic_t& stop,
               const LeadInProgress& progress) {
    for (uint64_t k = from; k < first; ++k) {
        if (stop) return false;
        renderShowFrameAt(frameTime(k));
        if (k % 30 == 0) progress(k, first);
    }
    return true;
}

// Draws the frames that made the pictures again at the current size:
// every picture's runs joined, oldest first, each run played from the
// snapshot before it, with the screen copies as loading left them to
// begin. Returns how many frames it drew; stops early once `stop` is set.
uint64_t redrawRuns(Tracker& tracker, const FrameTimeOf& frameTime, const volatile sig_atomic_t& stop) {
    Run runs[kPictureCount * kRunCapacity];
    int32_t count = 0;
    for (const Chain& c : tracker.madeBy)
        for (int32_t i = 0; i < c.count; ++i) runs[count++] = c.runs[i];
    count = joinRuns(runs, count, kPictureCount * kRunCapacity);
    restoreLoadedScreenCopies();
    // The end title pops start-up's texture attributes once; a frame from
    // before that pop, drawn after the small replay made it, needs them back.
    bool stackHoldsPush = show.scenes.endTitle.textureAttribPushed;
    uint64_t drawn = 0;
    for (int32_t i = 0; i < count; ++i) {
        const FrameBefore& before = tracker.slots[runs[i].slot];
        if (before.state.scenes.endTitle.textureAttribPushed && !stackHoldsPush) repushStartUpTextureAttributes();
        show = before.state;
        restoreGlSnapshot(before.gl);
        for (uint64_t k = runs[i].from; k <= runs[i].to; ++k, ++drawn) {
            if (stop) return drawn;
            show.screenCopies = {};
            renderShowFrameAt(frameTime(k));
        }
        stackHoldsPush = show.scenes.endTitle.textureAttribPushed;
    }
    return drawn;
}

// The lead-in at the export's size, every frame.
bool playWhole(uint64_t first, const FrameTimeOf& frameTime, int32_t width, int32_t height,
               const volatile sig_atomic_t& stop, const LeadInProgress& progress, LeadInReport& report,
               std::string& error) {
    if ((windowWidth != width || windowHeight != height) && !setRenderSize(width, height, error)) return false;
    rewindShow();
    report.wholeFrames = first;
    return playPlain(0, first, frameTime, stop, progress);
}

}  // namespace

bool playLeadIn(uint64_t first, const FrameTimeOf& frameTime, int32_t width, int32_t height,
                const volatile sig_atomic_t& stop, const LeadInProgress& progress, LeadInReport& report,
                std::string& error) {
    report = LeadInReport{};
    const auto started = std::chrono::steady_clock::now();
    auto finish = [&](bool ok) {
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return ok;
    };
    if (first == 0) return finish(true);
    // An export no larger than 800 x 600 is its own cheapest lead-in.
    if (int64_t(width) * height <= int64_t(kFrameWidth) * kFrameHeight) {
        report.composedFrames = first;
        return finish(playPlain(0, first, frameTime, stop, progress));
    }
    if (!setRenderSize(kFrameWidth, kFrameHeight, error)) return finish(false);
    Tracker tracker;
    for (uint64_t k = 0; k < first; ++k) {
        if (stop) return finish(false);
        playTracked(tracker, k, frameTime(k));
        ++report.composedFrames;
        if (k % 30 == 0) progress(k, first);
    }
    std::unique_ptr<FrameBefore> end(new FrameBefore);
    end->state = show;
    takeGlSnapshot(end->gl);
    if (!setRenderSize(width, height, error)) return finish(false);
    report.redrawnFrames = redrawRuns(tracker, frameTime, stop);
    if (stop) return finish(false);
    // The last frame drawn again is the last of the lead-in: its state must
    // be the small replay's, or some state depends on the size.
    if (!(show == end->state)) {
        report.fallback = "the show state after frame " + std::to_string(first - 1) +
                          " differs between 800x600 and the export's size";
        return finish(playWhole(first, frameTime, width, height, stop, progress, report, error));
    }
    // OpenGL's state as the small replay left it, but for the measures
    // scaled with the frame, which the frames drawn again set.
    GLfloat lineWidth = 1.0f, pointSize = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    restoreGlSnapshot(end->gl);
    glLineWidth(lineWidth);
    glPointSize(pointSize);
    return finish(!stop);
}
