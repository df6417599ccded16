// report: the mix engineer's measurements of the finished song, per section.
//
//   music::Mix mix = music::renderSong(song, score, song.length);
//   for (const music::SectionReport& r : music::reportSections(song, mix.left, mix.right,
//                                                             mix.reductionDb)) ...
//   double sub = music::bandLevel(left, right, from, to, 20, 40);
//   music::Spectrum s = music::measureSpectrum(left, right, from, to);
//   music::HitReport h = music::measureHit(left, right, 86.5);
//
// Works on the generator's own mix or on a decoded track.mp3 (pass an empty
// reduction list there: the limiter's meter exists only inside the render).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sequencer.h"
#include "song.h"

namespace music {

// Where the energy of a span sits, as shares of its full-band energy (dB,
// 0 = all of it), and how wide it is.
struct Spectrum {
    double below20 = 0.0;       // under 20 Hz (infrasound)
    double sub = 0.0;           // 20-40 Hz
    double low50to80 = 0.0;     // the loudest third octave of 50, 63, 80 Hz
    double lowMid125to200 = 0.0;// the loudest third octave of 125, 160, 200 Hz
    double lows100to200 = 0.0;  // 100-200 Hz
    double mids500to4k = 0.0;   // 500 Hz-4 kHz
    double octave4k = 0.0;      // 2.8-5.6 kHz
    double top8to16k = 0.0;     // 8-16 kHz
    double air10to16k = 0.0;    // 10-16 kHz
    double sideToMid = 0.0;     // side energy over mid energy, dB
    double bassCorrelation = 0.0; // left/right correlation under 150 Hz
};

struct SectionReport {
    double loudness = 0.0;       // integrated LUFS of the section's window
    double reductionMax = 0.0;   // the limiter's deepest gain reduction, dB
    double reductionMaxAt = 0.0; // where it is deepest, seconds
    double reductionOver1 = 0.0; // fraction of the window reduced by more than 1 dB
    double subUnderLow = 0.0;    // dB the 20-40 Hz band sits under 40-120 Hz
    double shortTermMax = -200.0;// loudest 3 s window ending inside the section, LUFS
    double shortTermMaxAt = 0.0; // where that window ends, seconds
    Spectrum spectrum;
};

// One of the show's big moments: how hard the music lands on it.
struct HitReport {
    double seconds = 0.0;      // the impact's start in the score
    double jump = 0.0;         // LU: the second from the hit over the 2 s before it
    double peakAfter = 0.0;    // dBFS: sample peak of the hit's first 100 ms
    double peakBefore = 0.0;   // dBFS: sample peak of the 2 s before
    double sub = 0.0;          // the second from the hit: 20-40 Hz share, dB
    double below20 = 0.0;      // ... and the share under 20 Hz, dB
};

// A breakdown before a hit: the momentary loudness (400 ms) run that stays
// `depth` LU or more under the music 4-8 s before the hit.
struct DropReport {
    double seconds = 0.0;  // the hit
    double length = 0.0;   // seconds the momentary loudness stays 6 LU or more under
    double depth = 0.0;    // LU from the music before to the drop's mean loudness
};

// The moments the soundtrack is cut to (seconds of the show; each is an
// impact in the score): the two explosions of the opening, the white-out,
// the building strike, the carrier's last explosion, the end of the
// city's freeze and the Earth's first blast.
inline constexpr double keyHits[] = {28.4, 44.5, 86.5, 110.5, 130.75, 149.0, 171.0};

// RMS level (dB, both channels) of [from, to) through a band-pass of two
// 12 dB Butterworth stages at each edge.
double bandLevel(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                 size_t to, float lowHz, float highHz);

// The band shares and stereo image of samples [from, to).
Spectrum measureSpectrum(const std::vector<float>& left, const std::vector<float>& right,
                         size_t from, size_t to);

// One report per section of the song. reductionDb: Mix::reductionDb or empty.
std::vector<SectionReport> reportSections(const Song& song, const std::vector<float>& left,
                                          const std::vector<float>& right,
                                          const std::vector<float>& reductionDb);

// The start of the impact nearest to `seconds` (within 0.1 s), else seconds.
double impactNear(const Score& score, double seconds);

// How the hit at `seconds` (an impact's exact start) lands.
HitReport measureHit(const std::vector<float>& left, const std::vector<float>& right,
                     double seconds);

// The drop before the hit at `seconds`, from momentaryLoudness().
DropReport measureDrop(const std::vector<float>& left, const std::vector<float>& right,
                       std::span<const double> momentary, double seconds);

// The p-th percentile (0..1) of short-term readings (every 100 ms) whose
// windows end inside [from, to) seconds.
double shortTermPercentile(std::span<const double> shortTerm, double from, double to, double p);

// The loudest short-term reading whose 3 s window lies wholly outside
// [from, to) seconds; `at` receives where it ends.
double shortTermMaxOutside(std::span<const double> shortTerm, double from, double to, double& at);

}  // namespace music
