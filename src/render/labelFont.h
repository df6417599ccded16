// labelFont: a 5 x 7 pixel font for captions: the offline tools' contact
// sheets and the live show's player line. Never drawn into the show's frame.
//
//   drawLabel(rgba, width, height, x, y, "12.50 S SATELLITE", 255, 255, 255);
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t kLabelGlyphWidth = 6;   // 5 columns and a space
constexpr int32_t kLabelGlyphHeight = 8;  // 7 rows and a space

// Draws text with its top-left corner at (x, y) into top-down RGBA pixels,
// clipped to the picture. Letters are drawn upper case; unknown characters
// as blanks.
void drawLabel(uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y,
               std::string_view text, uint8_t r, uint8_t g, uint8_t b);
