// dravonteks-music OUT.mp3 [--wav FILE.wav] [--seconds S] [--levels 1] [--report FILE.csv]
//
// --levels prints each track's level in each section (dBFS before the
// master gain), to balance the mix after editing the song. --report prints
// each section's loudness, limiter gain reduction and low-end balance and
// writes the short-term loudness curve as CSV (scripts/plot-loudness.py
// draws it).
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

// The mix report: a table per section on stdout, the short-term loudness
// curve (seconds, LUFS, section) into csvPath.
bool writeReport(const music::Song& song, const music::Mix& mix, const std::string& csvPath) {
    const auto reports = music::reportSections(song, mix.left, mix.right, mix.reductionDb);
    std::printf("%-15s %8s %9s %8s %9s\n", "section", "LUFS", "GR max", "GR>1dB", "sub<low");
    for (size_t s = 0; s < reports.size(); ++s) {
        const music::SectionReport& r = reports[s];
        std::printf("%-15s %8.1f %8.1fdB %7.0f%% %7.1fdB\n", song.sections[s].name, r.loudness,
                    r.reductionMax, 100.0 * r.reductionOver1, r.subUnderLow);
    }
    auto at = [&](double sec) { return std::min(mix.left.size(), size_t(sec * music::sampleRate)); };
    const double low = music::bandLevel(mix.left, mix.right, at(91.5), at(170.0), 40.0f, 120.0f);
    const double sub = music::bandLevel(mix.left, mix.right, at(91.5), at(170.0), 20.0f, 40.0f);
    std::printf("91.5-170 s: 20-40 Hz %.1f dB under 40-120 Hz\n", low - sub);
    auto second = [&](double from) { return music::spanLoudness(mix.left, mix.right, at(from), at(from + 1.0)); };
    std::printf("the Earth's first blast: 169-170 s %.1f, 170-171 s %.1f, 171-172 s %.1f LUFS\n",
                second(169.0), second(170.0), second(171.0));
    FILE* f = std::fopen(csvPath.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "seconds,lufs,section\n");
    const std::vector<double> st = music::shortTermLoudness(mix.left, mix.right);
    size_t section = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        const double t = 0.1 * double(i + 1);
        while (section + 1 < song.sections.size() && song.sections[section + 1].start <= t) ++section;
        std::fprintf(f, "%.1f,%.2f,%s\n", t, st[i], song.sections[section].name);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dravonteks-music OUT.mp3 [--wav FILE] [--seconds S] [--levels 1] [--report FILE.csv]\n");
        return 2;
    }
    std::string mp3Path = argv[1], wavPath, reportPath;
    bool showLevels = false;
    const music::Song& song = music::dravonteksSong();
    double seconds = song.length;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wav") == 0) wavPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--levels") == 0) showLevels = std::atoi(argv[i + 1]) != 0;
        else if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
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
    if (!reportPath.empty() && !writeReport(song, mix, reportPath)) {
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
