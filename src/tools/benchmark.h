// benchmark: how fast this machine renders each scene.
//
// Runs the whole show headless at a schedule of frame intervals, timing every frame from the
// start of its drawing to glFinish, and prints per scene the frame count,
// median, 95th percentile and worst frame time and the median frame rate;
// the load time; peak resident memory; and a reference frame (a clear and
// one full-screen textured quad) so figures from different machines
// compare as ratios.
//
// Schedules: a fixed step; random:SEED, intervals of 1 to 250 ms drawn from
// a generator of the bench's own (the show's generator is untouched); and
// stalls, which for every scene replays from the scene's start (primed as
// --frame primes) at 16 ms, stalls 10 s at the scene's midpoint and goes on
// at 16 ms to the end of the window the stall lands in, so every scene sees
// a 10-second frame interval, short scenes by landing in a later one.
//
// At a size other than 800 x 600 the same run first plays the schedule at
// 800 x 600, then at the size, and the table sets each scene's median at
// the size next to its median at 800 x 600 (peak memory is the larger
// size's).
//
//   StepSchedule s;  parseStepSchedule("random:7", s);
//   return runBenchmark(s, "bench.json");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/showLoop.h"

// The frame intervals a bench plays the show at: a fixed step, seeded random
// intervals of 1 to 250 ms, or 16 ms steps with a 10-second stall inside
// every scene (see above).
enum class StepKind { Fixed, Random, Stalls };
struct StepSchedule {
    StepKind kind = StepKind::Fixed;
    uint32_t stepMs = 16;  // Fixed
    uint32_t seed = 1;     // Random
};

// Reads a bench schedule: "MS" (1 to 10000), "random:SEED" or "stalls".
bool parseStepSchedule(const std::string& text, StepSchedule& schedule);

// One stretch of a schedule: primeShowBefore(fromWindow, primeStep), then
// the frames at `times` (increasing show times).
struct ScheduleRun {
    int32_t fromWindow = 0;
    uint32_t primeStep = 16;
    std::vector<uint32_t> times;
};

std::vector<ScheduleRun> scheduleRuns(const StepSchedule& schedule);
// "16 ms", "random:7", "stalls".
std::string scheduleName(const StepSchedule& schedule);

struct SceneTiming {
    std::string name;
    uint32_t startMs = 0;
    std::vector<double> frameMs;   // in the order drawn
    std::vector<uint32_t> frameAt;  // the show time of each, for the plot
    std::vector<int32_t> drawnWidth;  // with an adaptive render size: each frame's width
};

struct FrameStats {
    double median = 0, p95 = 0, max = 0;
};

// Order statistics of a sample.
FrameStats frameStats(const std::vector<double>& ms);
// How many of the frames took longer than `limitMs`.
size_t framesOver(const std::vector<double>& ms, double limitMs);

struct BenchReport {
    std::string renderer;
    int32_t width = 800;
    int32_t height = 600;
    uint32_t threads = 1;
    uint32_t stepMs = 16;
    std::string schedule = "16 ms";
    double loadMs = 0;
    double peakRssMb = 0;
    double referenceMs = 0;
    double refreshMs = 1000.0 / 60.0;  // one refresh of a 60 Hz display
    double warmUpMs = 0;
    int32_t warmUpFrames = 0;
    std::vector<SceneTiming> scenes;
    // The same schedule at 800 x 600 in the same run, when width x height
    // is another size (empty otherwise).
    std::vector<SceneTiming> composedScenes;
    // --adaptive: the same schedule again with the live show's adaptive
    // render size fed these frame times (empty otherwise).
    std::vector<SceneTiming> adaptiveScenes;
    // --adaptive: the same schedule once more with every frame at the
    // smallest adaptive size: the frames no size brings within a refresh.
    std::vector<SceneTiming> smallestScenes;
};

// Per scene, for a run with an adaptive render size beside the same run at
// the fixed size (`fixed`) and with every frame at the smallest size
// (`smallest`), either may be empty: frames over `limitMs` in each, the
// share drawn below `fullWidth` and below 70 % of it, the smallest width
// used, and the size changes (all, and the most in any one second of show
// time).
std::string adaptiveRows(const std::vector<SceneTiming>& adaptive, const std::vector<SceneTiming>& fixed,
                         const std::vector<SceneTiming>& smallest, int32_t fullWidth, double limitMs);

std::string benchJson(const BenchReport& report);
// The per-scene table: frames, median, p95, worst, fps, frames over one
// refresh, median against the reference frame.
std::string benchTable(const BenchReport& report);
// The frame times over the whole show as an SVG chart: the scenes as
// labelled bands, one refresh as a line, each scene's median and p95 marked.
std::string benchPlotSvg(const BenchReport& report);

// The live show's frame log (--stats) as the bench's per-scene table.
std::string liveStatsTable(const FrameLog& log);

// Where the bench writes besides its table on standard output; empty: nowhere.
struct BenchOutputs {
    std::string jsonPath;
    std::string plotPath;
};

// Returns the process exit code. Output files that cannot be written are
// refused before the show plays; each is written whole or not at all. The
// show renders at width x height (2 for a size this machine cannot render).
// With `adaptive` the schedule plays a second time with the adaptive
// render size (shell/adaptiveSize.h) fed the frame times it measures.
int runBenchmark(const StepSchedule& schedule, const BenchOutputs& outputs, bool adaptive, int32_t width = 800,
                 int32_t height = 600);
