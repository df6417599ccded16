// render: plays a Score through the synth voices and mixes the piece.
//
//   const music::Song& song = music::dravonteksSong();
//   music::Score score = music::buildScore(song);
//   music::Mix mix = music::renderSong(song, score, song.length);
//   std::vector<int16_t> pcm = music::toPcm16(mix);   // interleaved L R
//
// Each track's voices are summed, panned, ducked under the kick and sent to
// the shared echo and reverb; the master is high-passed, brought to the
// song's target loudness and peak-limited under its ceiling, and faded at
// the end. Rendering a shorter span gives the same notes but its own
// loudness normalisation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sequencer.h"
#include "song.h"

namespace music {

struct Mix {
    std::vector<float> left, right;
    double loudness = 0.0;   // integrated LUFS after normalisation and limiting
    float peak = 0.0f;       // largest |sample|
    // The limiter's deepest gain reduction in each 10 ms block, dB >= 0.
    std::vector<float> reductionDb;
};

constexpr size_t reductionBlock = sampleRate / 100;  // samples per reductionDb entry

// levels, if given, receives each track's RMS level (dBFS, after gain and
// ducking, before the master) in each section: the mixing desk's meters.
Mix renderSong(const Song& song, const Score& score, double seconds,
               std::vector<std::array<float, trackCount>>* levels = nullptr);

// Rounds to 16-bit with clamping, interleaved left/right.
std::vector<int16_t> toPcm16(const Mix& mix);

// 64-bit FNV-1a over the PCM bytes: the determinism fingerprint.
uint64_t hashPcm(const std::vector<int16_t>& pcm);

}  // namespace music
