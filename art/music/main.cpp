// dravonteks-music OUT.mp3 [--wav FILE.wav] [--seconds S] [--levels 1] [--report FILE.csv]
// dravonteks-music --measure DECODED.raw --report FILE.csv
//
// --levels prints each track's level in each section (dBFS before the
// master gain), to balance the mix after editing the song. --report prints
// each section's loudness, limiter gain reduction and low-end balance and
// writes the short-term loudness curve as CSV (scripts/plot-loudness.py
// draws it). --measure gives the same report for a decoded track.mp3
// (raw 16-bit stereo, see readRaw), so the shipped file can be judged.
// Renders the soundtrack from the song tables (song.cpp) and encodes it as
// MP3 with LAME. Prints the render time, loudness, peak and the PCM
// fingerprint. Exits 1 if the song tables are broken or the result misses
// its length or peak limits, so a bad edit fails the build.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "loudness.h"
#include "mp3.h"
#include "render.h"
#include "report.h"

namespace {

// Minimal 16-bit stereo WAV, for listening to or inspecting a render.
bool writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(2);
    u32(music::sampleRate);
    u32(music::sampleRate * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

// The sections where the whole band plays, for the report's summary (the
// building strike is a breakdown into its hit, the carrier opens with a
// hymn).
constexpr const char* fullBattles[] = {"dogfight", "tankBattle", "seaStrike", "airfield", "city"};

// The carrier opens with a hymn in half time: its first eight bars.
constexpr int hymnBeats = 32;

const music::Section* sectionNamed(const music::Song& song, const char* name) {
    for (const music::Section& s : song.sections)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// The mix report on stdout: a table per section (loudness, short-term
// maximum, limiter, band shares, width), the track's summary (peak
// window, the middle's spread, the drops, the hits); the short-term
// and momentary loudness curves and the limiter's reduction (seconds,
// LUFS, section, momentary LUFS, dB) go into csvPath. reductionDb is
// empty for a decoded track.
bool writeReport(const music::Song& song, const std::vector<float>& left,
                 const std::vector<float>& right, const std::vector<float>& reductionDb,
                 const std::string& csvPath) {
    const auto reports = music::reportSections(song, left, right, reductionDb);
    std::printf("%-15s %6s %6s %6s %5s %6s %4s %6s %5s %5s | %6s %6s %6s %6s %6s %6s %6s %6s %6s\n",
                "section", "LUFS", "STmax", "at", "GRmax", "at", ">1dB", "sub<lo", "S/M", "corr",
                "<20", "20-40", "50-80", "125-200", "100-200", ".5-4k", "4k oct", "8-16k", "10-16k");
    for (size_t s = 0; s < reports.size(); ++s) {
        const music::SectionReport& r = reports[s];
        const music::Spectrum& b = r.spectrum;
        std::printf("%-15s %6.1f %6.2f %6.1f %5.1f %6.1f %3.0f%% %6.1f %5.1f %5.2f | %6.1f %6.1f %6.2f %7.2f %7.1f %6.1f %6.2f %6.2f %6.1f\n",
                    song.sections[s].name, r.loudness, r.shortTermMax, r.shortTermMaxAt,
                    r.reductionMax, r.reductionMaxAt, 100.0 * r.reductionOver1, r.subUnderLow, b.sideToMid,
                    b.bassCorrelation, b.below20, b.sub, b.low50to80, b.lowMid125to200,
                    b.lows100to200, b.mids500to4k, b.octave4k, b.top8to16k, b.air10to16k);
    }
    auto at = [&](double sec) { return std::min(left.size(), size_t(sec * music::sampleRate)); };
    const double low = music::bandLevel(left, right, at(91.5), at(170.0), 40.0f, 120.0f);
    const double sub = music::bandLevel(left, right, at(91.5), at(170.0), 20.0f, 40.0f);
    std::printf("91.5-170 s: 20-40 Hz %.1f dB under 40-120 Hz\n", low - sub);
    auto second = [&](double from) { return music::spanLoudness(left, right, at(from), at(from + 1.0)); };
    std::printf("the Earth's first blast: 169-170 s %.1f, 170-171 s %.1f, 171-172 s %.1f LUFS\n",
                second(169.0), second(170.0), second(171.0));

    const std::vector<double> st = music::shortTermLoudness(left, right);
    const std::vector<double> momentary = music::momentaryLoudness(left, right);
    const music::Section* climax = sectionNamed(song, "earthEnd");
    if (climax) {
        size_t c = size_t(climax - song.sections.data());
        double otherAt = 0.0;
        const double other = music::shortTermMaxOutside(st, climax->start, climax->end, otherAt);
        std::printf("short-term max: the Earth's end %.2f LUFS at %.1f s; every window outside it "
                    "<= %.2f (at %.1f s): %+.2f LU\n",
                    reports[c].shortTermMax, reports[c].shortTermMaxAt, other, otherAt,
                    reports[c].shortTermMax - other);
    }
    const double p5 = music::shortTermPercentile(st, 91.5, 170.0, 0.05);
    const double p95 = music::shortTermPercentile(st, 91.5, 170.0, 0.95);
    std::printf("91.5-170 s short-term: 5th %.1f, 95th %.1f LUFS, spread %.1f LU\n", p5, p95, p95 - p5);
    const music::Score score = music::buildScore(song);
    for (double t : {110.5, 130.75}) {
        const music::DropReport d = music::measureDrop(left, right, momentary, music::impactNear(score, t));
        std::printf("drop before %.2f s: %.1f s long, %.1f LU deep\n", d.seconds, d.length, d.depth);
    }
    double quietestBattle = 0.0;
    for (const char* name : fullBattles) {
        if (const music::Section* s = sectionNamed(song, name))
            quietestBattle = std::min(quietestBattle, reports[size_t(s - song.sections.data())].loudness);
    }
    if (const music::Section* carrier = sectionNamed(song, "carrier")) {
        const double beat = (carrier->end - carrier->start) / carrier->beats;
        const double hymn = music::integratedLoudness(left, right, at(carrier->start),
                                                      at(carrier->start + hymnBeats * beat));
        std::printf("the carrier's hymn %.1f LUFS, %.1f LU under the quietest full battle\n", hymn,
                    quietestBattle - hymn);
    }
    std::printf("%-8s %7s %9s %10s %7s %7s\n", "hit", "jump", "peak 0.1s", "peak -2s", "20-40", "<20");
    for (double listed : music::keyHits) {
        const music::HitReport h = music::measureHit(left, right, music::impactNear(score, listed));
        std::printf("%-8.3f %+6.1fLU %8.2fdB %9.2fdB %6.1fdB %6.1fdB\n", h.seconds, h.jump, h.peakAfter,
                    h.peakBefore, h.sub, h.below20);
    }

    FILE* f = std::fopen(csvPath.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "seconds,lufs,section,momentary,reduction\n");
    size_t section = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        const double t = 0.1 * double(i + 1);
        while (section + 1 < song.sections.size() && song.sections[section + 1].start <= t) ++section;
        // The limiter's deepest reduction in this reading's last 100 ms.
        float reduction = 0.0f;
        for (size_t b = i * 10; b < std::min(reductionDb.size(), i * 10 + 10); ++b)
            reduction = std::max(reduction, reductionDb[b]);
        std::fprintf(f, "%.1f,%.2f,%s,%.2f,%.1f\n", t, st[i], song.sections[section].name, momentary[i],
                     reduction);
    }
    return std::fclose(f) == 0;
}

// Reads a decoded track: raw 16-bit little-endian stereo at 44100 Hz, as
// `ffmpeg -i track.mp3 -f s16le -ac 2 -ar 44100 FILE` writes it.
bool readRaw(const std::string& path, std::vector<float>& left, std::vector<float>& right) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int16_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, 2, 8192, f)) > 0)
        for (size_t i = 0; i + 1 < n; i += 2) {
            left.push_back(buf[i] / 32768.0f);
            right.push_back(buf[i + 1] / 32768.0f);
        }
    std::fclose(f);
    return !left.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dravonteks-music OUT.mp3 [--wav FILE] [--seconds S] [--levels 1] [--report FILE.csv]\n       dravonteks-music --measure DECODED.raw [--report FILE.csv]\n");
        return 2;
    }
    std::string mp3Path = argv[1], wavPath, reportPath, measurePath;
    bool showLevels = false;
    const music::Song& song = music::dravonteksSong();
    double seconds = song.length;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wav") == 0) wavPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--levels") == 0) showLevels = std::atoi(argv[i + 1]) != 0;
        else if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
    }
    if (mp3Path == "--measure") {
        measurePath = argc > 2 ? argv[2] : "";
        for (int i = 3; i + 1 < argc; i += 2)
            if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
        std::vector<float> left, right;
        if (!readRaw(measurePath, left, right)) {
            std::fprintf(stderr, "cannot read %s\n", measurePath.c_str());
            return 1;
        }
        std::printf("%s: %.2f s, %.1f LUFS\n", measurePath.c_str(), double(left.size()) / music::sampleRate,
                    music::integratedLoudness(left, right, 0, left.size()));
        return writeReport(song, left, right, {}, reportPath.empty() ? "/dev/null" : reportPath) ? 0 : 1;
    }

    const auto t0 = std::chrono::steady_clock::now();
    const music::Score score = music::buildScore(song);
    if (!score.errors.empty()) {
        for (const std::string& e : score.errors) std::fprintf(stderr, "song: %s\n", e.c_str());
        return 1;
    }
    std::vector<std::array<float, music::trackCount>> levels;
    const music::Mix mix = music::renderSong(song, score, seconds, showLevels ? &levels : nullptr);
    if (showLevels) {
        std::printf("%-15s", "section");
        for (const music::Instrument& inst : song.instruments) std::printf("%8.7s", inst.name);
        std::printf("\n");
        for (size_t s = 0; s < levels.size(); ++s) {
            std::printf("%-15s", song.sections[s].name);
            for (float db : levels[s]) {
                if (db < -90.0f) std::printf("%8s", "-");
                else std::printf("%8.1f", db);
            }
            std::printf("\n");
        }
    }
    if (!reportPath.empty() && !writeReport(song, mix.left, mix.right, mix.reductionDb, reportPath)) {
        std::fprintf(stderr, "cannot write %s\n", reportPath.c_str());
        return 1;
    }
    const std::vector<int16_t> pcm = music::toPcm16(mix);
    const auto t1 = std::chrono::steady_clock::now();
    std::string error;
    if (!music::writeMp3(mp3Path, pcm, music::sampleRate, 192, error)) {
        std::fprintf(stderr, "mp3: %s\n", error.c_str());
        return 1;
    }
    const auto t2 = std::chrono::steady_clock::now();
    if (!wavPath.empty() && !writeWav(wavPath, pcm)) {
        std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
        return 1;
    }
    const double length = double(mix.left.size()) / music::sampleRate;
    const double peakDb = 20.0 * std::log10(std::max(1e-9f, mix.peak));
    std::printf("soundtrack: %.2f s, %.1f LUFS, peak %.2f dBFS, pcm %016llx; render %.1f s, encode %.1f s\n",
                length, mix.loudness, peakDb, static_cast<unsigned long long>(music::hashPcm(pcm)),
                std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(t2 - t1).count());
    if (seconds >= song.length && (length < 200.5 || peakDb > song.ceiling + 0.01)) {
        std::fprintf(stderr, "soundtrack misses its length or peak limit\n");
        return 1;
    }
    return 0;
}
