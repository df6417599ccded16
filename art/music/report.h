// report: the mix engineer's measurements of the finished song, per section.
//
//   music::Mix mix = music::renderSong(song, score, song.length);
//   for (const music::SectionReport& r : music::reportSections(song, mix.left, mix.right,
//                                                             mix.reductionDb)) ...
//   double sub = music::bandLevel(left, right, from, to, 20, 40);
//
// Works on the generator's own mix or on a decoded track.mp3 (pass an empty
// reduction list there: the limiter's meter exists only inside the render).
#pragma once

#include <cstddef>
#include <vector>

#include "song.h"

namespace music {

struct SectionReport {
    double loudness = 0.0;       // integrated LUFS of the section's window
    double reductionMax = 0.0;   // the limiter's deepest gain reduction, dB
    double reductionOver1 = 0.0; // fraction of the window reduced by more than 1 dB
    double subUnderLow = 0.0;    // dB the 20-40 Hz band sits under 40-120 Hz
};

// RMS level (dB, both channels) of [from, to) through a band-pass of two
// 12 dB Butterworth stages at each edge.
double bandLevel(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                 size_t to, float lowHz, float highHz);

// One report per section of the song. reductionDb: Mix::reductionDb or empty.
std::vector<SectionReport> reportSections(const Song& song, const std::vector<float>& left,
                                          const std::vector<float>& right,
                                          const std::vector<float>& reductionDb);

}  // namespace music
