// frameScale: pixel measures of the 800 x 600 frame the show was composed
// for, carried over to the frame it renders now (any 4:3 size).
//
// Everything the show measures in pixels (the inset's copy block, the
// off-screen passes, line widths, point sizes, the end title's strips, the
// loading screen) goes through these, so the picture keeps its place and
// proportion at every size and stays exactly as composed at 800 x 600.
//
//   glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, scaledPixels(144), scaledPixels(44),
//                       scaledPixels(512), scaledPixels(512));
//   glLineWidth(scaledLineWidth(3.0f));
#pragma once

#include <cstdint>

// The width every pixel measure of the show refers to.
constexpr int32_t kComposedWidth = 800;
constexpr int32_t kComposedHeight = 600;

// `pixels` at the composed width, scaled by windowWidth / 800 and rounded
// to the nearest whole pixel (halves away from zero). Exact at 800 x 600.
int32_t scaledPixels(int32_t pixels);

// The same for a frame `width` pixels wide.
int32_t scaledPixelsAt(int32_t pixels, int32_t width);

// A line width or point size at the composed width, for the current frame:
// returned unchanged at 800 x 600; otherwise the width the driver draws at
// 800 (at least one pixel) scaled and rounded, never below one pixel.
float scaledLineWidth(float width);
