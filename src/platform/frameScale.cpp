#include "platform/frameScale.h"

#include <cmath>

#include "platform/showClock.h"

int32_t scaledPixelsAt(int32_t pixels, int32_t width) {
    const int64_t product = int64_t(pixels) * width;
    // Round half away from zero in whole numbers: no float drift at large sizes.
    const int64_t half = kComposedWidth / 2;
    return int32_t(product >= 0 ? (product + half) / kComposedWidth : -((-product + half) / kComposedWidth));
}

int32_t scaledPixels(int32_t pixels) { return scaledPixelsAt(pixels, windowWidth); }

float scaledLineWidth(float width) {
    if (windowWidth == kComposedWidth) return width;
    // Below a pixel the driver still draws one pixel: that pixel is what scales.
    const float drawn = width < 1.0f ? 1.0f : width;
    const float scaled = std::round(drawn * float(windowWidth) / float(kComposedWidth));
    return scaled < 1.0f ? 1.0f : scaled;
}
