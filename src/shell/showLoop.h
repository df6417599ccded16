// showLoop: start-up, the main loop and shut-down of the live show, and the
// OpenGL set-up every mode shares.
//
//   ShowOptions options;  options.display = DisplayKind::Windowed;
//   return runLiveShow(options);
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"

struct ShowOptions {
    DisplayKind display = DisplayKind::Fullscreen;
    uint32_t startMs = 0;  // show time to begin at
};

// The show's initial OpenGL state: depth, hints, the default texture's
// filter, and the texture attributes the last scene pops.
void initGL();

// Opens the display, initialises OpenGL and loads everything; on failure
// prints the reason (error box where there is a desktop) and returns false.
bool startShowSystem(DisplayKind kind, std::string& error);

// Runs the whole show in a window or fullscreen; returns the exit code.
int runLiveShow(const ShowOptions& options);
