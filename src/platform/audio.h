// audio: the music, played from the file findTrack (trackLookup.h) chose.
//
// The show clock drives everything; the music follows it. Any failure (no
// device, no file, a corrupt file) prints one line on stderr and leaves the
// show silent with unchanged timing.
//
//   openAudio();                  // before loading
//   openMusic("track.mp3");
//   startMusic(startSeconds);     // after loading, loops
//   keepMusicWith(showSeconds);   // every frame: seeks after a stall
//   closeAudio();                 // after the loop ends
#pragma once

#include <string>

bool openAudio();
bool openMusic(const char* fileName);
void startMusic(double startSeconds);
void closeAudio();

// The player's controls: pausing holds the music where it is; seeking moves
// it to the show time (where the looping track is then), paused or not.
void pauseMusic();
void resumeMusic();
void seekMusic(double showSeconds);
// Where the music is in the track, in seconds; -1 without music or where
// the decoder cannot tell.
double musicPositionSeconds();

// Why `fileName` cannot be the music, as "cannot open \"track.mp3\" (Is a
// directory)", or "" when it is a readable, non-empty file of a sane size
// (100 MB at most).
std::string musicFileProblem(const char* fileName);

// What the file holds, by its first bytes (never by its name).
enum class MusicFormat { Mp3, Wave, Ogg, Flac, Unknown };
MusicFormat musicFileFormat(const char* fileName);

// Seconds of audio in the complete MPEG layer III frames of the file (a cut
// file's header may still claim the whole length), or in a WAV's data;
// 0 when none are found or the file is neither.
double musicFileSeconds(const char* fileName);

// The note printed for music shorter than the show ("... it repeats from
// the start"), or "" when it lasts the whole show or its length is unknown.
std::string shortMusicNote(const char* fileName, double seconds);

// Where the looping music should be at `showSeconds`, and how far it is
// from `musicSeconds` (positive: the music is behind), for a track of
// `trackSeconds` (0: not looping).
double musicPositionFor(double showSeconds, double trackSeconds);
double musicLag(double showSeconds, double musicSeconds, double trackSeconds);

// How far the music may drift from the show clock before it is moved: a
// little more than two frames at 30 fps and the mixer's own granularity.
constexpr double kMusicDriftSeconds = 0.08;

// Moves the music to the show time when the two have drifted apart by more
// than kMusicDriftSeconds (after the process was stopped, a debugger
// paused it or the machine was busy); prints one line when it does.
// Returns whether it moved the music.
bool keepMusicWith(double showSeconds);
