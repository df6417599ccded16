// commandLine: what the user asked the program to do.
//
//   CommandLine cl;
//   std::string error;
//   if (!parseCommandLine(argc, argv, cl, error)) { usage; exit 2 }
//
// Modes: play (fullscreen or --window, optionally --start), --frame,
// --export, --gallery, --model-sheet, --bench, --dump-resources, --help,
// --version. Numbers must be whole and in range; anything unknown or
// malformed is an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/benchmark.h"

enum class RunMode { Play, Frame, Export, Gallery, ModelSheet, Bench, DumpResources, Help, Version };

struct CommandLine {
    RunMode mode = RunMode::Play;
    bool windowed = false;
    uint32_t startMs = 0;
    std::vector<uint32_t> frameTimes;
    std::string outPath;
    uint32_t stepMs = 0;  // 0: the mode's default (20 ms, 16 ms for --bench)
    bool exact = false;
    std::string directory;
    uint32_t endMs = 200000;
    std::string fps = "30";
    std::vector<uint32_t> galleryTimes;
    std::string jsonPath;
    StepSchedule schedule;  // --bench: from --step (fixed at step() unless random:SEED or stalls)

    uint32_t step() const { return stepMs ? stepMs : (mode == RunMode::Bench ? 16u : 20u); }
};

// Fails with a reason for unknown or malformed options, for two modes at
// once, and for an option the chosen mode does not take.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// Parses "12.5" seconds into whole milliseconds within 0 .. 200 s.
bool parseSeconds(const std::string& text, uint32_t& ms);
const char* usageText();
