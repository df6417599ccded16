// dravonteks-music OUT.mp3 [--wav FILE.wav] [--seconds S] [--levels 1]
//
// --levels prints each track's level in each section (dBFS before the
// master gain), to balance the mix after editing the song.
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

#include "mp3.h"
#include "render.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dravonteks-music OUT.mp3 [--wav FILE] [--seconds S] [--levels 1]\n");
        return 2;
    }
    std::string mp3Path = argv[1], wavPath;
    bool showLevels = false;
    const music::Song& song = music::dravonteksSong();
    double seconds = song.length;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wav") == 0) wavPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--levels") == 0) showLevels = std::atoi(argv[i + 1]) != 0;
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
