// textures: decoding 24-bit BMP images and turning them into textures.
//
// readBitmap decodes the BMP at the stream position into pixelBuffer as
// packed RGB rows (no padding), the file's first row first, so the file's
// first row becomes texture row t = 0. Padded rows ((3w + 3) & ~3 bytes)
// are honoured, and uploads use an unpack alignment of 1, so odd widths
// (63, 5) come out right.
//
//   findTextureResource("GRASS.BMP");      // assets/textureCatalogue.h
//   readBitmap();
//   uploadTexture(tex::kGrass);            // linear, from pixelBuffer
//
// uploadTextureNearest uploads the atlas assembled by the material loaders
// (atlasBuffer); uploadFrameTexture makes the blank 512 x 512 texture scenes
// later copy the frame into. Texture objects live until the process ends.
#pragma once

#include <cstdint>

#include "assets/imageSets.h"

// The largest image, a 512-pixel catalogue image in the detailed set.
inline constexpr int32_t kTextureMaxSize = 512 * kDetailScale;
// The side of the blank frame texture scenes copy the frame into.
inline constexpr int32_t kFrameTextureSize = 512;
inline constexpr int32_t kTextureBufferBytes = kTextureMaxSize * kTextureMaxSize * 3;
inline constexpr int32_t kBmpHeaderBytes = 54;

extern uint8_t pixelBuffer[kTextureBufferBytes];
extern int32_t bitmapWidth;
extern int32_t bitmapHeight;
extern uint8_t atlasBuffer[kTextureBufferBytes];

// Bytes of one stored BMP row of a 24-bit image `width` pixels wide.
inline int32_t bmpRowStride(int32_t width) { return (3 * width + 3) & ~3; }

// Decodes the BMP at the stream position. Checks the signature, 24 bits
// per pixel, no compression, pixel data at byte 54, a size that fits the
// buffer and a length that holds every row; on a fault records an error,
// leaves pixelBuffer and the sizes untouched and returns false.
bool readBitmap();

// Linear-filtered RGB texture `textureNumber` from pixelBuffer.
void uploadTexture(uint32_t textureNumber);
// Blank (black) kFrameTextureSize square RGB texture, linear-filtered.
void uploadFrameTexture(uint32_t textureNumber);
// Gives the square texture `textureNumber` the side `size`, its picture
// enlarged or reduced (linear) into the new image, format and filters kept;
// nothing happens when it already has that side or does not exist. Scenes
// copy size x size blocks of the frame into 2000 and 2061, so their side
// follows the frame's. Leaves the bindings as they were.
void resizeSquareTexture(uint32_t textureNumber, int32_t size);
// Gives the square texture `textureNumber` a level 1 at half its side, in
// its level 0's format (specified again only when side or format differ).
// A frame drawn below its full size copies its smaller blocks into that
// half level: filling it costs a quarter of the full side. Leaves the
// binding as it was; nothing happens to a texture not yet made.
void fitHalfLevel(uint32_t textureNumber);
// Samples only `level` of the bound texture (its base and maximum level):
// 0, the full side, or 1, the half level. Texture coordinates keep their
// meaning; with a non-mipmap filter nothing else changes.
void sampleOnlyLevel(int32_t level);
// The side of the level that the half level of a `side` texture has.
inline int32_t halfLevelSide(int32_t side) { return side > 1 ? side / 2 : 1; }
// Nearest-filtered RGB texture from atlasBuffer, bitmapWidth x bitmapHeight.
void uploadTextureNearest(uint32_t textureNumber);
