// mp3: writes interleaved 16-bit stereo PCM as an MP3 file through LAME.
//
//   std::string error;
//   if (!music::writeMp3("track.mp3", pcm, 44100, 192, error)) ...
//
// Constant bit rate with a LAME info tag in the first frame, so decoders
// know the exact length and trim the encoder's start delay and padding.
// The file is written under a temporary name and renamed when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

bool writeMp3(const std::string& path, const std::vector<int16_t>& interleaved, int rate,
              int kbps, std::string& error);

}  // namespace music
