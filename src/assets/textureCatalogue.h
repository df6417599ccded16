// textureCatalogue: texture names ("GRASS.BMP") to embedded images.
//
// 186 entries, names and identifiers unique; the lookup is exact (byte by
// byte, case-sensitive: "c4.BMP" is found, "C4.BMP" is not).
//
//   if (findTextureResource("LANDSHAFT.BMP")) readBitmap();  // resource 193
//
//   decodeCatalogueImage("PATRON.BMP");          // the same in one call
#pragma once

#include <cstdint>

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

// findTextureResource(name), then readBitmap().
bool decodeCatalogueImage(const char* name);
