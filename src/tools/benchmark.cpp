/*
 * Measures how fast the show renders, scene by scene, and turns the measurements into a text
 * table, a JSON report and an SVG chart. runBenchmark checks the output paths, starts the headless
 * show and warms it up, optionally plays the schedule at kFrameWidth x kFrameHeight first, then
 * times the schedule at the requested size between two batches of reference frames, and with
 * adaptive sizing plays it twice more. timeSchedule expands a StepSchedule through scheduleRuns
 * into show times and files each frame's time under the scene window it falls in. Every
 * SceneTiming vector a BenchReport gets from runBenchmark starts from emptySceneTimings, so index
 * i in scenes, composedScenes, adaptiveScenes and smallestScenes means sceneWindow(i), which the
 * JSON, table and plot code rely on when pairing them. liveStatsTable reuses the same rows for the
 * live show's frame log.
 */
#include "tools/benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "shell/adaptiveSize.h"
#include "shell/headlessShow.h"
#include "shell/showLoop.h"
#include "shell/timeline.h"
#include "platform/outputFile.h"
#include "shell/warmUp.h"
#include "tools/wholeNumber.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed steady-clock time in fractional milliseconds, so frames well under a millisecond keep
// their precision.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A clear and one full-screen quad with a 512 x 512 texture: the cheapest
// frame that still touches every pixel, as a yardstick for this machine.
// Appends the time of each of its runs to `ms`.
void timeReferenceFrames(std::vector<double>& ms) {
    constexpr int32_t kRuns = 200;
    // Saves every attribute and both matrices, so the identity transforms and the disabled depth
    // test and blending set here do not leak into the show; the pops at the end undo them in
    // reverse order.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex::kLoadingPicture);
    for (int32_t i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawTexturedRectangle(-1, -1, 1, 1);
        // glFinish blocks until the GPU has finished the draw, so each time covers the work itself
        // and not just handing the commands over.
        glFinish();
        ms.push_back(millisecondsSince(start));
    }
    // Model-view is the current matrix here, so this pops it first, then switches to projection to
    // pop that one, then returns to model-view.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// ru_maxrss is the highest resident size the process has reached so far, so a call after all
// passes gives the peak of the whole bench.
double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Quote marks and backslashes get a backslash, control characters below 0x20 are dropped rather
// than escaped, and every other byte, UTF-8 included, passes through unchanged.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// The bench's own generator for random schedules (xorshift32).
uint32_t nextInterval(uint32_t& state) {
    // A xorshift step keeps a nonzero state nonzero, which is why scheduleRuns never lets the
    // state start at zero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the state to 1 to 250 ms, so no interval is zero and the loop in scheduleRuns always
    // moves forward.
    return 1 + state % 250;
}

constexpr uint32_t kStallMs = 10000;
constexpr uint32_t kStallStepMs = 16;

// A JSON number with `places` decimals (0 for what is not finite); the
// per-frame list keeps two, a hundredth of a millisecond.
std::string number(double v, int32_t places = 4) {
    char text[64];
    // JSON has no NaN or infinity, so any non-finite value is written as 0.
    std::snprintf(text, sizeof text, "%.*f", places, std::isfinite(v) ? v : 0.0);
    return text;
}

// The show time of a scene's slowest frame (0 without frames).
uint32_t worstFrameAt(const SceneTiming& s) {
    // Mismatched vectors give 0 rather than an index past the end of frameAt.
    if (s.frameMs.empty() || s.frameAt.size() != s.frameMs.size()) return 0;
    // max_element returns the first of equal maxima, so a tie reports the earliest drawn of those
    // frames.
    const auto worst = std::max_element(s.frameMs.begin(), s.frameMs.end());
    return s.frameAt[size_t(worst - s.frameMs.begin())];
}

}  // namespace

bool parseStepSchedule(const std::string& text, StepSchedule& schedule) {
    // Resets first, so a kind, step or seed from an earlier call never carries into this one.
    schedule = StepSchedule{};
    if (text == "stalls") {
        schedule.kind = StepKind::Stalls;
        return true;
    }
    // rfind at position 0 can only match at the start, so this is a prefix test; the seed is the
    // text after the 7 characters of "random:" and may be any 32-bit value, 0 included.
    if (text.rfind("random:", 0) == 0) {
        schedule.kind = StepKind::Random;
        return parseWhole(text.substr(7), 0, 4294967295u, schedule.seed);
    }
    // A step of 0 would never advance the loop in scheduleRuns, so the accepted range starts at 1.
    return parseWhole(text, 1, 10000, schedule.stepMs);
}

