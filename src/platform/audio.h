// audio: the music, played from "track.mp3" in the current directory.
//
// The show never reads the playback position; the clock drives everything.
// Any failure (no device, no file, a corrupt file) prints one line on
// stderr and leaves the show silent with unchanged timing.
//
//   openAudio();                  // before loading
//   openMusic("track.mp3");
//   startMusic(startSeconds);     // after loading, loops
//   closeAudio();                 // after the loop ends
#pragma once

bool openAudio();
bool openMusic(const char* fileName);
void startMusic(double startSeconds);
void closeAudio();
