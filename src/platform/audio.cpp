/*
 * Plays the show's music through SDL_mixer and keeps it in step with the show clock. openAudio
 * opens the device, and openMusic checks the file, sniffs its format from its first bytes, loads
 * it and measures its length: WAV and MP3 through their own headers, other formats through the
 * mixer's duration. startMusic then plays the track looping. The device flag, the loaded music,
 * its length and the time of the last seek are shared by these calls, so openAudio must come
 * before openMusic. keepMusicWith compares the mixer's position with where the show says the track
 * should be, wrapped by the track length, and seeks when the two differ by more than
 * kMusicDriftSeconds.
 */
#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Used only to decide whether a track is shorter than the show.
constexpr double kShowSeconds = 200.0;
// After a seek the mixer reports the new position at once; the next check
// waits this long all the same, so a slow device cannot make it seek again
// and again.
constexpr double kSeekSettleSeconds = 0.5;
bool deviceOpen = false;
Mix_Music* music = nullptr;
double musicLength = 0.0;  // seconds; 0 when unknown
// Set by startMusic and each seek; keepMusicWith waits kSeekSettleSeconds after it.
double lastSeekAt = -1.0;  // show seconds of the last seek
// Music is a few megabytes; a file far larger (a sparse tail, a wrong
// file) would be read for nothing.
constexpr long long kLargestMusicBytes = 100ll << 20;

// Seconds of PCM in a RIFF WAVE file: the data chunk's size over the
// format's byte rate; 0 when the header says neither.
double waveSeconds(FILE* file) {
    uint8_t chunk[8];
    uint32_t byteRate = 0;
    // Skips the 12-byte RIFF header (tag, size, WAVE), then walks the chunks. Each chunk is an
    // 8-byte tag and little-endian size followed by its body.
    std::fseek(file, 12, SEEK_SET);
    while (std::fread(chunk, 1, 8, file) == 8) {
        const uint32_t size = uint32_t(chunk[4]) | uint32_t(chunk[5]) << 8 | uint32_t(chunk[6]) << 16 |
                              uint32_t(chunk[7]) << 24;
        // For example, a byte rate of 176400 (44.1 kHz, stereo, 16-bit) and a data size of
        // 35280000 give 200 s. A data chunk met before any fmt chunk gives 0.
        if (std::memcmp(chunk, "data", 4) == 0) return byteRate ? double(size) / byteRate : 0.0;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 12) {
            uint8_t format[12];
            if (std::fread(format, 1, 12, file) != 12) return 0.0;
            // The byte rate sits at offset 8 of the fmt body, after the format tag, channel count
            // and sample rate.
            byteRate = uint32_t(format[8]) | uint32_t(format[9]) << 8 | uint32_t(format[10]) << 16 |
                       uint32_t(format[11]) << 24;
            // The 12 bytes already read are subtracted. A chunk with an odd size is followed by
            // one pad byte.
            std::fseek(file, long(size) - 12 + long(size & 1), SEEK_CUR);
            continue;
        }
        std::fseek(file, long(size) + long(size & 1), SEEK_CUR);
    }
    return 0.0;
}

}  // namespace

// Judges by the first 12 bytes only, whatever the file's name. A file too short for a signature is
// Unknown.
MusicFormat musicFileFormat(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return MusicFormat::Unknown;
    uint8_t m[12] = {};
    const size_t n = std::fread(m, 1, sizeof m, file);
    std::fclose(file);
    if (n >= 12 && std::memcmp(m, "RIFF", 4) == 0 && std::memcmp(m + 8, "WAVE", 4) == 0) return MusicFormat::Wave;
    if (n >= 4 && std::memcmp(m, "OggS", 4) == 0) return MusicFormat::Ogg;
    if (n >= 4 && std::memcmp(m, "fLaC", 4) == 0) return MusicFormat::Flac;
    if (n >= 3 && std::memcmp(m, "ID3", 3) == 0) return MusicFormat::Mp3;
    // 0xe6 keeps the three sync bits of the second byte and its two layer bits. 0xe2 asks for all
    // sync bits set and layer code 01.
    if (n >= 2 && m[0] == 0xff && (m[1] & 0xe6) == 0xe2) return MusicFormat::Mp3;  // a layer III frame
    return MusicFormat::Unknown;
}

