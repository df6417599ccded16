/*
 * Shrinks a supersampled RGBA frame by averaging n x n blocks, and centres a picture in a wider
 * frame with black bars. pillarboxWidth gives the even 16:9 width that pillarbox is meant to
 * receive as frameWidth.
 */
#include "tools/frameReduce.h"

#include <cstring>


void boxReduce(const uint8_t* source, int32_t width, int32_t height, int32_t n, uint8_t* target) {
    if (n <= 1) {
        std::memcpy(target, source, size_t(width) * size_t(height) * 4);
        return;
    }
    const size_t sourceRow = size_t(width) * size_t(n) * 4;
    const uint32_t count = uint32_t(n * n);
    for (int32_t y = 0; y < height; ++y) {
        // Each output row starts n source rows further down. sourceRow is one whole source row of
        // width * n pixels.
        const uint8_t* block = source + size_t(y) * size_t(n) * sourceRow;
        uint8_t* out = target + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x, block += size_t(n) * 4, out += 4) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int32_t dy = 0; dy < n; ++dy) {
                const uint8_t* p = block + size_t(dy) * sourceRow;
                for (int32_t dx = 0; dx < n; ++dx, p += 4)
                    for (int32_t c = 0; c < 4; ++c) sum[c] += p[c];
            }
            // Adding count / 2 rounds to nearest. At n = 2, a channel summing to 510 gives (510 +
            // 2) / 4 = 128 rather than 127.
            for (int32_t c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
}

int32_t pillarboxWidth(int32_t height) {
    // At height 1080, (17280 + 8) / 9 = 1920, which is already even. At 600, 9608 / 9 = 1067,
    // which is bumped to 1068.
    const int32_t width = (height * 16 + 8) / 9;
    return width + (width & 1);
}

void pillarbox(const uint8_t* picture, int32_t width, int32_t height, int32_t frameWidth, uint8_t* frame) {
    // When the spare width is odd, the extra black column lands on the right, because this
    // division rounds down.
    const int32_t left = (frameWidth - width) / 2;
    const size_t frameRow = size_t(frameWidth) * 4, pictureRow = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = frame + size_t(y) * frameRow;
        for (int32_t x = 0; x < frameWidth; ++x) {
            row[size_t(x) * 4 + 0] = row[size_t(x) * 4 + 1] = row[size_t(x) * 4 + 2] = 0;
            row[size_t(x) * 4 + 3] = 255;
        }
        std::memcpy(row + size_t(left) * 4, picture + size_t(y) * pictureRow, pictureRow);
    }
}
