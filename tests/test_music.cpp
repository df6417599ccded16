// Soundtrack generator: song tables, tempo map, determinism, and the
// properties of the built track.mp3 as a decoder sees it (length, peak,
// loudness, no dead air, sections that sound different at the scene cuts).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "loudness.h"
#include "render.h"
#include "report.h"
#include "sequencer.h"
#include "shell/sceneCuts.h"
#include "song.h"

namespace {

using music::sampleRate;


const music::Score& songScore() {
    static const music::Score score = music::buildScore(music::dravonteksSong());
    return score;
}

TEST(MusicSong, TablesParseWithoutErrors) {
    for (const std::string& e : songScore().errors) ADD_FAILURE() << e;
}

TEST(MusicSong, SectionsStartOnSceneCutsAndFillTheirWindows) {
    const music::Song& song = music::dravonteksSong();
    ASSERT_EQ(song.sections.size(), size_t(kSceneCount));
    ASSERT_EQ(songScore().timing.size(), size_t(kSceneCount));
    for (size_t i = 0; i < song.sections.size(); ++i) {
        const music::Section& s = song.sections[i];
        const double cut = kSceneCuts[i].start / 1000.0;
        EXPECT_DOUBLE_EQ(s.start, cut) << s.name;
        EXPECT_EQ(songScore().timing[i].start, std::llround(cut * sampleRate)) << s.name;
        // Whole beats fill the window exactly at the section's tempo.
        const double beats = (s.end - s.start) * songScore().timing[i].bpm / 60.0;
        EXPECT_NEAR(beats, s.beats, 1e-9) << s.name;
    }
    EXPECT_DOUBLE_EQ(song.sections.back().end, 200.0);
    EXPECT_GE(song.length, 200.5);
}

TEST(MusicSong, NotesStayInsideTheirSectionAndThePiece) {
    const music::Song& song = music::dravonteksSong();
    const int64_t end = std::llround(song.length * sampleRate);
    for (int t = 0; t < music::trackCount; ++t) {
        for (const music::NoteEvent& e : songScore().tracks[size_t(t)]) {
            ASSERT_GE(e.start, 0) << song.instruments[size_t(t)].name;
            ASSERT_LT(e.start + e.length, end) << song.instruments[size_t(t)].name;
            ASSERT_GT(e.velocity, 0.0f);
        }
    }
    // Every section has a bass line or a pad: no scene without harmony.
    for (const music::Section& s : song.sections)
        EXPECT_TRUE((s.pad && *s.pad) || (s.bass && *s.bass)) << s.name;
}

// The explosions, the white-out and the Earth's first blast each have an
// impact placed on them by the score.
TEST(MusicSong, HitsLandOnTheShowsEvents) {
    struct Case { music::Track track; double seconds; const char* what; };
    const Case cases[] = {
        {music::Track::impact, 28.4, "second aircraft explodes"},
        {music::Track::impact, 44.5, "dogfight target explodes"},
        {music::Track::impact, 86.5, "white-out"},
        {music::Track::impact, 110.5, "building strike"},
        {music::Track::impact, 130.75, "the carrier's last explosion"},
        {music::Track::impact, 149.0, "the end of the city's freeze"},
        {music::Track::impact, 171.0, "the Earth's first blast"},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const music::NoteEvent& e : songScore().tracks[size_t(c.track)])
            found = found || std::fabs(double(e.start) / sampleRate - c.seconds) < 0.05;
        EXPECT_TRUE(found) << c.what << " at " << c.seconds << " s";
    }
}

// The missile's ascent sits between the launcher and the tank battle:
// its tempo either matches theirs or changes clearly (10 % or more), never
// a few per cent that only sounds like a drag.
TEST(MusicSong, AscentTempoMatchesOrClearlyChanges) {
    const music::Song& song = music::dravonteksSong();
    auto bpm = [&](int32_t scene) {
        const music::Section& s = song.sections[size_t(scene)];
        return s.beats * 60.0 / (s.end - s.start);
    };
    for (int32_t neighbour : {scene::kMissileLauncher, scene::kTankBattle}) {
        const double change = std::fabs(bpm(scene::kMissileAscent) / bpm(neighbour) - 1.0);
        EXPECT_TRUE(change < 0.005 || change >= 0.10)
            << song.sections[size_t(neighbour)].name << ": " << 100.0 * change << " %";
    }
}