double musicFileSeconds(const char* path) {
    const MusicFormat format = musicFileFormat(path);
    // Ogg and FLAC give 0 here; openMusic asks the mixer for their length instead.
    if (format != MusicFormat::Mp3 && format != MusicFormat::Wave) return 0.0;
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0.0;
    if (format == MusicFormat::Wave) {
        const double seconds = waveSeconds(file);
        std::fclose(file);
        return seconds;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (const size_t n = std::fread(chunk, 1, sizeof chunk, file)) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    static const int32_t kbps[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int32_t rates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    // An ID3v2 tag stores its size as four 7-bit bytes after its 10-byte header. Scanning for
    // audio frames starts past the tag.
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3')
        at = 10 + (size_t(bytes[6] & 0x7f) << 21 | size_t(bytes[7] & 0x7f) << 14 | size_t(bytes[8] & 0x7f) << 7 |
                   size_t(bytes[9] & 0x7f));
    double seconds = 0.0;
    while (at + 4 <= bytes.size()) {
        const uint8_t* h = &bytes[at];
        const int32_t version = (h[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        const int32_t bitrate = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
        // A frame header needs the sync bits, layer III (code 1), a known version, a bitrate index
        // that is neither 0 nor 15, and a known sample rate. Anything else moves the scan one byte
        // on, so stray bytes are skipped.
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0 || ((h[1] >> 1) & 3) != 1 || version == 1 || bitrate == 0 ||
            bitrate == 15 || rateIndex == 3) {
            ++at;  // not a layer III frame header: look further
            continue;
        }
        const bool mpeg1 = version == 3;
        // The sample rate halves for MPEG 2 and quarters for MPEG 2.5; rate index 0 gives 44100,
        // 22050 or 11025.
        const int32_t rate = rates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
        const int32_t samples = mpeg1 ? 1152 : 576;
        // Frame bytes = samples / 8 x bitrate x 1000 / rate, plus one when the padding bit is set.
        // For example, MPEG 1 at 128 kbps and 44100 Hz gives 144 x 128000 / 44100 = 417 bytes, or
        // 418 padded. Each such frame lasts 1152 / 44100 = 0.026 s.
        const size_t length = size_t(samples / 8 * kbps[mpeg1 ? 0 : 1][bitrate] * 1000 / rate + ((h[2] >> 1) & 1));
        if (at + length > bytes.size()) break;  // the cut-off last frame
        seconds += double(samples) / rate;
        at += length;
    }
    return seconds;
}

std::string musicFileProblem(const char* fileName) {
    // The system's reason first: a missing file or a folder of that name is
    // not a corrupt MP3.
    struct stat info {};
    int reason = 0;
    if (stat(fileName, &info) != 0) reason = errno;
    else if (S_ISDIR(info.st_mode)) reason = EISDIR;
    else if (access(fileName, R_OK) != 0) reason = errno;
    if (reason) return std::string("cannot open \"") + fileName + "\" (" + std::strerror(reason) + ")";
    if (info.st_size == 0) return std::string("cannot play \"") + fileName + "\" (the file is empty)";
    // For example, a 300 MB file is reported as "300 MB; music files over 100 MB are not read".
    if (info.st_size > kLargestMusicBytes)
        return std::string("cannot play \"") + fileName + "\" (" + std::to_string(info.st_size >> 20) +
               " MB; music files over " + std::to_string(kLargestMusicBytes >> 20) + " MB are not read)";
    // Empty means no problem was found; the content is judged later by format sniffing and the
    // mixer.
    return "";
}

std::string shortMusicNote(const char* fileName, double seconds) {
    // Nothing to report when the length is unknown (0) or covers the whole show.
    if (seconds <= 0.0 || seconds >= kShowSeconds) return "";
    char note[512];
    std::snprintf(note, sizeof note, "\"%s\" lasts %.1f s, shorter than the %.0f-second show; it repeats from the start",
                  fileName, seconds, kShowSeconds);
    return note;
}

double musicPositionFor(double showSeconds, double trackSeconds) {
    // Before the track's end, or with no known length, the track time is the show time. After the
    // end it wraps: show time 250 s on a 100 s track plays at 50 s.
    if (trackSeconds <= 0.0 || showSeconds < trackSeconds) return showSeconds;
    return std::fmod(showSeconds, trackSeconds);
}

double musicLag(double showSeconds, double musicSeconds, double trackSeconds) {
    double lag = musicPositionFor(showSeconds, trackSeconds) - musicSeconds;
    // A looping track: the nearer way round (just past the loop point is
    // not a whole track behind).
    if (trackSeconds > 0.0) {
        // For example, with a 100 s track, show time 201 s (track time 1 s) and the mixer at 99.5
        // s, the lag of -98.5 becomes 1.5. The music counts as 1.5 s behind, not 98.5 s ahead.
        if (lag > trackSeconds / 2) lag -= trackSeconds;
        if (lag < -trackSeconds / 2) lag += trackSeconds;
    }
    return lag;
}

bool openAudio() {
    // Any failure leaves deviceOpen false, so openMusic refuses and the show plays silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    // 44.1 kHz, the mixer's default sample format, stereo, 1024-sample chunks.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: cannot open the sound device (%s); playing silently\n", Mix_GetError());
        return false;
    }
    deviceOpen = true;
    return true;
}

bool openMusic(const char* fileName) {
    if (!deviceOpen) return false;
    const std::string problem = musicFileProblem(fileName);
    if (!problem.empty()) {
        std::fprintf(stderr, "audio: %s; playing silently\n", problem.c_str());
        return false;
    }
    // The mixer is asked to judge the content, not the name: a WAV called
    // "track.mp3" plays as the WAV it is.
    const MusicFormat format = musicFileFormat(fileName);
    if (format == MusicFormat::Unknown) {
        std::fprintf(stderr, "audio: cannot play \"%s\" (it is not MP3, WAV, Ogg or FLAC); playing silently\n",
                     fileName);
        return false;
    }
    // Passing 1 hands the RWops to the mixer, which closes it together with the music.
    music = Mix_LoadMUS_RW(SDL_RWFromFile(fileName, "rb"), 1);
    if (!music) {
        std::fprintf(stderr, "audio: cannot play \"%s\" (%s); playing silently\n", fileName, Mix_GetError());
        return false;
    }
    // MP3 and WAV lengths come from the file's own headers. For other formats a negative mixer
    // duration becomes 0, and musicPositionFor then never wraps.
    musicLength = format == MusicFormat::Mp3 || format == MusicFormat::Wave ? musicFileSeconds(fileName)
                                                                            : std::max(0.0, Mix_MusicDuration(music));
    const std::string note = shortMusicNote(fileName, musicLength);
    if (!note.empty()) std::fprintf(stderr, "audio: %s\n", note.c_str());
    return true;
}

void startMusic(double startSeconds) {
    if (!music) return;
    // -1 loops without end, so a track shorter than the show repeats, matching the wrap in
    // musicPositionFor.
    if (Mix_PlayMusic(music, -1) != 0) {
        std::fprintf(stderr, "audio: cannot start the music (%s)\n", Mix_GetError());
        return;
    }
    if (startSeconds > 0.0) Mix_SetMusicPosition(musicPositionFor(startSeconds, musicLength));
    // Recorded even when no seek happened, so the first drift check waits kSeekSettleSeconds after
    // the start.
    lastSeekAt = startSeconds;
}

bool keepMusicWith(double showSeconds) {
    // Does nothing while no music plays or within kSeekSettleSeconds of the last seek.
    if (!music || !Mix_PlayingMusic() || showSeconds - lastSeekAt < kSeekSettleSeconds) return false;
    const double position = Mix_GetMusicPosition(music);
    if (position < 0.0) return false;  // this decoder cannot tell
    const double lag = musicLag(showSeconds, position, musicLength);
    // Drift within kMusicDriftSeconds either way is left alone; true is returned only when a seek
    // happens.
    if (std::fabs(lag) <= kMusicDriftSeconds) return false;
    const double target = musicPositionFor(showSeconds, musicLength);
    Mix_SetMusicPosition(target);
    lastSeekAt = showSeconds;
    std::fprintf(stderr, "audio: the music was %.2f s %s the show; moved it to %.2f s\n", std::fabs(lag),
                 lag > 0 ? "behind" : "ahead of", target);
    return true;
}

void pauseMusic() {
    if (music) Mix_PauseMusic();
}

void resumeMusic() {
    if (music) Mix_ResumeMusic();
}

void seekMusic(double showSeconds) {
    if (!music) return;
    // Moves to the track position matching showSeconds; the update to lastSeekAt below restarts
    // the settle wait.
    Mix_SetMusicPosition(musicPositionFor(showSeconds, musicLength));
    lastSeekAt = showSeconds;
}

// Gives -1 when no music is loaded, the same value the mixer gives when it cannot tell the
// position.
double musicPositionSeconds() { return music ? Mix_GetMusicPosition(music) : -1.0; }

void closeAudio() {
    if (music) {
        // Halted before freeing, so the mixer is no longer playing the track it releases.
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    // Cleared so that a later openMusic measures its own track.
    musicLength = 0.0;
    if (deviceOpen) Mix_CloseAudio();
    deviceOpen = false;
    Mix_Quit();
}
