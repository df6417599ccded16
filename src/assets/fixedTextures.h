// fixedTextures: the images the load sequence uploads under the fixed
// texture numbers 1999 to 2060 (2061 is the blank frame texture, 2000
// doubles as the screen-copy target once loading is over).
//
//   uploadNamed(fixedTextureName(2057), 2057);   // "LIGHTMAP.BMP"
#pragma once

#include <cstdint>

// The catalogue name loaded as texture `textureNumber`, or nullptr outside
// 1999 .. 2060.
const char* fixedTextureName(int32_t textureNumber);
