#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>

namespace {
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
    music = Mix_LoadMUS(fileName);
    if (!music) {
        std::fprintf(stderr, "audio: cannot play \"%s\" (%s); playing silently\n", fileName, Mix_GetError());
        return false;
    }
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
