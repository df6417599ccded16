// imageSets: the two sets of images the program carries.
//
// Every catalogue image exists twice: at its catalogue size (the classic
// set, resource id as in the catalogue) and painted again at kDetailScale
// times that size in each direction (the detailed set, resource id +
// kDetailedResourceOffset), the same picture with finer detail for large
// render sizes. The detailed images are stored deflate-compressed; see
// textureCatalogue.h for how a set is chosen and read.
#pragma once

#include <cstdint>

inline constexpr int32_t kDetailScale = 4;
inline constexpr int32_t kDetailedResourceOffset = 10000;
// Render widths from this many pixels up pick the detailed set.
inline constexpr int32_t kDetailedSetMinWidth = 1200;

// What the user asked for (--art): the set that suits the render size, or
// one set whatever the size.
enum class ArtChoice { BySize, Classic, Detailed };

// Whether a show rendering `renderWidth` pixels wide reads the detailed set.
constexpr bool detailedSetFor(int32_t renderWidth, ArtChoice choice) {
    if (choice != ArtChoice::BySize) return choice == ArtChoice::Detailed;
    return renderWidth >= kDetailedSetMinWidth;
}
