// song: the soundtrack as data, separate from the synthesizer.
//
// The piece is a list of Sections, one per scene window of the show. Each
// section fills its window exactly: it names how many beats it holds and
// the tempo follows (beats * 60 / seconds), so every tempo and key change
// lands on a scene cut. Inside a section every track plays one pattern per
// bar, written as a line of pattern names:
//
//   .kick = "half*4 four*8 fill",   // "name*N" repeats, "-" is a silent bar
//
// Patterns are strings with one character per sixteenth note (16 for a 4/4
// bar; shorter patterns loop, longer ones are cut at the bar line):
//
//   drums   X accent, x hit, o soft, g ghost, 1 2 3 toms high/mid/low,
//           - holds (sets the length of risers and swells), . rest
//   bass    R root, O octave up, 5 fifth, L fifth below, 3 third,
//           7 seventh of the chord, - hold, . rest
//   chords  X accented chord, x chord, - hold, . rest (voiced with the
//           smallest movement from the previous chord)
//   arps    1..9 chord tones upwards from the track's register, - hold, . rest
//   motifs  space-separated scale degrees with lengths in sixteenths:
//           "1:4 b3:2 5,:2 r:8"  (b/# alter, ' octave up, , octave down,
//           r rest); degrees follow the section's key and mode; "v40"
//           plays the notes after it at 40 % velocity
//
// Chords are roman numerals in the section's key, one per bar unless a
// length in beats follows: "i VI:2 VII:2 V7". Upper case is major, lower
// case minor; suffixes 7, maj7, 9, maj9, add9, sus2, sus4, 5, 6, dim.
//
// Instruments (synth.h settings plus mixer levels) are one table indexed
// by Track. To change the music, edit song.cpp only.
#pragma once

#include <cstdint>
#include <span>

#include "synth.h"

namespace music {

enum class Track : uint8_t {
    kick, snare, clap, hat, openHat, crash, tom, fx, swell, impact,
    sub, bass, pad, stab, arp, lead, bell,
    count
};
constexpr int trackCount = int(Track::count);

enum class PatternKind : uint8_t { drum, bass, chord, arp, motif };

struct Instrument {
    const char* name;
    PatternKind kind;
    ToneSettings tone;   // pitched tracks
    DrumSettings drum;   // drum tracks
    int baseNote;        // lowest note of the register (MIDI)
    float gate;          // fraction of the written length a note sounds
    float gain;          // linear
    float pan;           // -1 left .. 1 right
    float reverbSend;
    float delaySend;
    float duck;          // 0..1: how far the kick pushes the track down
    int voices;          // polyphony
};

struct Pattern {
    const char* name;
    const char* steps;
};

struct Section {
    const char* name;
    double start, end;   // seconds of the show
    int beats;           // beats in the window; tempo = beats * 60 / (end - start)
    int beatsPerBar;
    const char* key;     // "D minor", "F major", "E dorian"
    const char* chords;
    float brightFrom, brightTo;  // filter opening (octaves) across the section
    float levelFrom = 1.0f, levelTo = 1.0f;  // dynamics: velocity scale across the section
    // Mastering, per section (eased over 40 ms at the cut): a gain trim,
    // a bell at 160 Hz, a bell at 2.5 kHz (presence), a shelf from 6 kHz
    // (dB each) and the stereo width above 150 Hz (the side signal's gain;
    // under 150 Hz the side is removed so the bass stays mono).
    float trimDb = 0.0f;
    float lowMidDb = 0.0f;
    float presenceDb = 0.0f;
    float topDb = 0.0f;
    float width = 1.0f;
    // One pattern name per bar for each track; nullptr or "" = silent.
    const char* kick = nullptr;
    const char* snare = nullptr;
    const char* clap = nullptr;
    const char* hat = nullptr;
    const char* openHat = nullptr;
    const char* crash = nullptr;
    const char* tom = nullptr;
    const char* fx = nullptr;
    const char* swell = nullptr;
    const char* impact = nullptr;
    const char* sub = nullptr;
    const char* bass = nullptr;
    const char* pad = nullptr;
    const char* stab = nullptr;
    const char* arp = nullptr;
    const char* lead = nullptr;
    const char* bell = nullptr;
};

struct Song {
    std::span<const Instrument> instruments;  // trackCount entries, Track order
    std::span<const Section> sections;        // in time order, gap-free
    std::span<const Pattern> drumPatterns;
    std::span<const Pattern> bassPatterns;
    std::span<const Pattern> chordPatterns;
    std::span<const Pattern> arpPatterns;
    std::span<const Pattern> motifs;
    double length;            // seconds rendered
    double fadeOut;           // seconds of fade at the very end
    float delayBeats;         // echo time in beats of the current section
    float delayFeedback;
    float reverbRoom, reverbDamp;
    float targetLoudness;     // integrated LUFS of the finished piece
    float ceiling;            // sample peak limit, dBFS
};

// The Dravonteks soundtrack.
const Song& dravonteksSong();

}  // namespace music
