// leadIn: the frames before an export's first, played cheaply and exactly.
//
// An export of a span must show what a whole-show export shows between its
// ends, so every frame before the span has to be played. What a frame
// hands on is the show state and OpenGL's state, which are the same at any
// size, plus three pictures drawn at the frame's size: the two screen
// copies and the frame itself. So the lead-in plays frames 0 .. first-1 at
// 800 x 600, noting for each of the three pictures which frames made it
// (the last frame that filled it, and the frames that made what that frame
// sampled first: show.screenCopies says), as a few runs of frames with the
// snapshot taken before each run. Then, at the export's size, it draws only
// those runs again, oldest first, each from its snapshot, and puts back the
// state the small replay reached. Frames played one after another from a
// snapshot are the whole export's frames, so the span's frames are too.
//
//   LeadInReport report;
//   if (!playLeadIn(first, [&](uint64_t k) { return frameShowTime(rate, k); },
//                   width, height, interrupted, progress, report, error)) ...
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

struct LeadInReport {
    uint64_t composedFrames = 0;  // frames played at 800 x 600 (or the export's smaller size)
    uint64_t redrawnFrames = 0;   // of those, drawn again at the export's size
    uint64_t wholeFrames = 0;     // frames played at the export's size instead
    std::string fallback;         // why the lead-in was played whole ("" when it was not)
    double seconds = 0.0;
};

// Show time of frame k of the export's clock.
using FrameTimeOf = std::function<uint32_t(uint64_t)>;
// Called now and then with frames played and frames to play.
using LeadInProgress = std::function<void(uint64_t, uint64_t)>;

// An export no larger than 800 x 600 plays its lead-in at its own size.
//
// After a rewind at the export's render size (width x height), leaves the
// show (state, OpenGL state, screen copies, frame) as drawing frames
// 0 .. first-1 at that size leaves it, and the render size at width x
// height. Should the show state after the runs differ from the small
// replay's (a state that depends on the size), it plays every frame at the
// export's size instead and says why in report.fallback. False when `stop` was raised or a size could not
// be set (error says which).
bool playLeadIn(uint64_t first, const FrameTimeOf& frameTime, int32_t width, int32_t height,
                const volatile sig_atomic_t& stop, const LeadInProgress& progress, LeadInReport& report,
                std::string& error);