std::vector<ScheduleRun> scheduleRuns(const StepSchedule& schedule) {
    // Every schedule plays show times up to and including the last time of the final scene window.
    const uint32_t showLast = sceneWindow(kSceneWindowCount - 1).last;
    std::vector<ScheduleRun> runs;
    if (schedule.kind == StepKind::Fixed) {
        // Fixed: a single run primed from window 0 with the step itself, frames at 0, step, 2 x
        // step and so on; a 16 ms step gives 0, 16, 32, ...
        runs.push_back({0, schedule.stepMs, {}});
        for (uint32_t t = 0; t <= showLast; t += schedule.stepMs) runs.back().times.push_back(t);
    } else if (schedule.kind == StepKind::Random) {
        // Random: one run primed at 16 ms from window 0, then frames separated by the generator's
        // intervals.
        runs.push_back({0, kStallStepMs, {}});
        // The seed is scrambled by a multiply and add that wrap modulo 2^32; a zero state would
        // make xorshift return zero forever, so it is replaced by 1.
        uint32_t state = schedule.seed * 2654435761u + 0x9e3779b9u;
        if (state == 0) state = 1;
        for (uint32_t t = 0; t <= showLast; t += nextInterval(state)) runs.back().times.push_back(t);
    } else {
        // Stalls: one run per window, each primed from that window and starting 1 ms after its
        // start.
        for (int32_t i = 0; i < kSceneWindowCount; ++i) {
            const SceneWindow& w = sceneWindow(i);
            ScheduleRun run{i, kStallStepMs, {}};
            const uint32_t middle = w.start + (w.last - w.start) / 2;
            uint32_t t = w.start + 1;
            for (; t < middle; t += kStallStepMs) run.times.push_back(t);
            run.times.push_back(t);
            // Continuing that example, the stall jumps to 13001; frames then go on every 16 ms to
            // the last time of whatever window 13001 lands in, or, past every window, only the
            // single frame at 13001.
            t += kStallMs;
            const int32_t landing = sceneWindowAt(t);
            const uint32_t until = landing < 0 ? t : sceneWindow(landing).last;
            for (; t <= until; t += kStallStepMs) run.times.push_back(t);
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

std::string scheduleName(const StepSchedule& schedule) {
    switch (schedule.kind) {
    case StepKind::Fixed: return std::to_string(schedule.stepMs) + " ms";
    case StepKind::Random: return "random:" + std::to_string(schedule.seed);
    case StepKind::Stalls: return "stalls";
    }
    // Reached only for a kind value outside the three enumerators.
    return "?";
}

// Sorts a copy, so the caller's vector keeps its drawing order, which the frameAt pairing depends
// on; an even count averages the middle two, {2, 4, 6, 8} giving 5.
FrameStats frameStats(const std::vector<double>& sample) {
    FrameStats s;
    if (sample.empty()) return s;
    std::vector<double> ms = sample;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.median = (n % 2) ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    // Nearest-rank 95th percentile.
    const size_t rank = size_t(std::ceil(0.95 * double(n)));
    // n = 10 gives rank ceil(9.5) = 10 and ms[9], the worst frame; n = 3 gives ceil(2.85) = 3 and
    // ms[2]; n = 1 gives ms[0].
    s.p95 = ms[rank == 0 ? 0 : rank - 1];
    s.max = ms.back();
    return s;
}

// Strictly greater, so a frame exactly at the limit counts as on time.
size_t framesOver(const std::vector<double>& ms, double limitMs) {
    return size_t(std::count_if(ms.begin(), ms.end(), [limitMs](double v) { return v > limitMs; }));
}

namespace {

// A scene's frames as a JSON array of [show time, ms] pairs, or with
// `withWidth` [show time, ms, drawn width] triples.
std::string frameTimesJson(const SceneTiming& s, bool withWidth) {
    std::string j = "[";
    // Stops at the shorter of the two vectors; a frame with no recorded width is written with
    // width 0.
    for (size_t k = 0; k < s.frameMs.size() && k < s.frameAt.size(); ++k) {
        j += (k ? ", [" : "[") + std::to_string(s.frameAt[k]) + ", " + number(s.frameMs[k], 2);
        if (withWidth) j += ", " + std::to_string(k < s.drawnWidth.size() ? s.drawnWidth[k] : 0);
        j += "]";
    }
    return j + "]";
}

}  // namespace

// Builds the JSON by hand with a fixed key order and two-space indent, one object per scene in
// window order.
std::string benchJson(const BenchReport& report) {
    std::string j = "{\n";
    j += "  \"renderer\": " + jsonString(report.renderer) + ",\n";
    j += "  \"width\": " + std::to_string(report.width) + ",\n";
    j += "  \"height\": " + std::to_string(report.height) + ",\n";
    j += "  \"threads\": " + std::to_string(report.threads) + ",\n";
    j += "  \"step_ms\": " + std::to_string(report.stepMs) + ",\n";
    j += "  \"schedule\": " + jsonString(report.schedule) + ",\n";
    j += "  \"load_ms\": " + number(report.loadMs) + ",\n";
    j += "  \"warm_up_ms\": " + number(report.warmUpMs) + ",\n";
    j += "  \"warm_up_frames\": " + std::to_string(report.warmUpFrames) + ",\n";
    j += "  \"peak_rss_mb\": " + number(report.peakRssMb) + ",\n";
    j += "  \"reference_ms\": " + number(report.referenceMs) + ",\n";
    j += "  \"refresh_ms\": " + number(report.refreshMs) + ",\n";
    j += "  \"scenes\": [";
    for (size_t i = 0; i < report.scenes.size(); ++i) {
        const SceneTiming& s = report.scenes[i];
        const FrameStats st = frameStats(s.frameMs);
        // A comma before every scene but the first keeps the array valid.
        j += i ? ",\n    {" : "\n    {";
        // median_fps is 1000 / median, so 8 ms gives 125; it and ratio_to_reference are 0 when
        // there is no median or no reference frame.
        j += "\"name\": " + jsonString(s.name) + ", \"start_ms\": " + std::to_string(s.startMs) +
             ", \"frames\": " + std::to_string(s.frameMs.size()) + ", \"median_ms\": " + number(st.median) +
             ", \"p95_ms\": " + number(st.p95) + ", \"max_ms\": " + number(st.max) +
             ", \"median_fps\": " + number(st.median > 0 ? 1000.0 / st.median : 0.0) +
             ", \"frames_over_refresh\": " + std::to_string(framesOver(s.frameMs, report.refreshMs)) +
             ", \"ratio_to_reference\": " + number(report.referenceMs > 0 ? st.median / report.referenceMs : 0.0);
        // The extra runs share the scene's index because each was built from emptySceneTimings;
        // their fields appear only when those runs were played.
        if (i < report.composedScenes.size())
            j += ", \"median_ms_800x600\": " + number(frameStats(report.composedScenes[i].frameMs).median);
        if (i < report.adaptiveScenes.size())
            j += ", \"frames_over_refresh_adaptive\": " +
                 std::to_string(framesOver(report.adaptiveScenes[i].frameMs, report.refreshMs));
        if (i < report.smallestScenes.size())
            j += ", \"frames_over_refresh_smallest\": " +
                 std::to_string(framesOver(report.smallestScenes[i].frameMs, report.refreshMs));
        j += ", \"worst_at_ms\": " + std::to_string(worstFrameAt(s)) + ",\n     \"frame_times\": " + frameTimesJson(s, false);
        // With --adaptive: each frame's show time, time and the width it was drawn at.
        if (i < report.adaptiveScenes.size())
            j += ",\n     \"adaptive_frame_times\": " + frameTimesJson(report.adaptiveScenes[i], true);
        j += "}";
    }
    j += "\n  ]\n}\n";
    return j;
}

namespace {

// The per-scene rows shared by the bench and the live statistics.
// Frames longer than limitMs are counted; the ratio column shows "-"
// without a reference frame.
std::string sceneRows(const std::vector<SceneTiming>& scenes, double limitMs, double referenceMs) {
    // The header and each row use the same widths so the columns line up; the over column's title
    // carries the limit, e.g. "> 25.0 ms" for the live show at 60 Hz.
    char line[256];
    char over[32];
    std::snprintf(over, sizeof over, "> %.1f ms", limitMs);
    std::snprintf(line, sizeof line, "%-22s %8s %6s %10s %9s %9s %9s %10s %8s %8s %8s\n", "scene", "start", "frames",
                  "median ms", "p95 ms", "max ms", "fps", over, "x ref", "p95 x", "max x");
    std::string t = line;
    for (const SceneTiming& s : scenes) {
        const FrameStats st = frameStats(s.frameMs);
        // Median, p95 and worst frame as multiples of the reference frame.
        char ratio[3][32] = {"-", "-", "-"};
        const double figures[3] = {st.median, st.p95, st.max};
        // With no reference frame the loop never runs and the cells stay "-"; a median of 3.0 ms
        // over a 0.5 ms reference prints "6.0".
        for (int32_t i = 0; i < 3 && referenceMs > 0; ++i)
            std::snprintf(ratio[i], sizeof ratio[i], "%.1f", figures[i] / referenceMs);
        // The start is shown in seconds, 12500 ms printing as 12.5.
        std::snprintf(line, sizeof line, "%-22s %8.1f %6zu %10.2f %9.2f %9.2f %9.1f %10zu %8s %8s %8s\n",
                      s.name.c_str(), s.startMs / 1000.0, s.frameMs.size(), st.median, st.p95, st.max,
                      st.median > 0 ? 1000.0 / st.median : 0.0, framesOver(s.frameMs, limitMs), ratio[0], ratio[1],
                      ratio[2]);
        t += line;
    }
    return t;
}

// One empty entry per scene window in window order, so a sceneWindowAt result indexes straight
// into the vector.
std::vector<SceneTiming> emptySceneTimings() {
    std::vector<SceneTiming> scenes;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) scenes.push_back({sceneWindow(i).name, sceneWindow(i).start, {}, {}, {}});
    return scenes;
}

}  // namespace

namespace {

// A figure right-aligned in `width` columns, or "–" where a scene drew no
// frame (a figure of nothing is no 0.00 ms).
std::string cell(double value, bool have, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.2f", width, value);
    if (have) return text;
    // width - 1 spaces and the dash fill width columns on a terminal, the dash taking one column
    // though it is three bytes in UTF-8; width 8 gives 7 spaces.
    return std::string(size_t(width - 1), ' ') + "\u2013";
}

}  // namespace

// Each scene's median at the bench's size next to its median at 800 x 600
// in the same run (nothing when the bench ran at 800 x 600 only).
std::string comparedRows(const BenchReport& report) {
    if (report.composedScenes.empty()) return "";
    char line[256];
    char size[32];
    // The column title names the bench's size, e.g. "1920x1080 ms".
    std::snprintf(size, sizeof size, "%dx%d ms", report.width, report.height);
    std::snprintf(line, sizeof line, "%-22s %12s %14s %8s\n", "scene (medians)", "800x600 ms", size, "ratio");
    std::string t = line;
    for (size_t i = 0; i < report.scenes.size() && i < report.composedScenes.size(); ++i) {
        const std::vector<double>& baseMs = report.composedScenes[i].frameMs;
        const std::vector<double>& sizedMs = report.scenes[i].frameMs;
        const double base = frameStats(baseMs).median, sized = frameStats(sizedMs).median;
        std::snprintf(line, sizeof line, "%-22s ", report.scenes[i].name.c_str());
        // The ratio is sized over base, so 4.0 ms at 800 x 600 and 9.0 ms at the size print 2.25;
        // it shows a dash unless both runs drew frames in the scene.
        t += line + cell(base, !baseMs.empty(), 12) + " " + cell(sized, !sizedMs.empty(), 14) + " " +
             cell(base > 0 ? sized / base : 0.0, !baseMs.empty() && !sizedMs.empty(), 8) + "\n";
    }
    return t;
}

std::string benchTable(const BenchReport& report) {
    char line[256];
    std::string t;
    std::snprintf(line, sizeof line, "renderer: %s, %u threads, schedule %s, %dx%d\n", report.renderer.c_str(),
                  report.threads, report.schedule.c_str(), report.width, report.height);
    t += line;
    std::snprintf(line, sizeof line, "load %.0f ms, warm-up %d frames in %.0f ms, peak memory %.1f MB, reference frame %.3f ms\n",
                  report.loadMs, report.warmUpFrames, report.warmUpMs, report.peakRssMb, report.referenceMs);
    t += line;
    // The limit is one refresh, so the over column counts frames that took longer than a refresh.
    t += sceneRows(report.scenes, report.refreshMs, report.referenceMs) + comparedRows(report);
    if (!report.adaptiveScenes.empty())
        t += adaptiveRows(report.adaptiveScenes, report.scenes, report.smallestScenes, report.width,
                          report.refreshMs);
    return t;
}

namespace {

// The share of `name`'s frames over `limitMs` in `runs`, as "12.3 %"; empty
// when the run has no such scene.
std::string overShareIn(const std::vector<SceneTiming>& runs, const std::string& name, double limitMs) {
    // Starting empty leaves the cell blank when no run has the scene; if several entries share the
    // name, the last one with frames wins. 3 of 40 frames over prints "7.5 %".
    char text[32] = "";
    for (const SceneTiming& r : runs)
        if (r.name == name && !r.frameMs.empty())
            std::snprintf(text, sizeof text, "%.1f %%",
                          100.0 * double(framesOver(r.frameMs, limitMs)) / double(r.frameMs.size()));
    return text;
}

}  // namespace

std::string adaptiveRows(const std::vector<SceneTiming>& adaptive, const std::vector<SceneTiming>& fixed,
                         const std::vector<SceneTiming>& smallest, int32_t fullWidth, double limitMs) {
    char line[256];
    // The third size down (70 % of the width, 560 x 420 at 800 x 600) is
    // the softest a scene should spend most of its frames at.
    const int32_t soft = adaptiveWidthAt(fullWidth, 3);
    char softTitle[32];
    std::snprintf(softTitle, sizeof softTitle, "below %d", soft);
    // The width at the last level, shown in the title of the smallest-size column.
    const int32_t least = adaptiveWidthAt(fullWidth, kAdaptiveLevels - 1);
    char leastTitle[32];
    std::snprintf(leastTitle, sizeof leastTitle, "over at %d", least);
    // When there was no fixed or smallest run their column titles are blank, and overShareIn
    // leaves their cells empty too.
    std::snprintf(line, sizeof line, "%-22s %6s %11s %11s %11s %11s %11s %9s\n", "scene (adaptive size)", "frames",
                  fixed.empty() ? "" : "over fixed", "over adapt", smallest.empty() ? "" : leastTitle, "below full",
                  softTitle, "smallest");
    std::string t = line;
    int32_t changes = 0, mostInASecond = 0;
    std::vector<uint32_t> changedAt;
    // previous starts at the full width and carries from scene to scene, so a first frame below
    // full width counts as a change, and a change across a scene boundary counts once.
    int32_t previous = fullWidth;
    for (size_t i = 0; i < adaptive.size(); ++i) {
        const SceneTiming& s = adaptive[i];
        size_t below = 0, belowSoft = 0;
        int32_t narrowest = fullWidth;
        for (size_t k = 0; k < s.drawnWidth.size(); ++k) {
            const int32_t w = s.drawnWidth[k];
            below += w < fullWidth;
            belowSoft += w < soft;
            narrowest = std::min(narrowest, w);
            // The change is dated by the frame's show time, or 0 when that frame has none.
            if (w != previous) changedAt.push_back(k < s.frameAt.size() ? s.frameAt[k] : 0);
            previous = w;
        }
        // At least 1, so a scene without frames prints 0 % instead of dividing by zero.
        const double frames = double(std::max<size_t>(1, s.frameMs.size()));
        char smallestText[32];
        // The height follows at 4:3, 560 giving 420; with no widths recorded the narrowest stays
        // the full width.
        std::snprintf(smallestText, sizeof smallestText, "%dx%d", narrowest, narrowest * 3 / 4);
        std::snprintf(line, sizeof line, "%-22s %6zu %11s %9.1f %% %11s %9.1f %% %9.1f %% %9s\n", s.name.c_str(),
                      s.frameMs.size(), overShareIn(fixed, s.name, limitMs).c_str(),
                      100.0 * double(framesOver(s.frameMs, limitMs)) / frames,
                      overShareIn(smallest, s.name, limitMs).c_str(), 100.0 * double(below) / frames,
                      100.0 * double(belowSoft) / frames, smallestText);
        t += line;
    }
    // The most changes within any one second of show time.
    changes = int32_t(changedAt.size());
    // a trails b so that changes a..b lie under 1000 ms apart; changes at 100, 600, 1050 and 1200
    // ms hold 3 up to 1050, then at 1200 a moves to 600 and 3 remain, so the most is 3.
    for (size_t a = 0, b = 0; b < changedAt.size(); ++b) {
        while (changedAt[b] - changedAt[a] >= 1000) ++a;
        mostInASecond = std::max(mostInASecond, int32_t(b - a + 1));
    }
    std::snprintf(line, sizeof line, "size changes: %d, at most %d in any second of show time; over = frames over %.1f ms\n",
                  changes, mostInASecond, limitMs);
    return t + line;
}

std::string liveStatsTable(const FrameLog& log) {
    std::vector<SceneTiming> scenes = emptySceneTimings();
    // Each logged frame is filed under the window its show time falls in; frames outside every
    // window are dropped.
    for (int32_t i = 0; i < log.count; ++i) {
        const int32_t w = sceneWindowAt(log.showMs[i]);
        if (w < 0) continue;
        scenes[size_t(w)].frameMs.push_back(double(log.frameMs[i]));
        scenes[size_t(w)].frameAt.push_back(log.showMs[i]);
        scenes[size_t(w)].drawnWidth.push_back(log.drawnWidth[i]);
    }
    // Leave out the scenes the run never reached (--start, Escape).
    std::vector<SceneTiming> shown;
    for (SceneTiming& s : scenes)
        if (!s.frameMs.empty()) shown.push_back(std::move(s));
    // Under the swap interval an on-time frame lasts one refresh give or
    // take the timer's jitter, and a late one two: 1.5 refreshes tells them apart.
    const int32_t hz = log.refreshHz > 0 ? log.refreshHz : 60;
    char line[200];
    std::snprintf(line, sizeof line,
                  "dravonteks: %d frames shown at %d Hz; a frame's time runs until the next is shown, and one "
                  "over 1.5 refreshes missed a refresh\n",
                  log.count, hz);
    // A reference of 0 leaves the ratio columns as "-", since the live show times no reference
    // frame.
    std::string table = line + sceneRows(shown, 1.5 * 1000.0 / double(hz), 0.0);
    // The live show has no fixed or smallest-size runs, so those columns stay blank.
    if (log.adaptive) table += adaptiveRows(shown, {}, {}, log.fullWidth, 1.5 * 1000.0 / double(hz));
    return table;
}

namespace {

// Geometry of the chart in SVG units.
struct PlotFrame {
    double left = 64, right = 1176, top = 40, bottom = 420;
    // Defaults only: benchPlotSvg replaces showEndMs and maxMs before drawing.
    double showEndMs = 199000, maxMs = 40;
    // Maps show time linearly, 0 at the left edge and showEndMs at the right.
    double x(double showMs) const { return left + (right - left) * showMs / showEndMs; }
    // Clamps at maxMs so a spike is drawn at the top edge rather than outside; with maxMs 40, 20
    // ms lands at 420 - 380 x 0.5 = 230.
    double y(double ms) const { return bottom - (bottom - top) * std::min(ms, maxMs) / maxMs; }
};

// Escapes the characters that would break SVG text content, where scene names, the schedule and
// the renderer string go.
std::string xmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string svgNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The y range: the worst frame with a little headroom, at least two
// refreshes.
double plotWorst(const BenchReport& report) {
    // The floor of two refreshes (33.3 ms at the default refresh) keeps the refresh line inside
    // the chart; otherwise the slowest frame plus 5 %.
    double worst = 2.0 * report.refreshMs;
    for (const SceneTiming& s : report.scenes) worst = std::max(worst, frameStats(s.frameMs).max * 1.05);
    return worst;
}

// A grid step of 1, 2 or 5 times a power of ten that gives at most ten lines.
double plotGridStep(double rangeMs) {
    // Steps run 1, 2, 5, 10, 20, 50 and stop at the first with at most ten lines; a range of 33.3
    // gives 33.3, then 16.7, then 6.7 lines, so 5.
    double step = 1.0;
    while (rangeMs / step > 10.0) {
        // The leading digit of the step; the 1e-9 nudge keeps rounding in log10 from taking an
        // exact power of ten for the decade below.
        const double leading = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        step *= leading < 1.5 ? 2.0 : leading < 3.0 ? 2.5 : 2.0;
    }
    return step;
}

std::string plotBands(const BenchReport& report, const PlotFrame& f) {
    std::string svg;
    // One band per scene, its span taken from sceneWindow(i), shaded alternately so neighbours
    // stand apart.
    for (size_t i = 0; i < report.scenes.size(); ++i) {
        const SceneTiming& s = report.scenes[i];
        const SceneWindow& w = sceneWindow(int32_t(i));
        const double x0 = f.x(w.start), x1 = f.x(w.last);
        svg += "<rect x=\"" + svgNumber(x0) + "\" y=\"" + svgNumber(f.top) + "\" width=\"" + svgNumber(x1 - x0) +
               "\" height=\"" + svgNumber(f.bottom - f.top) + "\" fill=\"" + (i % 2 ? "#eef2f7" : "#f9fafc") +
               "\"/>\n";
        const double cx = 0.5 * (x0 + x1);
        // The label sits at the band's centre below the axis, rotated and anchored at its end so
        // the text finishes under its band.
        svg += "<text transform=\"translate(" + svgNumber(cx + 4) + "," + svgNumber(f.bottom + 8) +
               ") rotate(-60)\" text-anchor=\"end\" font-size=\"11\">" + xmlText(s.name) + "</text>\n";
    }
    return svg;
}

std::string plotGrid(const PlotFrame& f, double gridMs) {
    std::string svg;
    // The 1e-9 tolerance keeps the top gridline even when repeated additions drift just past
    // maxMs.
    for (double ms = 0; ms <= f.maxMs + 1e-9; ms += gridMs) {
        svg += "<line x1=\"" + svgNumber(f.left) + "\" x2=\"" + svgNumber(f.right) + "\" y1=\"" + svgNumber(f.y(ms)) +
               "\" y2=\"" + svgNumber(f.y(ms)) + "\" stroke=\"#d0d4da\" stroke-width=\"0.5\"/>\n";
        svg += "<text x=\"" + svgNumber(f.left - 6) + "\" y=\"" + svgNumber(f.y(ms) + 4) +
               "\" text-anchor=\"end\" font-size=\"11\">" + svgNumber(ms) + "</text>\n";
    }
    // Time labels every 20 s from 0 to the end of the show.
    for (uint32_t t = 0; t <= uint32_t(f.showEndMs); t += 20000)
        svg += "<text x=\"" + svgNumber(f.x(t)) + "\" y=\"" + svgNumber(f.top - 6) +
               "\" text-anchor=\"middle\" font-size=\"11\">" + std::to_string(t / 1000) + " s</text>\n";
    return svg;
}

// One line through a scene's frames in the order drawn, its median and p95
// as bars across its band.
std::string plotScene(const SceneTiming& s, const SceneWindow& w, const PlotFrame& f) {
    // A scene with no frames draws nothing, not even its median bars.
    if (s.frameMs.empty()) return "";
    std::string svg = "<polyline fill=\"none\" stroke=\"#2b5c9e\" stroke-width=\"0.8\" points=\"";
    // Points go in drawing order; under stalls, frames of an earlier scene's stall that land in
    // this window come first, so the line can run back to the left.
    for (size_t i = 0; i < s.frameMs.size() && i < s.frameAt.size(); ++i)
        svg += svgNumber(f.x(s.frameAt[i])) + "," + svgNumber(f.y(s.frameMs[i])) + " ";
    svg += "\"/>\n";
    const FrameStats st = frameStats(s.frameMs);
    const double x0 = f.x(w.start), x1 = f.x(w.last);
    svg += "<line x1=\"" + svgNumber(x0) + "\" x2=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(f.y(st.median)) +
           "\" y2=\"" + svgNumber(f.y(st.median)) + "\" stroke=\"#1a8a3a\" stroke-width=\"2\"/>\n";
    svg += "<line x1=\"" + svgNumber(x0) + "\" x2=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(f.y(st.p95)) +
           "\" y2=\"" + svgNumber(f.y(st.p95)) + "\" stroke=\"#e07b00\" stroke-width=\"2\" stroke-dasharray=\"4 2\"/>\n";
    return svg;
}

}  // namespace

std::string benchPlotSvg(const BenchReport& report) {
    PlotFrame f;
    f.showEndMs = sceneWindow(kSceneWindowCount - 1).last;
    const double worst = plotWorst(report);
    const double gridMs = plotGridStep(worst);
    // The top of the y range is rounded up to whole grid steps so the top gridline meets the
    // border; worst 33.3 with step 5 gives 35.
    f.maxMs = std::ceil(worst / gridMs) * gridMs;
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"560\" viewBox=\"0 0 1200 560\" "
        "font-family=\"sans-serif\">\n<rect width=\"1200\" height=\"560\" fill=\"white\"/>\n";
    svg += "<text x=\"" + svgNumber(f.left) + "\" y=\"18\" font-size=\"14\">Frame times over the show (ms), " +
           xmlText(report.schedule) + ", reference frame " + svgNumber(report.referenceMs) + " ms; " +
           xmlText(report.renderer) + "</text>\n";
    // Later elements paint over earlier ones, so bands sit under the grid, the frame lines over
    // both, and the refresh line and border on top.
    svg += plotBands(report, f) + plotGrid(f, gridMs);
    for (size_t i = 0; i < report.scenes.size(); ++i) svg += plotScene(report.scenes[i], sceneWindow(int32_t(i)), f);
    const double refreshY = f.y(report.refreshMs);
    svg += "<line x1=\"" + svgNumber(f.left) + "\" x2=\"" + svgNumber(f.right) + "\" y1=\"" + svgNumber(refreshY) +
           "\" y2=\"" + svgNumber(refreshY) + "\" stroke=\"#c8102e\" stroke-width=\"1.2\" stroke-dasharray=\"6 3\"/>\n";
    svg += "<text x=\"" + svgNumber(f.right - 4) + "\" y=\"" + svgNumber(refreshY - 4) +
           "\" text-anchor=\"end\" font-size=\"11\" fill=\"#c8102e\">60 Hz (" + svgNumber(report.refreshMs) +
           " ms)</text>\n";
    svg += "<rect x=\"" + svgNumber(f.left) + "\" y=\"" + svgNumber(f.top) + "\" width=\"" +
           svgNumber(f.right - f.left) + "\" height=\"" + svgNumber(f.bottom - f.top) +
           "\" fill=\"none\" stroke=\"#555\"/>\n";
    // The legend sits in a fixed row below the rotated scene labels.
    const std::string legendY = "545";
    svg += "<line x1=\"64\" x2=\"94\" y1=\"541\" y2=\"541\" stroke=\"#2b5c9e\"/><text x=\"100\" y=\"" + legendY +
           "\" font-size=\"11\">frame time</text>\n";
    svg += "<line x1=\"184\" x2=\"214\" y1=\"541\" y2=\"541\" stroke=\"#1a8a3a\" stroke-width=\"2\"/><text x=\"220\" "
           "y=\"" + legendY + "\" font-size=\"11\">scene median</text>\n";
    svg += "<line x1=\"314\" x2=\"344\" y1=\"541\" y2=\"541\" stroke=\"#e07b00\" stroke-width=\"2\" "
           "stroke-dasharray=\"4 2\"/><text x=\"350\" y=\"" + legendY + "\" font-size=\"11\">scene p95</text>\n";
    return svg + "</svg>\n";
}

namespace {

// Plays the schedule once, timing every frame into its scene of `scenes`.
// With `adaptive` the size each frame is drawn at comes from the adaptive
// render size fed the frames' own times, on a clock where each frame lasts
// its time but at least one refresh, as it would with the display's swap.
void timeSchedule(const StepSchedule& schedule, std::vector<SceneTiming>& scenes, AdaptiveSize* adaptive = nullptr,
                  double refreshMs = 1000.0 / 60.0) {
    // Resets the output, so playing a schedule again never appends to an earlier pass.
    scenes = emptySceneTimings();
    // ~0u matches no show time, so the first frame always prints progress.
    uint32_t shownSecond = ~0u;
    double clockMs = 0;
    for (const ScheduleRun& run : scheduleRuns(schedule)) {
        // Each run is primed before its frames, so the stalls schedule restarts from each scene's
        // window.
        primeShowBefore(run.fromWindow, run.primeStep);
        for (uint32_t t : run.times) {
            const auto start = Clock::now();
            renderShowFrameAt(t);
            glFinish();
            const double ms = millisecondsSince(start);
            const int32_t w = sceneWindowAt(t);
            if (w >= 0) {
                scenes[size_t(w)].frameMs.push_back(ms);
                scenes[size_t(w)].frameAt.push_back(t);
                // windowWidth is the width this frame was drawn at, which the adaptive size may
                // have changed since the last frame.
                scenes[size_t(w)].drawnWidth.push_back(windowWidth);
            }
            // A simulated display clock: a 5 ms frame at a 16.67 ms refresh advances it 16.67 ms,
            // a 30 ms frame advances it 30 ms.
            clockMs += std::max(ms, refreshMs);
            // When adaptFrameSize reports a new size, useAdaptiveSize applies it before the next
            // frame.
            if (adaptive && adaptFrameSize(*adaptive, float(ms), uint32_t(clockMs), float(refreshMs)))
                useAdaptiveSize(*adaptive);
            // The progress line is rewritten once per 10 s of show time, the carriage return
            // drawing over the previous one.
            if (t / 10000 != shownSecond) {
                shownSecond = t / 10000;
                std::fprintf(stderr, "\rbench: %dx%d, show time %3u s", windowWidth, windowHeight, t / 1000);
            }
        }
    }
    std::fprintf(stderr, "\n");
}

}  // namespace

int runBenchmark(const StepSchedule& schedule, const BenchOutputs& outputs, bool adaptive, int32_t width,
                 int32_t height) {
    BenchReport report;
    report.width = width;
    report.height = height;
    // Random and stalls schedules step at 16 ms between stalls and prime at that step, so that is
    // the step reported.
    report.stepMs = schedule.kind == StepKind::Fixed ? schedule.stepMs : kStallStepMs;
    report.schedule = scheduleName(schedule);
    std::string error;
    // Paths are checked before loading, so a bad path fails at once rather than after the whole
    // run.
    for (const std::string& path : {outputs.jsonPath, outputs.plotPath}) {
        if (!path.empty() && !checkWritable(path, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            return 1;
        }
    }
    // The size is checked (limits, memory) and loaded first; a compared run
    // then plays at 800 x 600 before it plays at the size.
    bool refused = false;
    // A size this machine refuses exits with 2; any other start failure exits with 1.
    if (!startHeadlessShow(error, &report.loadMs, {width, height, 0}, &refused)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return refused ? 2 : 1;
    }
    // The live show warms up during its loading screen; so does the bench.
    const auto warmUpStart = Clock::now();
    report.warmUpFrames = warmUpShow();
    report.warmUpMs = millisecondsSince(warmUpStart);
    report.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // hardware_concurrency may return 0 when the count is unknown, so at least 1 is reported.
    report.threads = std::max(1u, std::thread::hardware_concurrency());
    // The composed pass runs only at another size; if either resize fails the show is stopped and
    // the bench exits with 1.
    if (width != kFrameWidth || height != kFrameHeight) {
        const bool resized = setRenderSize(kFrameWidth, kFrameHeight, error);
        if (resized) timeSchedule(schedule, report.composedScenes);
        if (!resized || !setRenderSize(width, height, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            stopHeadlessShow();
            return 1;
        }
    }
    // The yardstick is timed before and after the scenes and its median
    // taken over both: a machine that speeds up or slows down during the
    // run moves it less than a single batch would.
    std::vector<double> referenceMs;
    // Both batches append to the same vector, 200 samples each.
    timeReferenceFrames(referenceMs);
    timeSchedule(schedule, report.scenes);
    timeReferenceFrames(referenceMs);
    if (adaptive) {
        AdaptiveSize sizes;
        sizes.fullWidth = width;
        timeSchedule(schedule, report.adaptiveScenes, &sizes, report.refreshMs);
        // What the controller cannot do better than: every frame at the
        // smallest size.
        sizes = AdaptiveSize{};
        sizes.fullWidth = width;
        sizes.level = kAdaptiveLevels - 1;
        useAdaptiveSize(sizes);
        timeSchedule(schedule, report.smallestScenes);
        // Level 0 again, so the render size is not left at the smallest level.
        sizes.level = 0;
        useAdaptiveSize(sizes);
    }
    // The median is taken over both batches together.
    report.referenceMs = frameStats(referenceMs).median;
    // Read after every pass, so it covers the largest memory any pass needed.
    report.peakRssMb = peakResidentMb();
    stopHeadlessShow();

    // The table is printed before the files are written, so a failed write still leaves it on
    // standard output while returning 1.
    std::fputs(benchTable(report).c_str(), stdout);
    const std::pair<std::string, std::string> files[] = {{outputs.jsonPath, benchJson(report)},
                                                         {outputs.plotPath, benchPlotSvg(report)}};
    // The JSON is written before the plot; the first failure returns, and the later file is not
    // written.
    for (const auto& [path, text] : files) {
        if (!path.empty() && !writeWholeFile(path, text, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
