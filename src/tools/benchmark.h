// benchmark: how fast this machine renders each scene.
//
// Runs the whole show headless at a fixed step, timing every frame from the
// start of its drawing to glFinish, and prints per scene the frame count,
// median, 95th percentile and worst frame time and the median frame rate;
// the load time; peak resident memory; and a reference frame (a clear and
// one full-screen textured quad) so figures from different machines
// compare as ratios.
//
//   return runBenchmark(16, "bench.json");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    double loadMs = 0;
    double peakRssMb = 0;
    double referenceMs = 0;
    std::vector<SceneTiming> scenes;
};

std::string benchJson(BenchReport& report);
std::string benchTable(BenchReport& report);

// Returns the process exit code.
int runBenchmark(uint32_t stepMs, const std::string& jsonPath);
