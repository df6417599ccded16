// sequencer: turns the song tables (song.h) into timed note events.
//
//   music::Score score = music::buildScore(music::dravonteksSong());
//   if (!score.errors.empty()) ...   // unknown pattern, bad chord, bar count
//   for (const NoteEvent& e : score.tracks[int(Track::bass)]) ...
//
// Times are in samples at 44100 Hz from the start of the show. Each
// section's tempo makes its beats fill its window exactly, so section
// boundaries fall on exact samples of the scene cuts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

namespace music {

struct NoteEvent {
    int64_t start;     // sample
    int64_t length;    // samples the note is held
    float pitch;       // MIDI note (drums: semitone offset)
    float velocity;    // 0..1
    float brightness;  // octaves added to the filter cutoff
    uint32_t seed;     // for the voice's noise and start phases
};

struct SectionTiming {
    int64_t start;     // sample
    double bpm;
    double beatSamples;
};

struct Score {
    std::array<std::vector<NoteEvent>, trackCount> tracks;
    std::vector<SectionTiming> timing;  // one per section
    std::vector<std::string> errors;
};

Score buildScore(const Song& song);

// Parses "D minor" / "F major" / "E dorian": root pitch class and the
// scale's seven semitone offsets. False on anything else.
bool parseKey(const char* text, int& root, std::array<int, 7>& scale);

// Parses a roman-numeral chord in a key into semitones above the key root
// (first element is the chord root, sorted ascending). False if malformed.
bool parseChord(const std::string& token, const std::array<int, 7>& scale,
                std::vector<int>& semitones);

}  // namespace music
