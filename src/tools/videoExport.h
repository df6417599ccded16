// videoExport: the show rendered offline into a video with its music.
//
// The show runs against a virtual clock that advances exactly one frame per
// frame written, so the video is perfect whatever the render speed. Frames
// are read back from the frame (800 x 600 unless another size is asked
// for; supersampled frames box-filtered down, a pillarboxed picture centred
// in a 16:9 frame) and piped to ffmpeg (started with
// an argument vector, never through a shell), encoded H.264 (yuv420p) in the
// container the file name asks for (.mp4, .mkv), or written as a PNG
// sequence when the name holds %d; the music (musicPath, found by findTrack;
// "" for none) is laid in, trimmed and offset to the span.
//
//   ExportRequest r;  r.path = "show.mp4";
//   return exportVideo(r);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/frameRate.h"
#include "tools/frameReduce.h"

struct ExportRequest {
    std::string path;
    FrameRate rate;
    uint32_t startMs = 0;
    uint32_t endMs = 200000;
    std::string musicPath = "track.mp3";
    // The music's length when it is shorter than the show: like the live
    // show's, it then repeats from the start (0: it lasts the show).
    double musicLoopSeconds = 0.0;
    OutputSize size;         // the picture's size and supersampling
    bool pillarbox = false;  // the picture centred in a 16:9 frame of its height
    // A sequence's frames after its last (from an older, longer run) are
    // removed with the install; otherwise one line names them.
    bool replaceSequence = false;
    // libx264's constant rate factor: 18 keeps the picture; 0 is lossless
    // (the frames decode exactly as the RGB frames converted to yuv420p).
    int32_t crf = 18;
};

// The size of the video's frames: the picture's, or pillarboxWidth(height)
// wide when pillarboxed.
int32_t exportFrameWidth(const ExportRequest& request);

enum class ExportContainer { Mp4, Mkv, PngSequence, Unknown };

ExportContainer containerFor(const std::string& path);

// The ffmpeg argument vector for a request (without the program name's path
// lookup). `withMusic` adds the music input, trimmed to the span.
std::vector<std::string> ffmpegArguments(const ExportRequest& request, bool withMusic,
                                         double firstFrameSeconds, double spanSeconds);

// Renders and encodes; returns the process exit code. The encoder writes
// beside the target (a temporary file, or a staging folder for a PNG
// sequence) and the result replaces the target only when the export is
// complete; a stopped or failed export removes only what it wrote. A device
// or FIFO is written directly. A span that holds no frame is refused (2).
int exportVideo(const ExportRequest& request);
