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
//   StepSchedule s;  parseStepSchedule("random:7", s);
//   return runBenchmark(s, "bench.json");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    std::vector<double> frameMs;
};

struct FrameStats {
    double median = 0, p95 = 0, max = 0;
};

// Order statistics of a sample (the sample is sorted in place).
FrameStats frameStats(std::vector<double>& ms);

struct BenchReport {
    std::string renderer;
    uint32_t threads = 1;
    uint32_t stepMs = 16;
    std::string schedule = "16 ms";
    double loadMs = 0;
    double peakRssMb = 0;
    double referenceMs = 0;
    std::vector<SceneTiming> scenes;
};

std::string benchJson(BenchReport& report);
std::string benchTable(BenchReport& report);

// Returns the process exit code. A --json path that cannot be written is
// refused before the show plays; the JSON is written whole or not at all.
int runBenchmark(const StepSchedule& schedule, const std::string& jsonPath);
