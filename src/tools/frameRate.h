// frameRate: the virtual clock of offline export.
//
// Frame k of a num/den frame rate is drawn at show time
// floor(k * 1000 * den / num) ms, computed in 64-bit integers so no frame
// drifts, and the exported span [start, end) holds exactly the frames whose
// show time falls inside it.
//
//   FrameRate rate;
//   parseFrameRate("30000/1001", rate);
//   uint64_t first = firstFrameAtOrAfter(rate, 2000);
#pragma once

#include <cstdint>
#include <string>

struct FrameRate {
    uint32_t num = 30;
    uint32_t den = 1;
};

// Accepts "30", "60", "30000/1001"; rates from 1 to 240 frames per second.
bool parseFrameRate(const std::string& text, FrameRate& rate);

uint32_t frameShowTime(const FrameRate& rate, uint64_t frame);
// The first frame whose show time is at or after t.
uint64_t firstFrameAtOrAfter(const FrameRate& rate, uint32_t t);
// Exact time of frame k in seconds.
double frameSeconds(const FrameRate& rate, uint64_t frame);
