#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kShowSeconds = 200.0;
bool deviceOpen = false;
Mix_Music* music = nullptr;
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
    const double seconds = Mix_MusicDuration(music);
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
