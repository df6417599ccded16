#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr double kShowSeconds = 200.0;
bool deviceOpen = false;
Mix_Music* music = nullptr;
// Seconds of audio in the complete MPEG layer III frames of `path` (a cut
// file's header may still claim the whole length); 0 when none are found.
double mp3Seconds(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0.0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (const size_t n = std::fread(chunk, 1, sizeof chunk, file)) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    static const int32_t kbps[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int32_t rates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3')
        at = 10 + (size_t(bytes[6] & 0x7f) << 21 | size_t(bytes[7] & 0x7f) << 14 | size_t(bytes[8] & 0x7f) << 7 |
                   size_t(bytes[9] & 0x7f));
    double seconds = 0.0;
    while (at + 4 <= bytes.size()) {
        const uint8_t* h = &bytes[at];
        const int32_t version = (h[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int32_t bitrate = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0 || ((h[1] >> 1) & 3) != 1 || version == 1 || bitrate == 0 ||
            bitrate == 15 || rateIndex == 3) {
            ++at;  // not a layer III frame header: look further
            continue;
        }
        const bool mpeg1 = version == 3;
        const int32_t rate = rates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
        const int32_t samples = mpeg1 ? 1152 : 576;
        const size_t length = size_t(samples / 8 * kbps[mpeg1 ? 0 : 1][bitrate] * 1000 / rate + ((h[2] >> 1) & 1));
        if (at + length > bytes.size()) break;  // the cut-off last frame
        seconds += double(samples) / rate;
        at += length;
    }
    return seconds;
}

}  // namespace

bool openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: cannot open the sound device (%s); playing silently\n", Mix_GetError());
        return false;
    }
    deviceOpen = true;
    return true;
}

bool openMusic(const char* fileName) {
    if (!deviceOpen) return false;
    // The system's reason first: a missing file or a folder of that name is
    // not a corrupt MP3.
    struct stat info {};
    int reason = 0;
    if (stat(fileName, &info) != 0) reason = errno;
    else if (S_ISDIR(info.st_mode)) reason = EISDIR;
    else if (access(fileName, R_OK) != 0) reason = errno;
    if (reason) {
        std::fprintf(stderr, "audio: cannot open \"%s\" (%s); playing silently\n", fileName, std::strerror(reason));
        return false;
    }
    music = Mix_LoadMUS(fileName);
    if (!music) {
        std::fprintf(stderr, "audio: cannot play \"%s\" (%s); playing silently\n", fileName, Mix_GetError());
        return false;
    }
    const double seconds = mp3Seconds(fileName);
    if (seconds > 0.0 && seconds < kShowSeconds)
        std::fprintf(stderr, "audio: \"%s\" lasts %.1f s, shorter than the %.0f-second show; it repeats from the start\n",
                     fileName, seconds, kShowSeconds);
    return true;
}

void startMusic(double startSeconds) {
    if (!music) return;
    if (Mix_PlayMusic(music, -1) != 0) {
        std::fprintf(stderr, "audio: cannot start the music (%s)\n", Mix_GetError());
        return;
    }
    if (startSeconds > 0.0) Mix_SetMusicPosition(startSeconds);
}

void closeAudio() {
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    if (deviceOpen) Mix_CloseAudio();
    deviceOpen = false;
    Mix_Quit();
}