// While the picture stands still (147.5-149 s) the band stops: no drum,
// bass or melody note starts, though the bar before is full.
TEST(MusicSong, BandStopsForTheFreezeFrame) {
    const music::Track band[] = {music::Track::kick, music::Track::snare, music::Track::hat,
                                 music::Track::bass, music::Track::lead, music::Track::stab};
    for (music::Track t : band) {
        int before = 0, during = 0;
        for (const music::NoteEvent& e : songScore().tracks[size_t(t)]) {
            const double s = double(e.start) / sampleRate;
            before += s >= 146.4 && s < 147.45;
            during += s >= 147.45 && s < 148.99;
        }
        EXPECT_GT(before, 0) << music::dravonteksSong().instruments[size_t(t)].name;
        EXPECT_EQ(during, 0) << music::dravonteksSong().instruments[size_t(t)].name;
    }
}

TEST(MusicSong, KeysAndRomanNumeralChords) {
    struct Case { const char* key; const char* chord; std::vector<int> pitchClasses; };
    // Pitch classes from the chord root upwards (C = 0).
    const Case cases[] = {
        {"D minor", "i", {2, 5, 9}},
        {"D minor", "VI", {10, 2, 5}},
        {"D minor", "V7", {9, 1, 4, 7}},      // the raised third of the dominant
        {"D minor", "iv7", {7, 10, 2, 5}},
        {"D minor", "iadd9", {2, 5, 9, 4}},
        {"E minor", "VII", {2, 6, 9}},
        {"G minor", "bII", {8, 0, 3}},
        {"F major", "Imaj7", {5, 9, 0, 4}},
        {"F major", "iii7", {9, 0, 4, 7}},
        {"A minor", "ivadd9", {2, 5, 9, 4}},
        {"A minor", "Vsus4", {4, 9, 11}},
    };
    for (const Case& c : cases) {
        int root = 0;
        std::array<int, 7> scale{};
        ASSERT_TRUE(music::parseKey(c.key, root, scale)) << c.key;
        std::vector<int> semis;
        ASSERT_TRUE(music::parseChord(c.chord, scale, semis)) << c.chord;
        std::vector<int> pcs;
        for (int s : semis) pcs.push_back((root + s) % 12);
        EXPECT_EQ(pcs, c.pitchClasses) << c.key << " " << c.chord;
    }
    int root = 0;
    std::array<int, 7> scale{};
    std::vector<int> semis;
    EXPECT_FALSE(music::parseKey("H minor", root, scale));
    EXPECT_FALSE(music::parseKey("D lydian", root, scale));
    ASSERT_TRUE(music::parseKey("D minor", root, scale));
    EXPECT_FALSE(music::parseChord("VIII", scale, semis));
    EXPECT_FALSE(music::parseChord("ix", scale, semis));
    EXPECT_FALSE(music::parseChord("Vmaj13", scale, semis));
}

// A one-section song on the real instruments, with small pattern tables,
// for checking how the sequencer reads the tables.
struct MiniSong {
    std::vector<music::Section> sections;
    std::vector<music::Pattern> drums{{"k", "X...x..."}, {"bad", "X..y"}};
    std::vector<music::Pattern> bass{{"roots", "R...O...5...L..."}};
    std::vector<music::Pattern> chords{{"whole", "x---------------"}, {"hold", "----------------"}};
    std::vector<music::Pattern> arps{{"up", "1234"}};
    std::vector<music::Pattern> motifs{{"m", "1:4 3:4 r:4 5':4"}, {"bad", "1:4 q:4"}};

    explicit MiniSong(const music::Section& s) : sections{s} {}
    music::Score score() const {
        music::Song song = music::dravonteksSong();
        song.sections = sections;
        song.drumPatterns = drums;
        song.bassPatterns = bass;
        song.chordPatterns = chords;
        song.arpPatterns = arps;
        song.motifs = motifs;
        return music::buildScore(song);
    }
};

// Four bars of 4/4 at 120 bpm in D minor.
music::Section miniSection() {
    return music::Section{.name = "mini", .start = 0.0, .end = 8.0, .beats = 16, .beatsPerBar = 4,
                          .key = "D minor", .chords = "i i VI VI", .brightFrom = 0.0f, .brightTo = 0.0f};
}

