// loudness: ITU-R BS.1770 loudness of a stereo float buffer.
//
//   double lufs = music::integratedLoudness(left, right, 0, left.size());
//   double span = music::spanLoudness(left, right, from, to);   // ungated
//   std::vector<double> st = music::shortTermLoudness(left, right);  // every 100 ms
//   std::vector<double> m = music::momentaryLoudness(left, right);   // every 100 ms
//
// K-weighting (high shelf + high pass) at 44100 Hz, 400 ms blocks with 75 %
// overlap, an absolute gate at -70 LUFS and a relative gate 10 LU under the
// ungated level, as ffmpeg's ebur128 filter measures it. The generator uses
// it to set the master gain; the tests use it to compare sections.
#pragma once

#include <cstddef>
#include <vector>

namespace music {

// Gated integrated loudness of samples [from, to); -inf style -200 if silent.
double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right,
                          size_t from, size_t to);

// Plain K-weighted mean-square loudness of [from, to), no gating.
double spanLoudness(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                    size_t to);

// Short-term loudness (3 s windows, ungated) every 100 ms: entry i covers
// the three seconds ending at (i + 1) * 0.1 s; the first 29 entries cover
// what has played so far.
std::vector<double> shortTermLoudness(const std::vector<float>& left, const std::vector<float>& right);

// Momentary loudness (400 ms windows, ungated) every 100 ms, entry i
// ending at (i + 1) * 0.1 s like shortTermLoudness.
std::vector<double> momentaryLoudness(const std::vector<float>& left, const std::vector<float>& right);

}  // namespace music
