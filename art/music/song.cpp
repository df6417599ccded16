// song: the Dravonteks soundtrack, as tables (format in song.h).
//
// Tonal plan: D minor in space and at sea, G minor for the march and the
// tanks, E minor from the launcher through the first battles, G minor at
// the carrier, A minor for the city chase (the fastest part, 180 bpm), back
// to D minor when the Earth ends, F major for the figure and the flower and
// D for the end title. Two melodies carry it: theme A (slow, bells, opening
// and end) and theme B (the lead over the battle progressions), written in
// scale degrees so they follow every key change; where the battles come
// round again (the carrier, the city's second half) an answer phrase on the
// lead and the bell takes theme B's place.
//
// Mix plan: the battles sit at 0.75-0.85 of full level and are trimmed
// 1-4 dB on the master (most where their loudest windows are) so the
// Earth's end, at full level, is the loudest moment, and loud by density
// (a long held melody over the pad) rather than by peaks the limiter has
// to take off; the middle breathes (the carrier opens with a
// quiet hymn, the building strike and the carrier's last bars break down
// into their hits). The low end is the kick (~50 Hz) and the bass's roots,
// with the bass's sub oscillator kept faint; under 40 Hz only the impacts'
// sub drops. Each section's mastering (trim, a 160 Hz bell, a 2.5 kHz
// presence bell, a shelf at 6 kHz, the width above 150 Hz) takes the
// battles' hiss and low-mid thickness out, widens them with the bass kept
// mono, puts the climax's weight in the upper mids, and gives the calm
// close its air.
#include "song.h"

#include "shell/sceneCuts.h"

