// frameReduce: the size a tool writes its pictures at, anti-aliasing by
// supersampling, and the pillarbox of a 16:9 video.
//
// A tool renders at supersample x the size on each side, reads the frame
// back and averages each n x n block into one pixel (a box filter):
//
//   OutputSize out{1440, 1080, 2};                  // rendered 2880 x 2160
//   std::vector<uint8_t> frame(out.renderBytes()), picture(out.bytes());
//   readFrameRgba(frame.data());                    // platform/display.h
//   boxReduce(frame.data(), out.width, out.height, out.supersample, picture.data());
#pragma once

#include <cstdint>
#include <vector>

#include "shell/headlessShow.h"

struct OutputSize {
    int32_t width = 800;
    int32_t height = 600;
    int32_t supersample = 1;

    int32_t renderWidth() const { return width * supersample; }
    int32_t renderHeight() const { return height * supersample; }
    size_t bytes() const { return size_t(width) * size_t(height) * 4; }
    size_t renderBytes() const { return size_t(renderWidth()) * size_t(renderHeight()) * 4; }
    // The headless show at the render size, holding `toolBytes` of the tool's own.
    HeadlessRequest request(uint64_t toolBytes) const { return {renderWidth(), renderHeight(), toolBytes}; }
};

// Averages every n x n block of `source` (width * n by height * n RGBA
// pixels, rows in either order) into one pixel of `target` (width x height,
// rows in the same order), rounding to nearest. n = 1 copies.
void boxReduce(const uint8_t* source, int32_t width, int32_t height, int32_t n, uint8_t* target);

// The width of the 16:9 frame `height` pixels high: 16 / 9 of the height
// to the nearest pixel, made even upwards (video encoders need even sides).
int32_t pillarboxWidth(int32_t height);

// Places the width x height RGBA picture in the middle of a frameWidth x
// height frame with black (opaque) bars left and right.
void pillarbox(const uint8_t* picture, int32_t width, int32_t height, int32_t frameWidth, uint8_t* frame);