TEST(MusicSequencer, HeldChordsTieAcrossBarsAndRestrikeOnAChange) {
    music::Section s = miniSection();
    s.pad = "whole hold hold hold";
    const music::Score score = MiniSong(s).score();
    ASSERT_TRUE(score.errors.empty()) << score.errors.front();
    const auto& pad = score.tracks[size_t(music::Track::pad)];
    ASSERT_EQ(pad.size(), 8u);  // two strikes of four notes
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pad[i].start, 0);
        EXPECT_EQ(pad[i].length, 4 * sampleRate);  // i held through bar 2
        EXPECT_EQ(pad[i + 4].start, 4 * sampleRate);
    }
    // The Bb chord (VI) is voiced close to the D minor chord before it.
    int moved = 0;
    for (size_t i = 0; i < 4; ++i) moved += std::abs(int(pad[i + 4].pitch - pad[i].pitch));
    EXPECT_LE(moved, 4);
}

TEST(MusicSequencer, BassAndMotifsFollowChordAndKey) {
    music::Section s = miniSection();
    s.bass = "roots - - -";
    s.lead = "m - - -";
    const music::Score score = MiniSong(s).score();
    ASSERT_TRUE(score.errors.empty()) << score.errors.front();
    std::vector<float> bass, lead;
    for (const auto& e : score.tracks[size_t(music::Track::bass)]) bass.push_back(e.pitch);
    for (const auto& e : score.tracks[size_t(music::Track::lead)]) lead.push_back(e.pitch);
    // D2, D3, A2 and the A below: root, octave, fifth, fifth below.
    EXPECT_EQ(bass, (std::vector<float>{38, 50, 45, 33}));
    // D4, F4, (rest), A5: degrees 1, 3 and 5 an octave up.
    EXPECT_EQ(lead, (std::vector<float>{62, 65, 81}));
    EXPECT_EQ(score.tracks[size_t(music::Track::lead)][2].start, 3 * sampleRate / 2);
}

TEST(MusicSequencer, BrokenTablesAreReported) {
    struct Case { const char* what; void (*edit)(music::Section&); };
    const Case cases[] = {
        {"unknown pattern", [](music::Section& s) { s.kick = "k k nope k"; }},
        {"too few bars", [](music::Section& s) { s.kick = "k k k"; }},
        {"bad character", [](music::Section& s) { s.kick = "bad - - -"; }},
        {"bad chord", [](music::Section& s) { s.chords = "i i VIII VI"; }},
        {"chords too short", [](music::Section& s) { s.chords = "i i VI"; }},
        {"bad key", [](music::Section& s) { s.key = "D locrian"; }},
        {"bad motif", [](music::Section& s) { s.lead = "bad - - -"; }},
        {"gap before the section", [](music::Section& s) { s.start = 0.5; }},
    };
    for (const Case& c : cases) {
        music::Section s = miniSection();
        c.edit(s);
        EXPECT_FALSE(MiniSong(s).score().errors.empty()) << c.what;
    }
    EXPECT_TRUE(MiniSong(miniSection()).score().errors.empty());
}

TEST(MusicRender, SameSongRendersToTheSamePcm) {
    const music::Song& song = music::dravonteksSong();
    const auto a = music::toPcm16(music::renderSong(song, songScore(), 16.0));
    const auto b = music::toPcm16(music::renderSong(song, songScore(), 16.0));
    ASSERT_EQ(a.size(), size_t(16 * sampleRate * 2));
    EXPECT_EQ(music::hashPcm(a), music::hashPcm(b));
    // And it is not a trivially silent buffer.
    int16_t peak = 0;
    for (int16_t s : a) peak = std::max<int16_t>(peak, int16_t(std::abs(int(s))));
    EXPECT_GT(peak, 3000);
}

// The climax is loud because it is dense, not because the limiter
// squashes it: over the Earth's end the limiter takes 3 dB at most and
// more than 1 dB for under a tenth of the scene. Its meter exists only
// inside the render, so this renders the whole piece (the loudness target
// is the whole track's).
TEST(MusicRender, TheClimaxIsLoudWithoutHeavyLimiting) {
    const music::Song& song = music::dravonteksSong();
    const music::Mix mix = music::renderSong(song, songScore(), song.length);
    const auto reports = music::reportSections(song, mix.left, mix.right, mix.reductionDb);
    const music::SectionReport& climax = reports[size_t(scene::kExplodingEarth)];
    EXPECT_LE(climax.reductionMax, 3.0) << "deepest at " << climax.reductionMaxAt << " s";
    EXPECT_LT(climax.reductionOver1, 0.10);
}

