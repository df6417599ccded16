// frameCapture: writing frames of the show as PNG pictures.
//
//   std::vector<uint8_t> rgba(800 * 600 * 4);
//   readFrameRgba(rgba.data());
//   writePng("f.png", rgba.data(), 800, 600, error);
//
// captureFrames renders at any 4:3 size, optionally supersampled (see
// tools/frameReduce.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/frameReduce.h"

// Writes top-down RGBA pixels as an 8-bit RGB PNG.
bool writePng(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height,
              std::string& error);

// "f%d.png" with 20000 -> "f20000.png"; a name without %d stands as it is.
std::string framePath(const std::string& pattern, uint32_t showTimeMs);

// Renders each requested show time at `out`'s size and writes it, in
// ascending order (the times of one scene share one replay); prints one
// line per file. Returns the process exit code (2 for a size this machine
// cannot render).
int captureFrames(const std::vector<uint32_t>& times, const std::string& pattern, uint32_t step,
                  bool exact, const OutputSize& out = {});
