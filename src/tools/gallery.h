// gallery: key frames of every scene and one contact sheet of them all.
//
// By default three frames per scene, at 1/4, 1/2 and 3/4 of its window;
// each is replayed like --frame (from the start of its scene's window at the
// fixed step) and written as DIR/NN-scene-name-MS.png; DIR/contact-sheet.png
// shows them all, labelled with show time and scene name.
//
//   return runGallery("gallery", {}, 20);   // default times
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/frameReduce.h"

// The default key times: 1/4, 1/2 and 3/4 of every scene window.
std::vector<uint32_t> defaultGalleryTimes();

// File name of the key frame at show time t (inside a scene window or not).
std::string galleryFileName(uint32_t t);

// Key frames at `out`'s size (the contact sheet's cells stay 200 x 150).
// Returns the process exit code.
int runGallery(const std::string& dir, const std::vector<uint32_t>& times, uint32_t step,
               const OutputSize& out = {});