// The report's band meter, on pure tones: a 30 Hz sine lands in the
// 20-40 Hz band and an 80 Hz one in 40-120 Hz, each far under in the other
// (the low-end check of the track relies on this separation).
TEST(MusicReport, BandLevelSeparatesSubFromBass) {
    auto sine = [](float hz) {
        std::vector<float> x(2 * sampleRate);
        for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(2.0f * music::pi * hz * float(i) / sampleRate);
        return x;
    };
    const std::vector<float> sub = sine(30.0f), bass = sine(80.0f);
    const size_t from = sampleRate / 2, to = sub.size();  // past the filters' settling
    const double subInSub = music::bandLevel(sub, sub, from, to, 20.0f, 40.0f);
    const double bassInLow = music::bandLevel(bass, bass, from, to, 40.0f, 120.0f);
    // A full-scale sine is -3 dB RMS; the band edges take a few dB off.
    EXPECT_GT(subInSub, -9.0);
    EXPECT_GT(bassInLow, -9.0);
    EXPECT_LT(music::bandLevel(bass, bass, from, to, 20.0f, 40.0f), bassInLow - 20.0);
    EXPECT_LT(music::bandLevel(sub, sub, from, to, 40.0f, 120.0f), subInSub - 8.0);
}

// ------------------------------------------------------------ track.mp3

struct DecodedTrack {
    std::vector<float> left, right;
    std::string error;
};

// The built track as ffmpeg decodes it (the show's decoder sees the same
// stream): stereo float at 44100 Hz.
const DecodedTrack& decodedTrack() {
    static const DecodedTrack track = [] {
        DecodedTrack t;
        const std::string cmd = std::string("ffmpeg -v error -i '") + DRAV_TRACK_MP3 +
                                "' -f s16le -ac 2 -ar 44100 - 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            t.error = "cannot run ffmpeg";
            return t;
        }
        int16_t buf[8192];
        size_t n;
        while ((n = std::fread(buf, 2, 8192, p)) > 0) {
            for (size_t i = 0; i + 1 < n; i += 2) {
                t.left.push_back(buf[i] / 32768.0f);
                t.right.push_back(buf[i + 1] / 32768.0f);
            }
        }
        if (pclose(p) != 0 || t.left.empty()) t.error = "ffmpeg could not decode " DRAV_TRACK_MP3;
        return t;
    }();
    return track;
}

class MusicTrack : public testing::Test {
protected:
    void SetUp() override {
        if (!decodedTrack().error.empty()) GTEST_FAIL() << decodedTrack().error;
    }
    const std::vector<float>& left() const { return decodedTrack().left; }
    const std::vector<float>& right() const { return decodedTrack().right; }
    size_t at(double seconds) const {
        return std::min(left().size(), size_t(std::llround(seconds * sampleRate)));
    }
    double loudness(double from, double to) const {
        return music::spanLoudness(left(), right(), at(from), at(to));
    }
};

