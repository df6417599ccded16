/*
 * Rasterises text into a top-down RGBA pixel buffer from a fixed table of 5 x 7 bitmap glyphs.
 * drawLabel walks the string, asks glyphRows for each character's rows (matched after
 * upper-casing, null when the character is absent), and writes an opaque pixel for every set bit
 * that lands inside the picture. Each character owns a kLabelGlyphWidth-wide cell chosen by its
 * index, so a character with no glyph still leaves its gap.
 */
#include "render/labelFont.h"

#include <cctype>

namespace {

// Each glyph: seven rows of five bits, most significant bit leftmost.
struct Glyph {
    // The character these rows draw; lookups upper-case first, so only upper-case letters need
    // entries.
    char c;
    uint8_t rows[7];
};

const Glyph glyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'/', {1, 1, 2, 4, 8, 16, 16}},
};

// Linear search of the table; toupper is given the char through unsigned char because a negative
// argument would be undefined. Returns null for anything not in the table.
const uint8_t* glyphRows(char c) {
    const char u = char(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : glyphs)
        if (g.c == u) return g.rows;
    return nullptr;
}

}  // namespace

void drawLabel(uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y,
               std::string_view text, uint8_t r, uint8_t g, uint8_t b) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = glyphRows(text[i]);
        if (!rows) continue;
        // The cell follows the string index, not the count of glyphs drawn: index 2 with x = 10
        // starts at 10 + 2 * 6 = 22.
        const int32_t left = x + int32_t(i) * kLabelGlyphWidth;
        for (int32_t row = 0; row < 7; ++row) {
            for (int32_t col = 0; col < 5; ++col) {
                // Value 16 (bit 4) is column 0 and value 1 is column 4, so the leftmost column
                // comes from the highest of the five bits.
                if (!(rows[row] & (16 >> col))) continue;
                const int32_t px = left + col, py = y + row;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                // Four bytes per pixel in rows of `width`: with width 100, pixel (22, 3) starts at
                // byte (3 * 100 + 22) * 4 = 1288. Working in size_t keeps the product out of
                // int32_t range.
                uint8_t* p = rgba + (size_t(py) * size_t(width) + size_t(px)) * 4;
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
        }
    }
}
