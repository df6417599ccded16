// sequencer: song tables -> note events (see sequencer.h).
#include "sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace music {

namespace {

// Members of Section in Track order, so a track's bar line can be found
// by index.
constexpr const char* Section::*trackLines[trackCount] = {
    &Section::kick, &Section::snare, &Section::clap, &Section::hat, &Section::openHat,
    &Section::crash, &Section::tom, &Section::fx, &Section::swell, &Section::impact, &Section::sub,
    &Section::bass, &Section::pad, &Section::stab, &Section::arp, &Section::lead,
    &Section::bell};

std::vector<std::string> splitWords(const char* text) {
    std::vector<std::string> words;
    std::string w;
    for (const char* p = text ? text : ""; ; ++p) {
        if (*p == '\0' || std::isspace(static_cast<unsigned char>(*p))) {
            if (!w.empty()) words.push_back(w);
            w.clear();
            if (*p == '\0') break;
        } else {
            w += *p;
        }
    }
    return words;
}

// "a*3 b -" -> a a a b -
std::vector<std::string> expandBars(const char* text) {
    std::vector<std::string> bars;
    for (const std::string& w : splitWords(text)) {
        const size_t star = w.find('*');
        if (star == std::string::npos) {
            bars.push_back(w);
            continue;
        }
        const int n = std::atoi(w.c_str() + star + 1);
        for (int i = 0; i < n; ++i) bars.push_back(w.substr(0, star));
    }
    return bars;
}

const Pattern* findPattern(std::span<const Pattern> table, const std::string& name) {
    for (const Pattern& p : table)
        if (name == p.name) return &p;
    return nullptr;
}

// Semitone index of a pitch class with a register floor: the lowest note
// >= low that has pitch class pc.
int placeAbove(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

// Stable 32-bit mix for voice seeds.
uint32_t mixSeed(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

struct ChordSpan {
    int startStep;
    int root;                 // absolute pitch class of the chord root
    std::vector<int> tones;   // semitones above the root, ascending, root first (0)
};

// Everything an emitter needs about the bar it is filling.
struct BarContext {
    const Section* section;
    const Instrument* inst;
    int track;
    int keyRoot;
    std::array<int, 7> scale;
    const std::vector<ChordSpan>* chords;
    int firstStep;    // section step of the bar's first sixteenth
    int steps;        // sixteenths in this bar
    int totalSteps;   // sixteenths in the section
    double startSeconds, stepSeconds;
};

// Sample at which a sixteenth of the section starts.
int64_t sampleAt(const BarContext& c, int sectionStep) {
    return int64_t(std::llround((c.startSeconds + sectionStep * c.stepSeconds) * sampleRate));
}

// Same root and tones (two bars of "i" are one harmony).
bool sameChord(const ChordSpan* a, const ChordSpan* b) {
    return a && b && a->root == b->root && a->tones == b->tones;
}

// The chord sounding at a sixteenth of the section.
const ChordSpan& chordAt(const BarContext& c, int sectionStep) {
    const ChordSpan* found = &c.chords->front();
    for (const ChordSpan& s : *c.chords)
        if (s.startStep <= sectionStep) found = &s;
    return *found;
}

// Dynamics and filter opening, ramped linearly across the section.
float levelAt(const BarContext& c, int sectionStep) {
    const float u = float(sectionStep) / float(std::max(1, c.totalSteps));
    return c.section->levelFrom + (c.section->levelTo - c.section->levelFrom) * u;
}

float brightnessAt(const BarContext& c, int sectionStep) {
    const float u = float(sectionStep) / float(std::max(1, c.totalSteps));
    return c.section->brightFrom + (c.section->brightTo - c.section->brightFrom) * u;
}

// Per-track memory across bars: the notes still held at the bar line,
// which a leading '-' in the next bar extends, and the last chord voicing.
struct TrackState {
    std::vector<size_t> open;  // indices into the track's events
    int openEndStep = -1;      // section step at which they end
    std::vector<int> voicing;
    const ChordSpan* openChord = nullptr;  // harmony under the open chord notes
};

// Number of steps a note starting at i is held: itself plus following '-'.
int heldLength(const char* pat, size_t len, int i, int steps) {
    int n = 1;
    while (i + n < steps && pat[(i + n) % len] == '-') ++n;
    return n;
}

// Appends one note: written length shortened by the instrument's gate,
// velocity scaled by the section's dynamics.
void pushNote(std::vector<NoteEvent>& out, const BarContext& c, int step, int lengthSteps,
              float pitch, float vel) {
    const int64_t s0 = sampleAt(c, step);
    const int64_t s1 = sampleAt(c, step + lengthSteps);
    NoteEvent e;
    e.start = s0;
    e.length = std::max<int64_t>(1, int64_t(double(s1 - s0) * c.inst->gate));
    e.pitch = pitch;
    e.velocity = vel * levelAt(c, step);
    e.brightness = brightnessAt(c, step);
    e.seed = mixSeed(uint32_t(c.track) * 7919u + uint32_t(s0), uint32_t(pitch * 16.0f));
    out.push_back(e);
}

// Extends the notes left open by the previous bar when this bar begins
// with '-'; returns true if it did.
bool continueOpen(std::vector<NoteEvent>& out, TrackState& st, const BarContext& c,
                  int lengthSteps) {
    if (st.open.empty() || st.openEndStep != c.firstStep) return false;
    const int64_t end = sampleAt(c, c.firstStep + lengthSteps);
    for (size_t idx : st.open) {
        NoteEvent& e = out[idx];
        e.length = std::max<int64_t>(1, int64_t(double(end - e.start) * c.inst->gate));
    }
    st.openEndStep = c.firstStep + lengthSteps;
    return true;
}

// Velocity of a drum pattern character; 0 for rests and holds.
float drumVelocity(char ch) {
    switch (ch) {
    case 'X': return 1.0f;
    case 'x': return 0.78f;
    case 'o': return 0.52f;
    case 'g': return 0.32f;
    case '1': case '2': case '3': return 0.85f;
    default: return 0.0f;
    }
}

// The emitters below turn one bar of one pattern into notes.
void emitDrums(const char* pat, std::vector<NoteEvent>& out, TrackState& st, const BarContext& c) {
    const size_t len = std::strlen(pat);
    for (int i = 0; i < c.steps; ++i) {
        const char ch = pat[i % len];
        if (i == 0 && ch == '-') {
            continueOpen(out, st, c, heldLength(pat, len, 0, c.steps));
            continue;
        }
        const float vel = drumVelocity(ch);
        if (vel <= 0.0f) continue;
        const int n = heldLength(pat, len, i, c.steps);
        const float pitch = ch == '1' ? 0.0f : ch == '2' ? -4.0f : ch == '3' ? -8.0f : 0.0f;
        // A faint, fixed wobble so repeated hats are not machine-identical.
        const float wobble = 1.0f - 0.06f * float(mixSeed(uint32_t(c.firstStep + i), uint32_t(c.track)) & 255u) / 255.0f;
        pushNote(out, c, c.firstStep + i, n, pitch, vel * wobble);
        st.open = {out.size() - 1};
        st.openEndStep = c.firstStep + i + n;
    }
}

// Bass letters name chord tones relative to the chord root placed at or
// just above the register floor.
void emitBass(const char* pat, std::vector<NoteEvent>& out, TrackState& st, const BarContext& c,
              std::string& error) {
    const size_t len = std::strlen(pat);
    for (int i = 0; i < c.steps; ++i) {
        const char ch = pat[i % len];
        if (i == 0 && ch == '-') {
            continueOpen(out, st, c, heldLength(pat, len, 0, c.steps));
            continue;
        }
        if (ch == '.' || ch == '-') continue;
        const ChordSpan& chord = chordAt(c, c.firstStep + i);
        const int root = placeAbove(chord.root, c.inst->baseNote);
        int note = root;
        auto tone = [&](int idx, int fallback) {
            return idx < int(chord.tones.size()) ? chord.tones[size_t(idx)] : fallback;
        };
        switch (ch) {
        case 'R': note = root; break;
        case 'O': note = root + 12; break;
        case '5': note = root + 7; break;
        case 'L': note = root - 5; break;
        case '3': note = root + tone(1, 7); break;
        case '7': note = root + (chord.tones.size() > 3 ? chord.tones[3] % 12 : 10); break;
        default:
            error = std::string("bass pattern character '") + ch + "'";
            return;
        }
        const int n = heldLength(pat, len, i, c.steps);
        const float vel = (i % 4 == 0) ? 0.95f : 0.8f;
        pushNote(out, c, c.firstStep + i, n, float(note), vel);
        st.open = {out.size() - 1};
        st.openEndStep = c.firstStep + i + n;
    }
}

// Chooses four notes for a chord, lowest at or above `low` and none above
// low + 21, that move least from the previous voicing (sum of distances
// between sorted voices). Triads double the root or the fifth, ninth
// chords drop the fifth; adjacent semitones and a muddy low second cost
// extra.
std::vector<int> voiceChord(const ChordSpan& chord, int low, const std::vector<int>& previous) {
    std::vector<int> pcs;
    for (int t : chord.tones) pcs.push_back((chord.root + t) % 12);
    std::vector<std::vector<int>> sets;
    if (pcs.size() == 2) sets = {{pcs[0], pcs[1], pcs[0], pcs[1]}};
    else if (pcs.size() == 3) sets = {{pcs[0], pcs[1], pcs[2], pcs[0]}, {pcs[0], pcs[1], pcs[2], pcs[2]}};
    else if (pcs.size() == 4) sets = {pcs};
    else sets = {{pcs[0], pcs[1], pcs[3], pcs[4]}};
    std::vector<int> best;
    double bestCost = 1e9;
    for (size_t si = 0; si < sets.size(); ++si) {
        const std::vector<int>& set = sets[si];
        for (int code = 0; code < 81; ++code) {
            std::vector<int> v;
            for (int i = 0, c = code; i < 4; ++i, c /= 3) v.push_back(placeAbove(set[size_t(i)], low) + (c % 3) * 12);
            std::sort(v.begin(), v.end());
            if (std::adjacent_find(v.begin(), v.end()) != v.end()) continue;
            if (v.back() > low + 21 || v.back() - v.front() > 17) continue;
            double cost = 0.0;
            if (previous.size() == 4) {
                for (int i = 0; i < 4; ++i) cost += std::abs(v[size_t(i)] - previous[size_t(i)]);
            } else {
                cost = std::fabs((v.front() + v.back()) * 0.5 - (low + 10));
            }
            for (int i = 0; i < 3; ++i)
                if (v[size_t(i) + 1] - v[size_t(i)] == 1) cost += 9.0;
            if (v[1] - v[0] < 3) cost += 3.0;
            cost += 0.5 * double(si);  // prefer doubling the root
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    return best;
}

// Chord strikes voiced by voiceChord; '-' ties across the bar line while
// the harmony stays and restrikes where it changes.
void emitChords(const char* pat, std::vector<NoteEvent>& out, TrackState& st, const BarContext& c) {
    const size_t len = std::strlen(pat);
    for (int i = 0; i < c.steps; ++i) {
        const char ch = pat[i % len];
        const ChordSpan& chord = chordAt(c, c.firstStep + i);
        const bool strike = ch == 'x' || ch == 'X';
        bool extend = false;
        if (ch == '-') {
            // A hold only matters where it crosses a bar line or a chord
            // change; elsewhere the strike before it already covers it.
            const bool held = i == 0 ? (!st.open.empty() && st.openEndStep == c.firstStep)
                                     : pat[(i - 1) % len] != '.';
            const bool changed = i == 0 ? !sameChord(st.openChord, &chord)
                                        : !sameChord(&chordAt(c, c.firstStep + i - 1), &chord);
            if (!held || (i > 0 && !changed)) continue;
            extend = !changed;
        } else if (!strike) {
            continue;
        }
        // Length: up to the next non-hold step or the next chord change.
        int n = 1;
        while (i + n < c.steps && pat[(i + n) % len] == '-' &&
               sameChord(&chordAt(c, c.firstStep + i + n), &chord))
            ++n;
        if (extend) {
            continueOpen(out, st, c, n);
        } else {
            // A held chord restrikes, voiced anew, when the harmony changes.
            st.voicing = voiceChord(chord, c.inst->baseNote, st.voicing);
            const float vel = ch == 'X' ? 1.0f : 0.8f;
            st.open.clear();
            for (int note : st.voicing) {
                pushNote(out, c, c.firstStep + i, n, float(note), vel);
                st.open.push_back(out.size() - 1);
            }
            st.openEndStep = c.firstStep + i + n;
            st.openChord = &chord;
        }
        i += n - 1;
    }
}

// Arpeggio indices count chord tones upwards from the root nearest above
// the register floor.
void emitArp(const char* pat, std::vector<NoteEvent>& out, TrackState& st, const BarContext& c) {
    const size_t len = std::strlen(pat);
    for (int i = 0; i < c.steps; ++i) {
        const char ch = pat[i % len];
        if (i == 0 && ch == '-') {
            continueOpen(out, st, c, heldLength(pat, len, 0, c.steps));
            continue;
        }
        if (ch < '1' || ch > '9') continue;
        const ChordSpan& chord = chordAt(c, c.firstStep + i);
        std::vector<int> tones;
        for (int t : chord.tones) tones.push_back(t % 12);
        std::sort(tones.begin(), tones.end());
        tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
        const int root = placeAbove(chord.root, c.inst->baseNote);
        const int idx = ch - '1';
        const int note = root + tones[size_t(idx) % tones.size()] + 12 * (idx / int(tones.size()));
        const int n = heldLength(pat, len, i, c.steps);
        const float vel = (i % 4 == 0) ? 0.9f : (i % 2 == 0 ? 0.75f : 0.62f);
        pushNote(out, c, c.firstStep + i, n, float(note), vel);
        st.open = {out.size() - 1};
        st.openEndStep = c.firstStep + i + n;
    }
}

// "b3':4" -> semitones above the melody root and a length in sixteenths.
bool parseMotifToken(const std::string& tok, const std::array<int, 7>& scale, bool& rest,
                     int& semis, int& length) {
    size_t p = 0;
    int acc = 0;
    rest = false;
    if (tok[p] == 'r') {
        rest = true;
        ++p;
    } else {
        while (p < tok.size() && (tok[p] == 'b' || tok[p] == '#')) acc += tok[p++] == 'b' ? -1 : 1;
        if (p >= tok.size() || tok[p] < '1' || tok[p] > '7') return false;
        const int deg = tok[p++] - '1';
        int oct = 0;
        while (p < tok.size() && (tok[p] == '\'' || tok[p] == ',')) oct += tok[p++] == '\'' ? 1 : -1;
        semis = scale[size_t(deg)] + acc + 12 * oct;
    }
    length = 1;
    if (p < tok.size()) {
        if (tok[p] != ':') return false;
        length = std::atoi(tok.c_str() + p + 1);
        if (length <= 0) return false;
    }
    return true;
}

// Motif degrees count from the key's root placed between a fourth below
// and a tritone above the register's baseNote.
void emitMotif(const char* text, std::vector<NoteEvent>& out, TrackState& st, const BarContext& c,
               std::string& error) {
    const int melodyRoot = placeAbove(c.keyRoot, c.inst->baseNote - 5);
    int pos = 0;
    float loud = 1.0f;
    st.open.clear();
    for (const std::string& tok : splitWords(text)) {
        if (tok[0] == 'v') {
            loud = float(std::atoi(tok.c_str() + 1)) / 100.0f;
            if (loud <= 0.0f || loud > 1.5f) {
                error = "motif velocity '" + tok + "'";
                return;
            }
            continue;
        }
        bool rest = false;
        int semis = 0, length = 1;
        if (!parseMotifToken(tok, c.scale, rest, semis, length)) {
            error = "motif token '" + tok + "'";
            return;
        }
        if (pos >= c.steps) break;
        const int n = std::min(length, c.steps - pos);
        if (!rest) {
            const float vel = (pos % 4 == 0 ? 0.9f : 0.8f) * loud;
            pushNote(out, c, c.firstStep + pos, n, float(melodyRoot + semis), vel);
            st.open = {out.size() - 1};
            st.openEndStep = c.firstStep + pos + n;
        }
        pos += length;
    }
}

// Characters a pattern of each kind may hold (motifs are parsed as words).
const char* patternAlphabet(PatternKind kind) {
    switch (kind) {
    case PatternKind::drum: return "Xxog123.-";
    case PatternKind::bass: return "RO5L37.-";
    case PatternKind::chord: return "Xx.-";
    case PatternKind::arp: return "123456789.-";
    default: return nullptr;
    }
}

}  // namespace

bool parseKey(const char* text, int& root, std::array<int, 7>& scale) {
    static constexpr int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (!text || text[0] < 'A' || text[0] > 'G') return false;
    root = letters[text[0] - 'A'];
    const char* p = text + 1;
    if (*p == '#') { ++root; ++p; }
    else if (*p == 'b') { --root; ++p; }
    root = (root + 12) % 12;
    while (*p == ' ') ++p;
    if (std::strcmp(p, "major") == 0) scale = {0, 2, 4, 5, 7, 9, 11};
    else if (std::strcmp(p, "minor") == 0) scale = {0, 2, 3, 5, 7, 8, 10};
    else if (std::strcmp(p, "dorian") == 0) scale = {0, 2, 3, 5, 7, 9, 10};
    else return false;
    return true;
}

bool parseChord(const std::string& token, const std::array<int, 7>& scale,
                std::vector<int>& semitones) {
    static constexpr const char* numerals[7] = {"VII", "VI", "IV", "V", "III", "II", "I"};
    static constexpr int degrees[7] = {7, 6, 4, 5, 3, 2, 1};
    size_t p = 0;
    int acc = 0;
    while (p < token.size() && (token[p] == 'b' || token[p] == '#')) acc += token[p++] == 'b' ? -1 : 1;
    int degree = 0;
    bool major = false;
    for (int i = 0; i < 7 && degree == 0; ++i) {
        const size_t n = std::strlen(numerals[i]);
        if (token.size() < p + n) continue;
        bool upper = true, lower = true;
        for (size_t k = 0; k < n; ++k) {
            upper = upper && token[p + k] == numerals[i][k];
            lower = lower && token[p + k] == char(std::tolower(numerals[i][k]));
        }
        if (upper || lower) {
            degree = degrees[i];
            major = upper;
            p += n;
        }
    }
    if (degree == 0) return false;
    const std::string suffix = token.substr(p);
    const int third = major ? 4 : 3;
    std::vector<int> iv;
    if (suffix.empty()) iv = {0, third, 7};
    else if (suffix == "7") iv = {0, third, 7, 10};
    else if (suffix == "maj7") iv = {0, third, 7, 11};
    else if (suffix == "9") iv = {0, third, 7, 10, 14};
    else if (suffix == "maj9") iv = {0, third, 7, 11, 14};
    else if (suffix == "add9") iv = {0, third, 7, 14};
    else if (suffix == "sus2") iv = {0, 2, 7};
    else if (suffix == "sus4") iv = {0, 5, 7};
    else if (suffix == "5") iv = {0, 7};
    else if (suffix == "6") iv = {0, third, 7, 9};
    else if (suffix == "dim") iv = {0, 3, 6};
    else return false;
    const int root = scale[size_t(degree - 1)] + acc;
    semitones.clear();
    for (int v : iv) semitones.push_back(root + v);
    return true;
}

Score buildScore(const Song& song) {
    Score score;
    std::array<TrackState, trackCount> states;
    if (int(song.instruments.size()) != trackCount) {
        score.errors.push_back("instrument table must have one entry per track");
        return score;
    }
    double expectedStart = 0.0;
    for (const Section& sec : song.sections) {
        auto fail = [&](const std::string& what) {
            score.errors.push_back(std::string(sec.name) + ": " + what);
        };
        if (std::fabs(sec.start - expectedStart) > 1e-9) fail("does not start where the previous ended");
        expectedStart = sec.end;
        const double seconds = sec.end - sec.start;
        if (seconds <= 0.0 || sec.beats <= 0 || sec.beatsPerBar <= 0) {
            fail("empty section");
            continue;
        }
        const double beatSeconds = seconds / sec.beats;
        SectionTiming timing;
        timing.start = int64_t(std::llround(sec.start * sampleRate));
        timing.bpm = 60.0 / beatSeconds;
        timing.beatSamples = beatSeconds * sampleRate;
        score.timing.push_back(timing);

        BarContext c{};
        c.section = &sec;
        c.startSeconds = sec.start;
        c.stepSeconds = beatSeconds / 4.0;
        c.totalSteps = sec.beats * 4;
        if (!parseKey(sec.key, c.keyRoot, c.scale)) {
            fail(std::string("key '") + (sec.key ? sec.key : "") + "'");
            continue;
        }

        // Chord line: one chord per bar unless ":beats" is given.
        std::vector<ChordSpan> chords;
        int step = 0;
        for (const std::string& tok : splitWords(sec.chords)) {
            const size_t colon = tok.find(':');
            const int beats = colon == std::string::npos ? sec.beatsPerBar : std::atoi(tok.c_str() + colon + 1);
            std::vector<int> semis;
            if (beats <= 0 || !parseChord(tok.substr(0, colon), c.scale, semis)) {
                fail("chord '" + tok + "'");
                break;
            }
            ChordSpan span;
            span.startStep = step;
            span.root = (c.keyRoot + semis[0] + 120) % 12;
            for (int s : semis) span.tones.push_back(s - semis[0]);
            chords.push_back(span);
            step += beats * 4;
        }
        if (chords.empty()) {
            fail("no chords");
            continue;
        }
        if (step < c.totalSteps) fail("chords cover fewer beats than the section");
        c.chords = &chords;

        const int stepsPerBar = sec.beatsPerBar * 4;
        const int bars = (c.totalSteps + stepsPerBar - 1) / stepsPerBar;
        for (int t = 0; t < trackCount; ++t) {
            const char* line = sec.*trackLines[t];
            if (!line || !*line) continue;
            const Instrument& inst = song.instruments[size_t(t)];
            c.inst = &inst;
            c.track = t;
            const std::vector<std::string> names = expandBars(line);
            if (int(names.size()) != bars) {
                fail(std::string(inst.name) + " has " + std::to_string(names.size()) + " bars, section has " +
                     std::to_string(bars));
                continue;
            }
            for (int b = 0; b < bars; ++b) {
                if (names[size_t(b)] == "-") continue;
                std::span<const Pattern> table;
                switch (inst.kind) {
                case PatternKind::drum: table = song.drumPatterns; break;
                case PatternKind::bass: table = song.bassPatterns; break;
                case PatternKind::chord: table = song.chordPatterns; break;
                case PatternKind::arp: table = song.arpPatterns; break;
                case PatternKind::motif: table = song.motifs; break;
                }
                const Pattern* pat = findPattern(table, names[size_t(b)]);
                if (!pat || !*pat->steps) {
                    fail(std::string(inst.name) + " pattern '" + names[size_t(b)] + "' not found");
                    continue;
                }
                const char* alphabet = patternAlphabet(inst.kind);
                if (alphabet && std::strspn(pat->steps, alphabet) != std::strlen(pat->steps)) {
                    fail(std::string(inst.name) + " pattern '" + pat->name + "' has a character outside \"" +
                         alphabet + "\"");
                    continue;
                }
                c.firstStep = b * stepsPerBar;
                c.steps = std::min(stepsPerBar, c.totalSteps - c.firstStep);
                std::vector<NoteEvent>& out = score.tracks[size_t(t)];
                TrackState& st = states[size_t(t)];
                std::string error;
                switch (inst.kind) {
                case PatternKind::drum: emitDrums(pat->steps, out, st, c); break;
                case PatternKind::bass: emitBass(pat->steps, out, st, c, error); break;
                case PatternKind::chord: emitChords(pat->steps, out, st, c); break;
                case PatternKind::arp: emitArp(pat->steps, out, st, c); break;
                case PatternKind::motif: emitMotif(pat->steps, out, st, c, error); break;
                }
                if (!error.empty()) fail(std::string(inst.name) + " bar " + std::to_string(b + 1) + ": " + error);
            }
        }
        // Open notes do not carry across a section boundary (different
        // tempo and key); a leading '-' there starts nothing.
        for (TrackState& st : states) {
            st.open.clear();
            st.openEndStep = -1;
            st.openChord = nullptr;
        }
    }
    for (auto& events : score.tracks) {
        std::stable_sort(events.begin(), events.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    }
    return score;
}

}  // namespace music