TEST_F(MusicTrack, DecodesToTheSongsLength) {
    const double seconds = double(left().size()) / sampleRate;
    EXPECT_GE(seconds, 200.5);
    EXPECT_NEAR(seconds, music::dravonteksSong().length, 0.06);

    // ffprobe reads the same duration from the stream's info tag.
    FILE* p = popen((std::string("ffprobe -v error -show_entries format=duration -of csv=p=0 '") +
                     DRAV_TRACK_MP3 + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    ASSERT_TRUE(read);
    EXPECT_NEAR(std::atof(line), music::dravonteksSong().length, 0.06);
}

// The show plays the file through SDL2_mixer: it must load there as MP3
// music with the full length.
TEST_F(MusicTrack, LoadsInTheShowsMixer) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Music* music = Mix_LoadMUS(DRAV_TRACK_MP3);
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music) {
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        EXPECT_NEAR(Mix_MusicDuration(music), music::dravonteksSong().length, 0.06);
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The show starts the picture and the music together only if the mixer's
// decoder skips the encoder's delay the way the file's gapless header
// says (ffmpeg does). The first second as SDL2_mixer plays it (captured
// after the mix, the dummy driver keeping time) must match ffmpeg's decode
// sample for sample, not one MP3 frame or one encoder delay later.
TEST_F(MusicTrack, ShowsMixerStartsOnTheFirstSample) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Music* music = Mix_LoadMUS(DRAV_TRACK_MP3);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    static std::vector<int16_t> played;
    played.clear();
    played.reserve(size_t(sampleRate) * 4);
    Mix_SetPostMix([](void*, Uint8* stream, int len) {
        const int16_t* s = reinterpret_cast<const int16_t*>(stream);
        if (played.size() + size_t(len / 2) <= played.capacity()) played.insert(played.end(), s, s + len / 2);
    }, nullptr);
    // Started with the device locked, so the first captured buffer begins
    // with the music's first sample.
    SDL_LockAudio();
    Mix_PlayMusic(music, 0);
    SDL_UnlockAudio();
    for (int wait = 0; wait < 300; ++wait) {
        SDL_LockAudio();
        const bool full = played.size() >= size_t(sampleRate) * 2;
        SDL_UnlockAudio();
        if (full) break;
        SDL_Delay(10);
    }
    SDL_LockAudio();
    Mix_SetPostMix(nullptr, nullptr);
    SDL_UnlockAudio();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ASSERT_GE(played.size(), size_t(sampleRate) * 2);
    // Residual of the mixer's output against ffmpeg's, shifted by lag
    // sample frames, in dB under ffmpeg's energy (0.1-0.9 s).
    auto residual = [&](int lag) {
        double error = 0.0, energy = 0.0;
        for (size_t i = size_t(sampleRate) / 10; i < size_t(sampleRate) * 9 / 10; ++i) {
            const float ref = left()[i];
            const float got = played[2 * size_t(int(i) + lag)] / 32768.0f;
            error += double(got - ref) * (got - ref);
            energy += double(ref) * ref;
        }
        return 10.0 * std::log10(error / energy + 1e-30);
    };
    EXPECT_LT(residual(0), -60.0);
    for (int lag : {576, 1105, 1152})  // a decoder delay, an encoder delay and delay, a frame
        EXPECT_GT(residual(lag), -20.0) << lag;
}

TEST_F(MusicTrack, PeakStaysUnderMinusHalfDecibel) {
    float peak = 0.0f;
    for (size_t i = 0; i < left().size(); ++i)
        peak = std::max(peak, std::max(std::fabs(left()[i]), std::fabs(right()[i])));
    EXPECT_LT(20.0 * std::log10(peak), -0.5);
    EXPECT_GT(20.0 * std::log10(peak), -6.0);  // and it is not far too quiet
}

// The file as shipped reads the mix's -15.5 LUFS target: the generator
// makes up what the encoding takes.
TEST_F(MusicTrack, IntegratedLoudnessIsTheTarget) {
    const double lufs = music::integratedLoudness(left(), right(), 0, left().size());
    EXPECT_NEAR(lufs, -15.5, 0.15);
}

TEST_F(MusicTrack, NoSilenceLongerThanTwoSecondsInsideThePiece) {
    // 50 ms windows under -60 dBFS RMS count as silent.
    const size_t win = sampleRate / 20;
    double silentRun = 0.0, longest = 0.0, longestAt = 0.0;
    for (size_t i = 0; i + win <= at(199.5); i += win) {
        double sum = 0.0;
        for (size_t k = i; k < i + win; ++k) sum += left()[k] * left()[k] + right()[k] * right()[k];
        const double db = 10.0 * std::log10(sum / double(2 * win) + 1e-20);
        silentRun = db < -60.0 ? silentRun + 0.05 : 0.0;
        if (silentRun > longest) {
            longest = silentRun;
            longestAt = double(i) / sampleRate;
        }
    }
    EXPECT_LE(longest, 2.0) << "silent until " << longestAt << " s";
}

// Neighbouring sections differ in level or spectral balance: the octave
// band levels (63 Hz to 8 kHz) of the two seconds before and after each
// cut are compared, and at least one band moves by 1.5 dB.
TEST_F(MusicTrack, SectionsChangeAtTheSceneCuts) {
    constexpr float centres[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
    auto bands = [&](double from, double to) {
        std::array<double, std::size(centres)> level{};
        for (size_t b = 0; b < std::size(centres); ++b) {
            double energy = 0.0;
            for (int ch = 0; ch < 2; ++ch) {
                const std::vector<float>& x = ch == 0 ? left() : right();
                music::Svf band;
                band.setup(centres[b], 0.666f);  // Q of about 1.4: one octave
                for (size_t i = at(from); i < at(to); ++i) {
                    band.process(x[i]);
                    energy += double(band.band) * band.band;
                }
            }
            level[b] = 10.0 * std::log10(energy / double(at(to) - at(from)) + 1e-20);
        }
        return level;
    };
    for (int32_t i = 1; i < kSceneCount; ++i) {
        const double cut = sceneStartSeconds(i);
        const auto before = bands(cut - 2.0, cut - 0.1);
        const auto after = bands(cut + 0.1, cut + 2.0);
        double change = 0.0;
        for (size_t k = 0; k < before.size(); ++k) change = std::max(change, std::fabs(after[k] - before[k]));
        EXPECT_GE(change, 1.5) << "no audible change at the cut at " << cut << " s";
    }
}

// The dramatic shape: a quiet opening, full battles, the freeze frame as a
// break, a climax at the Earth's end and a calm close.
TEST_F(MusicTrack, EnergyFollowsTheShow) {
    const double opening = loudness(1.0, 12.0);
    const double battle = loudness(92.0, 104.0);
    const double chase = loudness(151.0, 169.0);
    const double freeze = loudness(147.7, 148.9);
    const double climax = loudness(171.0, 174.0);
    const double flower = loudness(176.0, 191.0);
    EXPECT_LT(opening, battle - 4.0);
    EXPECT_LT(flower, chase - 4.0);
    EXPECT_LT(freeze, chase - 6.0);
    EXPECT_GT(climax, flower + 4.0);
    // The explosion at 28.4 s stands out from the bar before it.
    EXPECT_GT(loudness(28.4, 29.0), loudness(27.4, 28.2) + 1.5);
    // The city's last bar drops out, and the Earth's first blast (171 s)
    // stands above the swell that leads into it.
    EXPECT_LT(loudness(169.1, 169.9), chase - 6.0);
    EXPECT_GT(loudness(171.0, 172.0), loudness(170.0, 171.0) + 1.5);
}

// The mix as a listener and a meter hear it, per section and at the big
// moments. One decoded track and one report serve the tests below.
class MusicMix : public MusicTrack {
protected:
    const std::vector<music::SectionReport>& reports() const {
        static const std::vector<music::SectionReport> r =
            music::reportSections(music::dravonteksSong(), left(), right(), {});
        return r;
    }
    const music::SectionReport& section(const char* name) const {
        const music::Song& song = music::dravonteksSong();
        for (size_t i = 0; i < song.sections.size(); ++i)
            if (std::string(song.sections[i].name) == name) return reports()[i];
        ADD_FAILURE() << "no section " << name;
        return reports().front();
    }
    const std::vector<double>& shortTerm() const {
        static const std::vector<double> st = music::shortTermLoudness(left(), right());
        return st;
    }
    // The sections where the whole band plays through, and every battle.
    static constexpr const char* fullBattles[] = {"dogfight", "tankBattle", "seaStrike", "airfield", "city"};
    static constexpr const char* battles[] = {"dogfight", "tankBattle", "seaStrike", "buildingStrike",
                                              "carrier", "airfield", "city"};
};

// The Earth's end is the peak: its loudest 3-second window stands 2 LU
// over every window outside it, and as integrated loudness it tops every
// battle. The space opening and the figure and flower sit well under the
// battles.
TEST_F(MusicMix, TheEarthsEndIsThePeak) {
    const music::Section& climax = music::dravonteksSong().sections[size_t(scene::kExplodingEarth)];
    double otherAt = 0.0;
    const double other = music::shortTermMaxOutside(shortTerm(), climax.start, climax.end, otherAt);
    EXPECT_GE(section("earthEnd").shortTermMax, other + 2.0) << "the loudest other window ends at " << otherAt;
    double quietestBattle = 0.0;
    for (const char* b : battles) EXPECT_GE(section("earthEnd").loudness, section(b).loudness + 1.0) << b;
    for (const char* b : fullBattles) quietestBattle = std::min(quietestBattle, section(b).loudness);
    EXPECT_LE(section("space").loudness, quietestBattle - 8.0);
    EXPECT_LE(section("flower").loudness, quietestBattle - 8.0);
}

// 91.5-170 s breathes: a wide spread of short-term loudness, a breakdown
// of 2-4 s and 6 LU or more before the building strike and the carrier's
// last explosion, and the carrier's opening hymn well under the battles.
TEST_F(MusicMix, TheMiddleBreathes) {
    EXPECT_GE(music::shortTermPercentile(shortTerm(), 91.5, 170.0, 0.95) -
                  music::shortTermPercentile(shortTerm(), 91.5, 170.0, 0.05),
              7.0);
    const std::vector<double> momentary = music::momentaryLoudness(left(), right());
    for (double hit : {110.5, 130.75}) {
        const music::DropReport d =
            music::measureDrop(left(), right(), momentary, music::impactNear(songScore(), hit));
        EXPECT_GE(d.depth, 6.0) << hit;
        EXPECT_GE(d.length, 2.0) << hit;
        EXPECT_LE(d.length, 4.0) << hit;
    }
    const music::Section& carrier = music::dravonteksSong().sections[size_t(scene::kCarrier)];
    const double hymnEnd = carrier.start + 32.0 * (carrier.end - carrier.start) / carrier.beats;
    const double hymn = music::integratedLoudness(left(), right(), at(carrier.start), at(hymnEnd));
    for (const char* b : fullBattles) EXPECT_LE(hymn, section(b).loudness - 4.0) << b;
}

// Every hit lands: 4 LU or more over the 2 s before it, its first 100 ms
// peaking as high as anything in those 2 s (within the MP3's 0.25 dB
// overshoot), a sub drop under it (20-40 Hz) and next to nothing under
// 20 Hz, measured on the decoded file, whose coarse lowest band spreads
// some of the sub drop's quantisation noise below 20 Hz.
TEST_F(MusicMix, HitsLand) {
    for (double listed : music::keyHits) {
        const music::HitReport h = music::measureHit(left(), right(), music::impactNear(songScore(), listed));
        EXPECT_GE(h.jump, 4.0) << listed;
        EXPECT_GE(h.peakAfter, h.peakBefore - 0.25) << listed;
        EXPECT_GE(h.sub, -14.0) << listed;
        EXPECT_LE(h.below20, -40.0) << listed;
    }
}

// The battles' top falls away as a mastered track's does and their low
// mids are under the kick and bass; they are wide above 150 Hz and mono
// under it. The calm close keeps its air and its warmth.
TEST_F(MusicMix, TheSpectrumAndImageAreMastered) {
    for (const char* b : battles) {
        const music::Spectrum& s = section(b).spectrum;
        EXPECT_LE(s.top8to16k, s.octave4k - 6.0) << b;
        EXPECT_LE(s.air10to16k, -22.0) << b;
        EXPECT_LE(s.lowMid125to200, s.low50to80 - 3.0) << b;
        EXPECT_GE(s.sideToMid, -9.0) << b;
        EXPECT_LE(s.sideToMid, -8.0) << b;
        EXPECT_GE(s.bassCorrelation, 0.9) << b;
    }
    for (const char* calm : {"flower", "endTitle"}) {
        EXPECT_GE(section(calm).spectrum.air10to16k, -28.0) << calm;
        EXPECT_GE(section(calm).spectrum.lows100to200, -20.0) << calm;
    }
}

// No infrasonic rumble under the battles: away from the impacts' sub
// drops (1.5 s from each), 20-40 Hz sits well under the kick and bass's
// 40-120 Hz.
TEST_F(MusicMix, TheLowEndIsClean) {
    std::vector<double> impacts;
    for (const music::NoteEvent& e : songScore().tracks[size_t(music::Track::impact)])
        impacts.push_back(double(e.start) / sampleRate);
    double low = 0.0, sub = 0.0;
    double from = 91.5;
    auto add = [&](double a, double b) {
        if (b - a < 0.2) return;
        const double seconds = b - a;
        low += seconds * std::pow(10.0, music::bandLevel(left(), right(), at(a), at(b), 40.0f, 120.0f) / 10.0);
        sub += seconds * std::pow(10.0, music::bandLevel(left(), right(), at(a), at(b), 20.0f, 40.0f) / 10.0);
    };
    for (double t : impacts) {
        if (t + 1.5 <= 91.5 || t >= 170.0) continue;
        add(from, std::min(t, 170.0));
        from = std::max(from, t + 1.5);
    }
    add(from, 170.0);
    EXPECT_GE(10.0 * std::log10(low / sub), 12.0);
}

}  // namespace