namespace music {

namespace {

using W = Wave;
using D = DrumKind;

// ------------------------------------------------------------ instruments
// One entry per Track, in Track order.
const Instrument instruments[] = {
    // A short kick, so the bass is heard between the beats.
    {.name = "kick", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::kick, .tune = 1.08f, .decay = 0.7f, .tone = 0.5f, .snap = 0.7f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.78f, .pan = 0.0f, .reverbSend = 0.02f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 2},
    {.name = "snare", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::snare, .tune = 1.0f, .decay = 1.0f, .tone = 0.55f, .snap = 0.6f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.7f, .pan = 0.05f, .reverbSend = 0.22f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 6},
    {.name = "clap", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::clap, .tune = 1.0f, .decay = 1.0f, .tone = 0.4f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.8f, .pan = -0.1f, .reverbSend = 0.3f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 2},
    {.name = "hat", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::closedHat, .tune = 1.0f, .decay = 1.0f, .tone = 0.5f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.8f, .pan = -0.35f, .reverbSend = 0.06f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 3},
    {.name = "openHat", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::openHat, .tune = 1.0f, .decay = 1.0f, .tone = 0.45f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.5f, .pan = 0.4f, .reverbSend = 0.1f,
     .delaySend = 0.0f, .duck = 0.2f, .voices = 3},
    {.name = "crash", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::crash, .tune = 1.3f, .decay = 1.5f, .tone = 0.5f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.9f, .pan = -0.25f, .reverbSend = 0.25f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 3},
    {.name = "tom", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::tom, .tune = 1.0f, .decay = 1.0f, .tone = 0.5f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.4f, .pan = -0.1f, .reverbSend = 0.25f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 8},
    {.name = "fx", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::riser, .tune = 1.0f, .decay = 1.0f, .tone = 0.5f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.45f, .pan = 0.0f, .reverbSend = 0.35f,
     .delaySend = 0.15f, .duck = 0.0f, .voices = 2},
    // Reverse cymbal swells that suck into a downbeat.
    {.name = "swell", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::reverse, .tune = 1.2f, .decay = 1.0f, .tone = 0.5f, .snap = 0.5f},
     .baseNote = 0, .gate = 1.0f, .gain = 0.5f, .pan = 0.1f, .reverbSend = 0.3f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 2},
    {.name = "impact", .kind = PatternKind::drum, .tone = {},
     .drum = {.kind = D::impact, .tune = 1.3f, .decay = 1.0f, .tone = 0.5f, .snap = 0.8f},
     .baseNote = 0, .gate = 1.0f, .gain = 1.0f, .pan = 0.0f, .reverbSend = 0.3f,
     .delaySend = 0.0f, .duck = 0.0f, .voices = 3},
    // Sine sub for the drones of the quiet sections.
    {.name = "sub", .kind = PatternKind::bass,
     .tone = {.waveA = W::sine, .cutoff = 4000.0f, .resonance = 0.0f, .keyTrack = 0.0f,
              .ampEnv = {0.5f, 1.0f, 1.0f, 1.5f}},
     .drum = {}, .baseNote = 33, .gate = 1.0f, .gain = 0.1f, .pan = 0.0f, .reverbSend = 0.0f,
     .delaySend = 0.0f, .duck = 0.3f, .voices = 3},
    // Saw + detuned pulse + a faint sub square through a 24 dB low-pass that the
    // filter envelope plucks open on every note.
    {.name = "bass", .kind = PatternKind::bass,
     .tone = {.waveA = W::saw, .waveB = W::pulse, .levelB = 0.45f, .detuneB = -8.0f,
              .subLevel = 0.15f, .pulseWidth = 0.45f, .steep = true, .cutoff = 240.0f,
              .resonance = 0.25f, .keyTrack = 0.3f, .filterEnvOctaves = 2.6f,
              .filterEnv = {0.002f, 0.35f, 0.15f, 0.15f},
              .ampEnv = {0.002f, 0.6f, 0.85f, 0.08f}, .drive = 0.3f},
     .drum = {}, .baseNote = 31, .gate = 0.92f, .gain = 0.46f, .pan = 0.0f, .reverbSend = 0.02f,
     .delaySend = 0.0f, .duck = 0.3f, .voices = 4},
    // Warm, wide supersaw pad with a slow attack, voiced from A3 up to keep
    // it out of the bass's way.
    {.name = "pad", .kind = PatternKind::chord,
     .tone = {.waveA = W::saw, .waveB = W::pulse, .levelB = 0.12f, .octaveB = 1.0f, .unison = 3,
              .unisonDetune = 22.0f, .stereoWidth = 0.85f, .steep = true, .cutoff = 1100.0f,
              .resonance = 0.1f, .keyTrack = 0.4f, .filterEnvOctaves = 0.8f,
              .filterEnv = {1.2f, 3.0f, 0.5f, 2.0f}, .ampEnv = {0.5f, 2.0f, 0.85f, 1.6f}},
     .drum = {}, .baseNote = 57, .gate = 1.0f, .gain = 0.2f, .pan = 0.0f, .reverbSend = 0.4f,
     .delaySend = 0.04f, .duck = 0.2f, .voices = 20},
    // Short brass-like chord stabs.
    {.name = "stab", .kind = PatternKind::chord,
     .tone = {.waveA = W::saw, .unison = 2, .unisonDetune = 12.0f, .stereoWidth = 0.6f,
              .cutoff = 650.0f, .resonance = 0.2f, .keyTrack = 0.4f, .filterEnvOctaves = 2.4f,
              .filterEnv = {0.003f, 0.3f, 0.15f, 0.15f}, .ampEnv = {0.004f, 0.5f, 0.45f, 0.18f},
              .drive = 0.2f},
     .drum = {}, .baseNote = 60, .gate = 0.55f, .gain = 0.17f, .pan = 0.0f, .reverbSend = 0.2f,
     .delaySend = 0.12f, .duck = 0.25f, .voices = 16},
    // Plucked pulse arpeggio, echoed across the stereo field.
    {.name = "arp", .kind = PatternKind::arp,
     .tone = {.waveA = W::pulse, .waveB = W::saw, .levelB = 0.4f, .detuneB = 7.0f,
              .pulseWidth = 0.35f, .cutoff = 900.0f, .resonance = 0.3f, .keyTrack = 0.6f,
              .filterEnvOctaves = 2.6f, .filterEnv = {0.001f, 0.25f, 0.0f, 0.1f},
              .ampEnv = {0.002f, 0.5f, 0.0f, 0.15f}},
     .drum = {}, .baseNote = 62, .gate = 0.9f, .gain = 0.17f, .pan = 0.15f, .reverbSend = 0.2f,
     .delaySend = 0.35f, .duck = 0.25f, .voices = 8},
    // Singing lead: saw over a square an octave down, delayed vibrato,
    // a touch of portamento.
    {.name = "lead", .kind = PatternKind::motif,
     .tone = {.waveA = W::saw, .waveB = W::pulse, .levelB = 0.15f, .octaveB = -1.0f, .unison = 2,
              .unisonDetune = 9.0f, .stereoWidth = 0.3f, .cutoff = 3000.0f, .resonance = 0.22f,
              .keyTrack = 0.5f, .filterEnvOctaves = 1.0f,
              .filterEnv = {0.01f, 0.5f, 0.5f, 0.3f}, .ampEnv = {0.012f, 0.6f, 0.8f, 0.3f},
              .vibratoCents = 16.0f, .vibratoRate = 5.3f, .vibratoDelay = 0.22f,
              .glideSeconds = 0.018f},
     .drum = {}, .baseNote = 64, .gate = 0.96f, .gain = 0.3f, .pan = 0.0f, .reverbSend = 0.25f,
     .delaySend = 0.2f, .duck = 0.1f, .voices = 8},
    // Two-operator FM bell: bright strike, long shimmering decay.
    {.name = "bell", .kind = PatternKind::motif,
     .tone = {.waveA = W::sine, .fmRatio = 3.5f, .fmIndex = 2.0f, .fmDecay = 0.5f,
              .cutoff = 7000.0f, .resonance = 0.0f, .keyTrack = 0.0f,
              .ampEnv = {0.002f, 3.0f, 0.0f, 2.0f}},
     .drum = {}, .baseNote = 74, .gate = 1.0f, .gain = 0.22f, .pan = -0.15f, .reverbSend = 0.45f,
     .delaySend = 0.35f, .duck = 0.0f, .voices = 16},
};

// ------------------------------------------------------------ patterns

const Pattern drumPatterns[] = {
    // kick
    {"one",      "X..............."},
    {"half",     "X.......x......."},
    {"four",     "X...x...X...x..."},
    {"halfgrv",  "X.........x....."},
    {"rock",     "X.....x.X.x....."},
    {"chase",    "X.....X...X..x.."},
    {"march",    "X.......X......."},
    {"heart",    "x..o............"},
    {"fill8",    "x.x.x.x.X.X.X.X."},
    {"fourstop", "X...x...X......."},
    // single hits at a sixteenth of the bar (impacts, crashes)
    {"at1",      ".X--------------"},
    {"at3",      "...X------------"},
    {"at5",      ".....X----------"},
    {"at8",      "........X-------"},
    {"at8o",     "........o-------"},
    {"at8g",     "........g-------"},
    {"at11",     "...........X----"},
    {"at14",     "..............X-"},
    // snare / clap
    {"back",     "....X.......X..."},
    {"three",    "........X......."},
    {"ghost",    "....X..g.g..X..g"},
    {"build8",   "o.o.o.o.x.x.x.x."},
    {"rollup",   "ggggooooxxxxXXXX"},
    {"rollstop", "ggggooooxxxX...."},
    {"rollhalf", "ggooxxXXX......."},
    {"rollsoft8", "ggggoooo........"},
    {"fill",     "....X...X.xxXXXX"},
    {"fill2",    "X.x.xxXX"},
    {"marchsn",  "X.ooX.o.X.ooXoXo"},
    {"pick",     "ggxX"},
    // hats
    {"8",        "x.o.x.o.x.o.x.o."},
    {"8stop",    "x.o.x.o.x.o....."},
    {"off",      "..x...x...x...x."},
    {"16",       "xgogxgogxgogxgog"},
    {"16stop",   "xgogxgogxgogxg.."},
    {"ticks",    "o.g.o.g.o.g.o.g."},
    // toms: 1 high, 2 mid, 3 low
    {"tomfill",  "........1.1.2.3."},
    {"cascade",  "1.1.2.2.3.3.3333"},
    {"taiko",    "3..3..3.3...3.3."},
    {"tommarch", "3.......3...3.3."},
    // risers and impacts ('-' sets the length)
    {"rise",     "x---------------"},
    {"hold",     "----------------"},  // carries a riser over the bar line
    {"rise2",    "........x-------"},
    {"rise8",    "o-------........"},
    {"hit",      "X---------------"},
    {"hitx",     "x---------------"},
    {"hito",     "o---------------"},
    // a reverse swell that ends on the twelfth sixteenth
    {"swell11",  "...o-------....."},
    // soft risers, for the breakdowns before a hit
    {"riseo",    "o---------------"},
    {"rise2o",   "........o-------"},
};

const Pattern bassPatterns[] = {
    {"pedal",     "R---------------"},
    {"eighths",   "R.R.R.R.R.R.R.R."},
    {"eighstop",  "R.R.R.R.R.R....."},
    {"gallop",    "R.RRR.RRR.RRR.RR"},
    {"drive",     "R.RR.RR.R.RR.RO."},
    {"octave",    "R.O.R.O.R.O.R.O."},
    {"march",     "R-------L-------"},
    {"sync",      "R--R--R-R--R--R-"},
    {"chase",     "R.RO.RR.R.RO.R5."},
    {"chasestop", "R.RO.RR.R.RO...."},
    {"roots4",    "R---R---R---R---"},
    {"halfpedal", "R-------........"},
    {"stop",      "R..............."},
    {"hold",      "----------------"},
    {"at1",       ".R--------------"},
    {"at11",      "...........R----"},
};

const Pattern chordPatterns[] = {
    {"whole",    "x---------------"},
    {"hold",     "----------------"},
    {"half",     "x-------x-------"},
    {"offbeat",  "..x...x...x...x."},
    {"offstop",  "..x...x...x....."},
    {"quarters", "x---x---x---x---"},
    {"eighths",  "x-x-x-x-x-x-x-x-"},
    {"hit",      "X---------------"},
    {"at8",      "........X-------"},
    {"at1",      ".X--------------"},
    {"at3",      "...X------------"},
    {"at11",     "...........X----"},
};

const Pattern arpPatterns[] = {
    {"up",        "1234123412341234"},
    {"upstop",    "123412341234...."},
    {"updown",    "1234543212345432"},
    {"slow",      "1---3---5---3---"},
    {"float",     "1.2.3.5.4.3.2.3."},
    {"chase",     "1353135313531353"},
    {"chasestop", "13531353135313.."},
};

const Pattern motifs[] = {
    // Theme A, the bells of the opening and the end (over i VI iv V).
    {"A1",     "1:6 2:2 3:4 5:4"},
    {"A2",     "3:4 2:2 1:2 6,:4 1:4"},
    {"A3",     "5:4 4:4 3:4 4:4"},
    {"A4",     "4:4 2:4 #7,:4 2:4"},
    {"Aend",   "5:4 #3:4 1:8"},
    // Theme B, the lead: one bar over each chord of the minor key.
    {"B_i",    "5:4 1':4 7:2 5:6"},
    {"B_i2",   "1':6 7:2 5:8"},
    {"B_VI",   "6:6 5:2 3:4 5:4"},
    {"B_VI2",  "1:8 7,:4 6,:4"},
    {"B_III",  "3:6 5:2 7:4 5:4"},
    {"B_VII",  "2:4 7,:4 2:4 4:4"},
    {"B_VII2", "4:6 2:2 7,:8"},
    {"B_iv",   "4:4 6:4 1':4 6:4"},
    {"B_V",    "5:4 2':4 #7:4 5:4"},
    {"B_V2",   "2':8 #7:8"},
    {"B_VI_V", "6:4 5:4 2:4 #7,:4"},
    {"B_VIs",  "6:4 5:4"},
    // The answer to theme B: it starts high and falls where theme B rises,
    // long notes on the second half of the bar, one bar per chord.
    {"Q_iv",   "1':3 6:3 4:2 6:8"},
    {"Q_V",    "5:2 #7:2 2':2 #7:2 4':4 2':4"},
    {"Q_V2",   "5:4 #7:4 2':8"},
    {"Q_i",    "3':3 2':3 1':2 5:8"},
    {"Q_VI",   "6:2 1':2 3':2 1':2 6:4 5:4"},
    {"Q_VI2",  "1':3 7:3 6:2 3:8"},
    {"Q_III",  "3':3 2':3 7:2 5:8"},
    {"Q_VII",  "2':2 7:2 4:2 7:2 2':8"},
    {"Q_VII2", "4:3 5:3 7:2 2':8"},
    // The bell's reply inside the answer's long notes.
    {"QB_iv",  "v45 r:8 1:4 6,:4"},
    {"QB_V",   "v45 r:8 2:4 #7,:4"},
    {"QB_i",   "v45 r:8 5:4 3:4"},
    {"QB_VI",  "v45 r:8 3:4 1:4"},
    {"QB_III", "v45 r:8 7:4 5:4"},
    {"QB_VII", "v45 r:8 2:4 7,:4"},
    // A broad hymn for the carrier, long notes over the same progression.
    {"H_i",    "1':12 7:2 1':2"},
    {"H_VI",   "3':8 2':4 1':4"},
    {"H_III",  "5:12 4:2 3:2"},
    {"H_VII",  "4:8 2:4 7,:4"},
    {"H_i2",   "5:6 1':2 2':8"},
    {"H_iv",   "3':8 1':8"},
    {"H_V",    "2':8 #7:8"},
    // The march (G minor): dotted calls.
    {"M_i",    "1:3 1:1 1:4 3:4 5:4"},
    {"M_VI",   "6:3 5:1 3:4 1:8"},
    {"M_iv",   "4:3 4:1 6:4 1':4 6:4"},
    {"M_V",    "5:6 #7:2 2':8"},
    // The ascent: rising over VI and VII.
    {"Up_VI",  "3:4 5:4 6:4 1':4"},
    {"Up_VII", "2':8 4':4 5':4"},
    // The city chase riff (sixteenths).
    {"R_i",    "1:2 1:1 5,:1 1:2 3:2 1:1 5,:1 1:2 4:2 3:2"},
    {"R_VI",   "6,:2 6,:1 3,:1 6,:2 1:2 6,:1 3,:1 6,:2 7,:2 1:2"},
    {"R_VII",  "7,:2 7,:1 4,:1 7,:2 2:2 7,:1 4,:1 7,:2 1:2 2:2"},
    {"R_stop", "1:2 1:1 5,:1 1:2 3:2 1:1 5,:1 1:2 5:2 r:2"},
    // Frozen glitter of bells while the picture stands still.
    {"Frozen", "v35 5':1 3':1 1':1 5:1 r:2 3':1 1':1 5:1 3:1 r:6"},
    // The climax as the Earth ends: few, long notes at full voice (each
    // new note's attack over the last one's release is a peak), the
    // leading tone held back so the tonic lands with the blast.
    {"C_0",    "v60 #7:8 v130 1':8"},
    {"C_1",    "v150 3':8 2':8"},
    {"C_2",    "v150 1':8"},
    // Figure and flower (F major), low in the bell's register.
    {"F_1",    "5,:4 3,:4 1:4 7,:4"},
    {"F_2",    "3,:6 2,:2 3,:4 5,:4"},
    {"F_3",    "4,:6 3,:2 6,:4 3,:4"},
    {"F_4",    "5,:6 4,:2 2,:8"},
    {"F_5",    "6,:6 5,:2 3,:4 1,:4"},
    {"F_6",    "4,:6 3,:2 1:8"},
};

// ------------------------------------------------------------ sections
// One per scene window, cut where the show cuts (shell/sceneCuts.h);
// beats / bars and tempo in the comments.

const Section sections[] = {
    // Space: slow and atmospheric, theme A on the bells. 4 bars, 73.8 bpm.
    {.name = "space", .start = sceneStartSeconds(scene::kSatelliteOrbit), .end = sceneEndSeconds(scene::kSatelliteOrbit), .beats = 16, .beatsPerBar = 4,
     .key = "D minor", .chords = "iadd9 VImaj7 iv7 Vsus4:2 V:2",
     .brightFrom = -1.6f, .brightTo = -0.4f, .levelFrom = 0.5f, .levelTo = 0.65f,
     .trimDb = -1.5f,
     .fx = "- - - rise",
     .sub = "pedal*4",
     .pad = "whole hold hold hold",
     .bell = "A1 A2 A3 A4"},

    // Warship: a pulse that builds to the hit at bar 11 (28.38 s) when the
    // second aircraft explodes; the band drops out for the last beat before
    // it, leaving the riser. 13 bars, 156 bpm, half-time feel.
    {.name = "warship", .start = sceneStartSeconds(scene::kWarshipAtSea), .end = sceneEndSeconds(scene::kWarshipAtSea), .beats = 52, .beatsPerBar = 4,
     .key = "D minor", .chords = "i i VI VI III III VII VII iv V i VI V",
     .brightFrom = -1.2f, .brightTo = 0.3f, .levelFrom = 0.6f, .levelTo = 1.0f,
     .trimDb = -2.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "one one half*6 four fourstop halfgrv*3",
     .snare = "-*8 build8 rollstop three three fill",
     .hat = "- - ticks ticks 8*5 8stop 16*3",
     .openHat = "-*4 off*4 - - off*3",
     .crash = "- - - - one - - - one - one - -",
     .fx = "-*9 rise - - rise2",
     .impact = "-*10 hit - -",
     .bass = "eighths*9 eighstop sync*3",
     .pad = "whole hold*9 whole hold hold",
     .stab = "-*10 hit offbeat offbeat",
     .arp = "-*4 up*5 upstop updown*3",
     .lead = "-*10 B_i B_VI B_V"},

    // Radar post: driving but lighter, octave bass and eighth hats.
    // 3 bars and a one-beat pickup, 156 bpm like the warship before it.
    {.name = "radar", .start = sceneStartSeconds(scene::kRadarPost), .end = sceneEndSeconds(scene::kRadarPost), .beats = 13, .beatsPerBar = 4,
     .key = "D minor", .chords = "i VII VI:2 V:2 V:1",
     .brightFrom = -0.4f, .brightTo = 0.0f, .levelFrom = 0.75f, .levelTo = 0.8f,
     .trimDb = -2.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "four*3 -", .snare = "back back fill pick", .hat = "8*3 -", .crash = "one - - -",
     .bass = "octave*3 stop", .pad = "whole*3 hold", .arp = "updown*3 -",
     .lead = "B_i B_VII B_VI_V -"},

    // Dogfight: 4 bars and a 2/4 bar, 154.3 bpm; the target explodes on
    // the fourth sixteenth of the short bar (44.51 s), ending on D major,
    // the dominant of the march's key.
    {.name = "dogfight", .start = sceneStartSeconds(scene::kDogfight), .end = sceneEndSeconds(scene::kDogfight), .beats = 18, .beatsPerBar = 4,
     .key = "D minor", .chords = "i VI VII i I:2",
     .brightFrom = 0.2f, .brightTo = 0.6f, .levelFrom = 0.82f, .levelTo = 0.85f,
     .trimDb = -1.5f, .lowMidDb = -13.5f, .topDb = -10.0f, .width = 1.5f,
     .kick = "rock*3 fourstop at3", .snare = "back ghost ghost fill -", .clap = "back*3 - -",
     .hat = "16*3 8stop -",
     .openHat = "off*3 - -", .crash = "one - - - at3", .impact = "-*4 at3",
     .bass = "gallop*3 eighstop -", .pad = "whole*5", .stab = "offbeat*3 - at3", .arp = "up*3 upstop -",
     .lead = "B_i B_VI B_VII - -"},

    // Soldiers marching: a march at 120 bpm in G minor, 4 bars.
    {.name = "march", .start = sceneStartSeconds(scene::kTunnelMarch), .end = sceneEndSeconds(scene::kTunnelMarch), .beats = 16, .beatsPerBar = 4,
     .key = "G minor", .chords = "i VI iv V",
     .brightFrom = -0.5f, .brightTo = 0.0f, .levelFrom = 0.85f, .levelTo = 0.9f,
     .trimDb = -1.5f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "march*4", .snare = "marchsn*4", .hat = "ticks*4", .crash = "one - - -",
     .tom = "- - tommarch tommarch",
     .bass = "march*4", .pad = "whole*4", .stab = "- - quarters quarters",
     .lead = "M_i M_VI M_iv M_V"},

    // Tank column: a lighter half-time moment. 3 bars and a one-beat
    // pickup, 156 bpm, close to the launcher's 160.
    {.name = "tanks", .start = sceneStartSeconds(scene::kTankColumn), .end = sceneEndSeconds(scene::kTankColumn), .beats = 13, .beatsPerBar = 4,
     .key = "G minor", .chords = "i iv V V:1",
     .brightFrom = -0.4f, .brightTo = 0.1f, .levelFrom = 0.75f, .levelTo = 0.8f,
     .trimDb = -1.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "halfgrv*3 -", .snare = "three three fill pick", .hat = "8*3 -", .fx = "- - rise hold",
     .bass = "sync*3 stop", .pad = "whole*3 hold", .arp = "updown*3 -"},

    // Launcher: 20 bars at 160 bpm in E minor, tension rising as the filters
    // open and the parts come in; in bar 19 the band drops out to the pad,
    // a snare roll that stops short and the risers, so the last bar, the
    // white-out (86.5-88 s: a crash, an impact and one bright held chord),
    // lands.
    {.name = "launcher", .start = sceneStartSeconds(scene::kMissileLauncher), .end = sceneEndSeconds(scene::kMissileLauncher), .beats = 80, .beatsPerBar = 4,
     .key = "E minor",
     .chords = "i i VI VI iv iv i i VI VII i i VI VI VII VII VI VII V V",
     .brightFrom = -1.6f, .brightTo = 0.7f, .levelFrom = 0.6f, .levelTo = 0.92f,
     .trimDb = -2.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "half*4 four*8 rock*4 four four - one",
     .snare = "-*4 three*4 back*4 ghost*4 back build8 rollstop one",
     .hat = "ticks*4 8*4 16*4 16*4 16 16 - -",
     .openHat = "-*8 off*8 off off - -",
     .crash = "- - - - one - - - one - - - one - - - one - - one",
     .tom = "-*17 tomfill - -",
     .fx = "-*18 rise -", .swell = "-*18 rise2 -",
     .impact = "-*19 hit",
     .sub = "-*19 pedal",
     .bass = "eighths*8 gallop*10 - pedal",
     .pad = "whole hold*3 whole hold*3 whole hold*3 whole hold*3 whole hold hold whole",
     .stab = "-*8 offbeat*10 - hit",
     .arp = "-*4 slow*4 up*4 updown*4 up up - -",
     .lead = "-*12 B_VI B_VI2 B_VII B_VII2 B_VI B_VII - -"},

    // Ascent: two majestic half-time bars at 137 bpm, a clear step down
    // from the launcher's and the battle's 160, VI - VII rising into the
    // battle's tonic.
    {.name = "ascent", .start = sceneStartSeconds(scene::kMissileAscent), .end = sceneEndSeconds(scene::kMissileAscent), .beats = 8, .beatsPerBar = 4,
     .key = "E minor", .chords = "VI VII",
     .brightFrom = 0.2f, .brightTo = 0.8f, .levelFrom = 0.95f, .levelTo = 1.0f,
     .trimDb = -2.5f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.30f,
     .kick = "halfgrv halfgrv", .snare = "three fill", .hat = "8 16", .crash = "one -",
     .fx = "- rise", .sub = "pedal pedal",
     .bass = "pedal eighths", .pad = "whole whole", .stab = "half half",
     .arp = "up up", .lead = "Up_VI Up_VII"},

    // Tank battle: full energy, 9 bars at 160 bpm; the arpeggio and eighth
    // hats carry the first four bars, the stabs and sixteenths the rest.
    {.name = "tankBattle", .start = sceneStartSeconds(scene::kTankBattle), .end = sceneEndSeconds(scene::kTankBattle), .beats = 36, .beatsPerBar = 4,
     .key = "E minor", .chords = "i VI III VII i VI iv V V",
     .brightFrom = 0.4f, .brightTo = 0.8f, .levelFrom = 0.82f, .levelTo = 0.85f,
     .trimDb = -2.5f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.55f,
     .kick = "four rock*3 four rock*3 fill8",
     .snare = "back ghost ghost fill back ghost ghost fill rollup",
     .clap = "back*8 -",
     .hat = "8*4 16*5", .openHat = "off*8 -",
     .crash = "one - - - one - - - one",
     .tom = "-*8 cascade",
     .impact = "- - - - hit - - - -",
     .bass = "drive*8 gallop", .pad = "whole*9", .stab = "-*4 offbeat*5", .arp = "up*4 -*4 up",
     .lead = "B_i B_VI B_III B_VII B_i2 B_VI B_iv B_V B_V2"},

    // Lighthouse strike: 2 bars at 160 bpm, a half-time bar while the
    // helicopter closes in, the blast on the second bar.
    {.name = "seaStrike", .start = sceneStartSeconds(scene::kSeaStrike), .end = sceneEndSeconds(scene::kSeaStrike), .beats = 8, .beatsPerBar = 4,
     .key = "E minor", .chords = "i VI",
     .brightFrom = 0.6f, .brightTo = 0.8f, .levelFrom = 0.78f, .levelTo = 0.78f,
     .trimDb = -2.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.60f,
     .kick = "halfgrv four", .snare = "three fill", .clap = "- back", .hat = "8 16",
     .openHat = "- off", .crash = "one one", .impact = "- hit",
     .bass = "sync gallop", .pad = "whole whole", .stab = "- offbeat",
     .arp = "updown updown", .lead = "B_i B_VI"},

    // Building strike: 2 bars at 160 bpm, a breakdown: the pad alone under
    // a soft riser and a reverse swell until the missile strikes on the
    // twelfth sixteenth of bar 2 (110.53 s), where the band hits together.
    // Ends on D major, the dominant of the carrier's G minor.
    {.name = "buildingStrike", .start = sceneStartSeconds(scene::kBuildingStrike), .end = sceneEndSeconds(scene::kBuildingStrike), .beats = 8, .beatsPerBar = 4,
     .key = "E minor", .chords = "iv VII",
     .brightFrom = 0.6f, .brightTo = 0.9f, .levelFrom = 0.78f, .levelTo = 0.78f,
     .trimDb = -1.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.35f,
     .kick = "- at11", .crash = "- at11",
     .fx = "riseo hold", .swell = "- swell11", .impact = "- at11",
     .bass = "- at11", .pad = "whole whole", .stab = "- at11"},

    // Carrier: broad and heroic in G minor, 13 bars and a one-beat bar at
    // 159 bpm. A hymn in long notes over pad and bass for eight bars (the
    // drums enter softly in the second half, the level rising from 0.3),
    // then three full bars with the answer to theme B, then two bars where
    // everything but the bell and the risers drops out; the band hits the
    // final explosion (130.75 s) together in the one-beat bar.
    {.name = "carrier", .start = sceneStartSeconds(scene::kCarrier), .end = sceneEndSeconds(scene::kCarrier), .beats = 53, .beatsPerBar = 4,
     .key = "G minor", .chords = "i VI III VII i VI iv V i VI III VII V V:1",
     .brightFrom = 0.0f, .brightTo = 0.7f, .levelFrom = 0.3f, .levelTo = 1.0f,
     .trimDb = -1.0f, .lowMidDb = -13.0f, .topDb = -10.0f, .width = 1.30f,
     .kick = "-*4 halfgrv*4 rock*3 - - at1",
     .snare = "-*6 three three back ghost fill - - -",
     .clap = "-*8 back*3 - - -",
     .hat = "-*6 ticks ticks 16*3 - - -",
     .openHat = "-*8 off*3 - - -",
     .crash = "one - - - - - - - one - - - - at1",
     .fx = "-*12 rise2o -", .swell = "-*12 rise2o -",
     .impact = "-*13 at1",
     .bass = "pedal*4 sync*4 drive*3 - - at1",
     .pad = "whole*11 - - whole",
     .stab = "-*8 offbeat*3 - - at1",
     .arp = "- - slow*6 -*6",
     .lead = "H_i H_VI H_III H_VII H_i2 H_VI H_iv H_V Q_i Q_VI Q_III - - -",
     .bell = "-*8 QB_i QB_VI QB_III QB_VII - -"},

    // Helicopter formation: a breakdown in the haze, two bars and a 2/4
    // bar at 150 bpm; no kick until the airfield.
    {.name = "heliFormation", .start = sceneStartSeconds(scene::kHelicopterFormation), .end = sceneEndSeconds(scene::kHelicopterFormation), .beats = 10, .beatsPerBar = 4,
     .key = "G minor", .chords = "i VII VI:2",
     .brightFrom = -0.6f, .brightTo = 0.4f, .levelFrom = 0.7f, .levelTo = 0.75f,
     .trimDb = -5.5f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .snare = "- - fill2", .hat = "16*3", .fx = "- - rise",
     .bass = "pedal pedal eighths", .pad = "whole*3",
     .arp = "up*3", .lead = "B_i B_VII2 B_VIs"},

    // Airfield strike: 4 bars at 160 bpm; the parked aircraft blow up from
    // 139 s (bar 3) while the toms roll; a riser into the chase.
    {.name = "airfield", .start = sceneStartSeconds(scene::kAirfieldStrike), .end = sceneEndSeconds(scene::kAirfieldStrike), .beats = 16, .beatsPerBar = 4,
     .key = "G minor", .chords = "i VI iv V",
     .brightFrom = 0.5f, .brightTo = 0.9f, .levelFrom = 0.75f, .levelTo = 0.75f,
     .trimDb = -4.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.65f,
     .kick = "rock*3 four", .snare = "ghost ghost fill rollup", .clap = "back back - -",
     .hat = "16*4", .crash = "one - at11 -", .tom = "- - tomfill cascade",
     .fx = "- - - rise", .swell = "- - - rise2", .impact = "- - at11 at5",
     .bass = "gallop*4", .pad = "whole*4", .stab = "offbeat*4", .arp = "up*4",
     .lead = "B_i B_VI B_iv B_V"},

    // City chase: the fastest part, 180 bpm in A minor, 21 bars and a 3/4
    // bar. The music stops dead on the sixteenth the picture freezes
    // (bar 5, 147.5 s), hangs in frozen bells over a riser until 149 s,
    // drops into a half-time bar for the slow motion, then runs on. The
    // arpeggio rests in bars 12-15 and the stabs in 14-17 while the answer
    // to theme B (lead and bell) takes the second half; the last bar drops
    // out to the risers, into the Earth's first blast.
    {.name = "city", .start = sceneStartSeconds(scene::kCityFlight), .end = sceneEndSeconds(scene::kCityFlight), .beats = 87, .beatsPerBar = 4,
     .key = "A minor",
     .chords = "i i VI VII i ivadd9 V i VI III VII i VI iv V i VI III VII VI VII VII:3",
     .brightFrom = 0.5f, .brightTo = 1.0f, .levelFrom = 0.8f, .levelTo = 0.82f,
     .trimDb = -3.0f, .lowMidDb = -9.0f, .topDb = -10.0f, .width = 1.50f,
     .kick = "chase*5 - halfgrv chase*14 -",
     .snare = "back back back ghost back - three back*3 ghost back*3 fill back*3 ghost back*2 -",
     .clap = "-*7 back*14 -",
     .hat = "16*4 16stop - - 16*4 8*4 16*6 -",
     .openHat = "off*4 - - - off*4 -*4 off*6 -",
     .crash = "one - - - - - one one - - - one - - - one - - - one - -",
     .fx = "-*21 rise", .swell = "-*5 rise -*15 rise",
     .impact = "-*6 hit -*4 hit -*3 hit -*6",
     .sub = "-*6 pedal -*15",
     .bass = "chase*4 chasestop - pedal chase*14 -",
     .pad = "whole hold hold hold whole - whole whole*14 -",
     .stab = "offbeat*4 offstop - hit offbeat*6 -*4 offbeat*4 -",
     .arp = "chase*4 chasestop - - chase*4 -*4 chase*6 -",
     .lead = "R_i R_i R_VI R_VII R_stop - - B_i B_VI B_III B_VII B_i2 B_VI "
             "Q_iv Q_V Q_i Q_VI Q_III Q_VII Q_VI2 Q_VII2 -",
     .bell = "-*5 Frozen -*7 QB_iv QB_V QB_i QB_VI QB_III QB_VII QB_VI QB_VII -"},

    // The Earth's end: the climax back in D minor, 120 bpm. A swell on A
    // major (a soft snare roll, the bass, the lead's leading tone and a
    // reverse cymbal), then the first blast on beat 3 (171 s) where the
    // pad comes in and the lead takes the tonic; the lead sings over the
    // pad and the arpeggio through the chain of explosions, one last soft
    // crash as everything sinks into black. Its weight is the lead and
    // the pad in the upper mids (the presence bell), not the low end or
    // the drums, which add peaks the limiter would have to take but
    // little loudness: no sine sub, no kick, no stabs, no roll after the
    // swell, and one impact, soft but with its full sub drop.
    {.name = "earthEnd", .start = sceneStartSeconds(scene::kExplodingEarth), .end = sceneEndSeconds(scene::kExplodingEarth), .beats = 10, .beatsPerBar = 4,
     .key = "D minor", .chords = "V:2 i:4 VI:2 i:2",
     .brightFrom = 1.0f, .brightTo = 0.5f, .levelFrom = 1.0f, .levelTo = 1.0f,
     .trimDb = -0.5f, .lowMidDb = -10.0f, .presenceDb = 4.0f, .topDb = -9.0f, .width = 1.25f,
     .snare = "rollsoft8 - -",
     .crash = "at8o - hito", .swell = "rise8 - -",
     .impact = "at8g - -",
     .bass = "halfpedal - -", .pad = "at8 hold whole",
     .arp = "- up -", .lead = "C_0 C_1 C_2"},

    // Figure and flower: calm, F major, 6 bars at 84.7 bpm; bells, pad and
    // a floating arpeggio.
    {.name = "flower", .start = sceneStartSeconds(scene::kFigureAndFlower), .end = sceneEndSeconds(scene::kFigureAndFlower), .beats = 24, .beatsPerBar = 4,
     .key = "F major", .chords = "Imaj7 iii7 IVmaj7 Vsus4:2 V:2 vi7 IVmaj7",
     .brightFrom = -1.2f, .brightTo = -0.5f, .levelFrom = 0.6f, .levelTo = 0.6f,
     .trimDb = -4.5f, .topDb = 12.0f,
     .swell = "-*5 rise2",
     .bass = "pedal*6",
     .pad = "whole hold*5", .arp = "- float*5",
     .bell = "F_1 F_2 F_3 F_4 F_5 F_6"},

    // End title: theme A once more over a soft heartbeat (one light
    // double beat a bar), resolving to D
    // major under the title; the last chord rings into the fade. 4 bars at
    // 120 bpm.
    {.name = "endTitle", .start = sceneStartSeconds(scene::kEndTitle), .end = sceneEndSeconds(scene::kEndTitle), .beats = 16, .beatsPerBar = 4,
     .key = "D minor", .chords = "iadd9 VImaj7 Vsus4:2 V:2 Iadd9",
     .brightFrom = -0.8f, .brightTo = -1.2f, .levelFrom = 0.6f, .levelTo = 0.5f,
     .trimDb = -3.0f, .topDb = 14.0f,
     .kick = "heart*4",
     .sub = "pedal*4",
     .pad = "whole hold hold hold",
     .bell = "A1 A2 A4 Aend"},
};

const Song song{
    .instruments = instruments,
    .sections = sections,
    .drumPatterns = drumPatterns,
    .bassPatterns = bassPatterns,
    .chordPatterns = chordPatterns,
    .arpPatterns = arpPatterns,
    .motifs = motifs,
    .length = 201.0,
    .fadeOut = 1.6,
    .delayBeats = 0.75f,
    .delayFeedback = 0.38f,
    .reverbRoom = 0.82f,
    .reverbDamp = 0.45f,
    // LAME's encoding leaves the decoded track 0.3 LU under the mix, so
    // the mix aims 0.3 LU over the -15.5 LUFS the shipped file should read.
    .targetLoudness = -15.2f,
    .ceiling = -1.8f,
};

}  // namespace

const Song& dravonteksSong() { return song; }

}  // namespace music
