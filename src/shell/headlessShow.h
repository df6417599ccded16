// headlessShow: the show without a window, against a virtual clock.
//
// Every tool that renders frames offline (capture, gallery, export, bench)
// starts here: load once, then replay any span of the show at a fixed step.
// A replay restores the state the show had right after loading (generator,
// clocks, camera, particle pools, afterburner flames, clear colour), so the
// same request always renders the same pixels.
//
//   std::string error;
//   if (!startHeadlessShow(error)) ...;
//   replayShowTo(20000, 20, false);   // frame at show time 20000 drawn
#pragma once

#include <cstdint>
#include <string>

// Opens the headless display and loads (no 5-second minimum). Returns the
// load time in milliseconds through loadMs when given.
bool startHeadlessShow(std::string& error, double* loadMs = nullptr);

// For tools that write into a folder: creates `dir`, then starts the
// headless show; prints the reason and returns false when either fails.
bool startHeadlessShowInto(const std::string& dir);

// Puts the show back to its state right after loading (other OpenGL state
// stays as the last replay left it).
void rewindShow();

// Draws the frame at show time t on the virtual clock.
void renderShowFrameAt(uint32_t t);

// Rewinds, then renders at `step` from the first millisecond of t's scene
// window (from the show's start with `exact`) up to t, and t itself.
void replayShowTo(uint32_t t, uint32_t step, bool exact);

void stopHeadlessShow();
