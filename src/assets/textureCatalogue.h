// textureCatalogue: texture names ("GRASS.BMP") to embedded images.
//
// Each name has two images, the classic one at the catalogue size and the
// detailed one (imageSets.h), stored deflated; the loaders read whichever
// set the load chose and get its pixels through the same readBitmap.
//
// 186 entries, names and identifiers unique; the lookup is exact (byte by
// byte, case-sensitive: "c4.BMP" is found, "C4.BMP" is not).
//
//   if (findTextureResource("LANDSHAFT.BMP")) readBitmap();  // resource 193
//
//   decodeCatalogueImage("PATRON.BMP");          // the same in one call
#pragma once

#include <cstdint>

#include "assets/imageSets.h"

struct CatalogueEntry {
    const char* name;
    int32_t resourceId;
    int32_t width;
    int32_t height;
};

inline constexpr int32_t kCatalogueSize = 186;
extern const CatalogueEntry textureCatalogue[kCatalogueSize];

// Opens the image called `name` for readBitmap(). A name that is not in
// the catalogue records an error naming it and returns false.
bool findTextureResource(const char* name);

// The entry with exactly this name, or nullptr.
const CatalogueEntry* findCatalogueEntry(const char* name);
// The entry of this resource identifier, or nullptr.
const CatalogueEntry* catalogueEntryForResource(int32_t resourceId);

// findTextureResource(name), then readBitmap(): the image from the set in
// use, so pixelBuffer holds imageDetail() times the catalogue size.
bool decodeCatalogueImage(const char* name);
// The catalogue-size image whatever the set in use (the terrain reads its
// heights from it).
bool decodeClassicImage(const char* name);

// The set loading reads. The user's --art choice is kept until a load
// picks the set with useImageSetFor(render width); classic by default.
void setArtChoice(ArtChoice choice);
ArtChoice artChoice();
void useImageSetFor(int32_t renderWidth);
bool detailedImagesInUse();
// Pixels per catalogue texel of the set in use: 1 or kDetailScale.
int32_t imageDetail();
// The texels of every detailed image at four bytes each, as the driver
// holds them once.
uint64_t detailedSetTexelBytes();
// Hands back the pages of the buffer detailed images are inflated into.
void releaseImageScratch();
