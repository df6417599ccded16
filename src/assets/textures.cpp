/*
 * Decodes 24-bit uncompressed BMP images from the open resource stream into shared buffers and
 * uploads them as GL textures, and adjusts existing textures' levels and sizes. readBitmap first
 * validates the header without moving the stream, then consumes the header and copies each row,
 * swapping blue and red and skipping row padding; bitmapWidth and bitmapHeight record the size of
 * the last decoded image. uploadTexture and uploadTextureNearest use those dimensions, so they
 * must follow a successful readBitmap. fitHalfLevel and resizeSquareTexture bind the texture they
 * work on and restore the earlier binding; sampleOnlyLevel acts on whatever texture is bound.
 */
#include "assets/textures.h"

#include "assets/resourceStream.h"
#include "platform/gl.h"
#include "platform/resources.h"

// The last decoded image as tightly packed RGB, rows in file order; each readBitmap overwrites it.
uint8_t pixelBuffer[kTextureBufferBytes];
int32_t bitmapWidth = 0;
int32_t bitmapHeight = 0;
// Read by uploadTextureNearest with the last bitmap's dimensions.
uint8_t atlasBuffer[kTextureBufferBytes];

namespace {

// Little-endian field of the header at `offset` (the stream is not moved).
uint32_t headerField(int32_t offset, int32_t bytes) {
    uint32_t v = 0;
    // Reads relative to streamPos without advancing it; bitmapHeaderIsSound calls it only after
    // checking that a whole header remains. Example: bytes 00 01 00 00 at offset 18 give width
    // 256.
    for (int32_t i = 0; i < bytes; ++i) v |= uint32_t(streamData[streamPos + offset + i]) << (8 * i);
    return v;
}

// Checks the header at the stream position against what readBitmap can
// decode, before anything is read.
bool bitmapHeaderIsSound() {
    // This check has to come first because every header field below is read straight from
    // streamData.
    if (streamRemaining() < kBmpHeaderBytes) {
        reportResourceError("is %d bytes, shorter than a BMP header", streamRemaining());
        return false;
    }
    if (streamData[streamPos] != 'B' || streamData[streamPos + 1] != 'M') {
        reportResourceError("has no BMP signature");
        return false;
    }
    // Standard BMP header offsets: data offset at 10, width at 18, height at 22, bit count at 28,
    // compression at 30.
    const uint32_t dataOffset = headerField(10, 4);
    const int32_t width = int32_t(headerField(18, 4));
    // Read as signed, so a negative height fails the size check below.
    const int32_t height = int32_t(headerField(22, 4));
    const uint32_t bitsPerPixel = headerField(28, 2);
    const uint32_t compression = headerField(30, 4);
    if (bitsPerPixel != 24) {
        reportResourceError("has %u bits per pixel, not 24", bitsPerPixel);
        return false;
    }
    if (compression != 0) {
        reportResourceError("is compressed (method %u)", compression);
        return false;
    }
    // With the pixels directly after the header, readBitmap can copy rows without seeking.
    if (dataOffset != uint32_t(kBmpHeaderBytes)) {
        reportResourceError("has its pixels at byte %u, not %d", dataOffset, kBmpHeaderBytes);
        return false;
    }
    // Short-circuiting means the product is formed only when both sides lie in 1..kTextureMaxSize,
    // and it keeps the RGB copy within pixelBuffer.
    if (width <= 0 || height <= 0 || width > kTextureMaxSize || height > kTextureMaxSize ||
        width * height * 3 > kTextureBufferBytes) {
        reportResourceError("is %d x %d pixels, outside 1..%d on each side", width, height,
                            kTextureMaxSize);
        return false;
    }
    // Counts the header plus every padded row, so the row loop in readBitmap stays inside the
    // stream.
    const int32_t needed = kBmpHeaderBytes + bmpRowStride(width) * height;
    if (streamRemaining() < needed) {
        reportResourceError("is %d bytes, a %d x %d image needs %d", streamRemaining(), width,
                            height, needed);
        return false;
    }
    return true;
}

// Specifies level 0 of `textureNumber` from tightly packed RGB rows.
void uploadRgb(uint32_t textureNumber, GLint filter, int32_t width, int32_t height,
               const uint8_t* pixels) {
    // Leaves the texture bound for the caller.
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    // Rows are packed with no padding, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    // Puts back GL's default alignment of 4, so later uploads of padded rows are read correctly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

bool readBitmap() {
    if (!bitmapHeaderIsSound()) return false;
    // Signature, file size, reserved, data offset and header size come
    // first; the width and height follow; the rest of the header is unused.
    readU16();
    readU32();
    readU16();
    readU16();
    readU32();
    readU32();
    const int32_t width = int32_t(readU32());
    const int32_t height = int32_t(readU32());
    readU16();
    readU16();
    for (int32_t i = 0; i < 6; ++i) readU32();

    // Set only after the header has passed its checks, so a rejected image leaves the previous
    // size in place.
    bitmapWidth = width;
    bitmapHeight = height;
    // The bytes each row carries beyond its pixels, skipped after every row.
    const int32_t padding = bmpRowStride(width) - 3 * width;
    int32_t out = 0;
    for (int32_t row = 0; row < height; ++row) {
        // Rows are read straight from the stream because the length was checked. They stay in file
        // order, so the file's first row becomes GL's first row (t = 0).
        const uint8_t* in = streamData + streamPos;
        for (int32_t x = 0; x < width; ++x, in += 3) {
            // BMP stores blue, green, red; the swap gives the RGB order uploadRgb declares.
            pixelBuffer[out++] = in[2];
            pixelBuffer[out++] = in[1];
            pixelBuffer[out++] = in[0];
        }
        streamPos += 3 * width + padding;
    }
    return true;
}

void uploadTexture(uint32_t textureNumber) {
    // Uploads whatever the last readBitmap left, at its dimensions.
    uploadRgb(textureNumber, GL_LINEAR, bitmapWidth, bitmapHeight, pixelBuffer);
}

void uploadFrameTexture(uint32_t textureNumber) {
    // 512 x 512 RGBA zeros, read as RGB: the texture starts black.
    static const uint8_t blank[kFrameTextureSize * kFrameTextureSize * 4] = {};
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Four zero bytes per texel match the array's size; GL stores it as RGB.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kFrameTextureSize, kFrameTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, blank);
    releasePages(blank, sizeof blank);  // a megabyte of the program file, read once
}

void uploadTextureNearest(uint32_t textureNumber) {
    // atlasBuffer must already hold bitmapWidth by bitmapHeight packed RGB texels.
    uploadRgb(textureNumber, GL_NEAREST, bitmapWidth, bitmapHeight, atlasBuffer);
}

namespace {

// Copies level 0 of `from` (fromSize square) into level 0 of `to` (toSize
// square), scaled with linear filtering, through two scratch framebuffers.
void blitSquareTexture(GLuint from, int32_t fromSize, GLuint to, int32_t toSize) {
    GLuint frameBuffers[2] = {0, 0};
    // Separate read and draw framebuffers let one texture be the source and another the target.
    // Deleting them resets both bindings to 0, so callers restore their own.
    glGenFramebuffers(2, frameBuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffers[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffers[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to, 0);
    // Scales the whole square with linear filtering, e.g. 256 to 512.
    glBlitFramebuffer(0, 0, fromSize, fromSize, 0, 0, toSize, toSize, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glDeleteFramebuffers(2, frameBuffers);
}

}  // namespace

void fitHalfLevel(uint32_t textureNumber) {
    // Names that are not textures are ignored.
    if (!glIsTexture(textureNumber)) return;
    GLint binding = 0;
    // Saved so that the caller's binding is back in place at the end.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    GLint side = 0, format = GL_RGB, halfSide = 0, halfFormat = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &halfSide);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_INTERNAL_FORMAT, &halfFormat);
    const int32_t half = halfLevelSide(side);
    // Level 1 is re-specified only when its side or format differs, so repeated calls allocate
    // nothing. The null data leaves its contents unset; GL_RGBA here only describes absent source
    // data.
    if (halfSide != half || halfFormat != format)
        glTexImage2D(GL_TEXTURE_2D, 1, format, half, half, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(binding));
}

// Setting base and max to the same level restricts sampling to that level; if base already equals
// it, nothing is changed.
void sampleOnlyLevel(int32_t level) {
    GLint base = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
    if (base == level) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

void resizeSquareTexture(uint32_t textureNumber, int32_t size) {
    if (!glIsTexture(textureNumber)) return;
    GLint binding = 0, readFrame = 0, drawFrame = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    GLint width = 0, height = 0, format = GL_RGB;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    // Already the requested size: only the binding is restored.
    if (width == size && height == size) {
        glBindTexture(GL_TEXTURE_2D, GLuint(binding));
        return;
    }
    // The framebuffer bindings are saved because the blits change them. Scissoring is turned off
    // because it would clip the blit.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrame);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFrame);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The picture goes to a scratch texture at the new side and comes back
    // once the texture itself has been re-made at that side.
    GLuint scratch = 0;
    glGenTextures(1, &scratch);
    glBindTexture(GL_TEXTURE_2D, scratch);
    // Scratch storage at the new side, with level 0's internal format.
    glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    blitSquareTexture(textureNumber, width, scratch, size);
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    // Re-specifying level 0 at the new side discards the old picture, which is why it was copied
    // out first.
    glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Copies the picture back one to one.
    blitSquareTexture(scratch, size, textureNumber, size);
    glDeleteTextures(1, &scratch);
    // Restores the scissor test, the framebuffers and the texture binding as they were on entry.
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFrame));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFrame));
    glBindTexture(GL_TEXTURE_2D, GLuint(binding));
}
