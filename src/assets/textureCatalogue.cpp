#include "assets/textureCatalogue.h"

#include <cstring>

#include <zlib.h>

#include "assets/resourceStream.h"
#include "assets/textures.h"
#include "platform/resources.h"

namespace {

// Loading's choice of image set (set before a load, read during it).
ArtChoice requestedArt = ArtChoice::BySize;
bool detailedInUse = false;

// A detailed image, inflated: header and padded rows of the largest image.
constexpr size_t kInflatedBytes = size_t(kBmpHeaderBytes) + size_t(kTextureMaxSize) * size_t(kTextureMaxSize) * 3 + 4 * size_t(kTextureMaxSize);
uint8_t inflated[kInflatedBytes];

// Opens the detailed image of `entry` as the stream: inflated into the
// scratch buffer, read from there under the detailed resource's id.
bool openDetailedImage(const CatalogueEntry& entry) {
    const int32_t id = kDetailedResourceOffset + entry.resourceId;
    if (!openResourceStream(id)) return false;
    uLongf size = kInflatedBytes;
    if (uncompress(inflated, &size, streamData, uLong(streamSize)) != Z_OK) {
        reportResourceError("does not inflate to an image of at most %d x %d pixels", kTextureMaxSize,
                            kTextureMaxSize);
        return false;
    }
    openByteStream(inflated, int32_t(size), id);
    return true;
}

}  // namespace

const CatalogueEntry textureCatalogue[kCatalogueSize] = {
#define X(name, id, w, h) {name, id, w, h},
#include "assets/catalogueTable.inc"
#undef X
};

const CatalogueEntry* findCatalogueEntry(const char* name) {
    // Every entry is compared; names are unique, so at most one matches.
    const CatalogueEntry* found = nullptr;
    for (const CatalogueEntry& entry : textureCatalogue)
        if (std::strcmp(entry.name, name) == 0) found = &entry;
    return found;
}

const CatalogueEntry* catalogueEntryForResource(int32_t resourceId) {
    for (const CatalogueEntry& entry : textureCatalogue)
        if (entry.resourceId == resourceId) return &entry;
    return nullptr;
}

bool findTextureResource(const char* name) {
    const CatalogueEntry* entry = findCatalogueEntry(name);
    if (!entry) {
        // Named after the resource that asked for it (a material list).
        reportResourceError("names texture \"%s\", which is not in the catalogue",
                            name);
        return false;
    }
    return detailedInUse ? openDetailedImage(*entry) : openResourceStream(entry->resourceId);
}

bool decodeCatalogueImage(const char* name) {
    return findTextureResource(name) && readBitmap();
}

bool decodeClassicImage(const char* name) {
    const bool detailed = detailedInUse;
    detailedInUse = false;
    const bool ok = decodeCatalogueImage(name);
    detailedInUse = detailed;
    return ok;
}

void setArtChoice(ArtChoice choice) { requestedArt = choice; }
ArtChoice artChoice() { return requestedArt; }
void useImageSetFor(int32_t renderWidth) { detailedInUse = detailedSetFor(renderWidth, requestedArt); }
bool detailedImagesInUse() { return detailedInUse; }
int32_t imageDetail() { return detailedInUse ? kDetailScale : 1; }
uint64_t detailedSetTexelBytes() {
    uint64_t bytes = 0;
    for (const CatalogueEntry& e : textureCatalogue)
        bytes += uint64_t(e.width * kDetailScale) * uint64_t(e.height * kDetailScale) * 4;
    return bytes;
}
void releaseImageScratch() { releasePages(inflated, sizeof inflated); }
