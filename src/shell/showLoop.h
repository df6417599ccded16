// showLoop: start-up, the main loop and shut-down of the live show, and the
// OpenGL set-up every mode shares.
//
//   ShowOptions options;  options.display = DisplayKind::Windowed;
//   return runLiveShow(options);
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"

// What the live show measured for --stats: for every presented frame, the
// time since the previous one was presented (the first frame: since the
// show started), which is how long the viewer saw the previous picture,
// swap wait included. Fixed capacity: nothing is allocated while playing;
// frames past it are not recorded.
struct FrameLog {
    static constexpr int32_t kCapacity = 1 << 18;  // 200 s at over 1300 frames a second
    int32_t count = 0;
    int32_t refreshHz = 60;
    uint32_t showMs[kCapacity];
    float frameMs[kCapacity];
};

struct ShowOptions {
    DisplayKind display = DisplayKind::Fullscreen;
    uint32_t startMs = 0;       // show time to begin at
    FrameLog* stats = nullptr;  // --stats: filled while playing
};

// The show's initial OpenGL state: depth, hints, the default texture's
// filter, and the texture attributes the last scene pops.
void initGL();

// Opens the display, initialises OpenGL and loads everything; on failure
// prints the reason (error box where there is a desktop) and returns false.
bool startShowSystem(DisplayKind kind, std::string& error);

// Runs the whole show in a window or fullscreen; returns the exit code.
int runLiveShow(const ShowOptions& options);
