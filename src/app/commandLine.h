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

#include "assets/imageSets.h"
#include "shell/headlessShow.h"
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
    std::string plotPath;  // --bench --plot FILE.svg
    bool loop = false;     // play: start again when the show ends
    bool fixedSize = false;  // play: never adapt the render size
    bool adaptive = false;   // play, bench: adapt the render size to the frame times
    bool stats = false;    // play: print the per-scene frame table at the end
    StepSchedule schedule;  // --bench: from --step (fixed at step() unless random:SEED or stalls)
    int32_t width = 0;      // --size WxH; 0 x 0: 800 x 600 headless, chosen to fit when playing
    int32_t height = 0;
    int32_t supersample = 1;  // --supersample N: render N x the size and box-filter it down
    ArtChoice art = ArtChoice::BySize;  // --art classic|hd: one image set whatever the size
    bool pillarbox = false;   // --pillarbox: the export centred in a 16:9 frame
    bool replaceSequence = false;  // --replace-sequence: an export removes an older sequence's extra frames
    bool noMusic = false;          // --no-music: an export without the sound track
    int32_t crf = 18;              // --crf Q: the export's H.264 quality (0 lossless)

    // The size a headless mode renders and writes.
    int32_t outputWidth() const { return width ? width : 800; }
    int32_t outputHeight() const { return height ? height : 600; }

    uint32_t step() const { return stepMs ? stepMs : (mode == RunMode::Bench ? 16u : kDefaultReplayStepMs); }
};

// Fails with a reason for unknown or malformed options, for two modes at
// once, and for an option the chosen mode does not take.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// Parses "12.5" seconds into whole milliseconds within 0 .. 200 s.
bool parseSeconds(const std::string& text, uint32_t& ms);
// Reads a render size "WxH": whole numbers, 4:3 (3 W = 4 H), W from 320 to
// 16384. On failure `error` says what is wrong with it.
bool parseRenderSize(const std::string& text, int32_t& width, int32_t& height, std::string& error);

const char* usageText();
