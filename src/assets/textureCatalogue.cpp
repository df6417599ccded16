#include "assets/textureCatalogue.h"

#include <cstring>

#include "assets/resourceStream.h"
#include "assets/textures.h"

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
    return openResourceStream(entry->resourceId);
}

bool decodeCatalogueImage(const char* name) {
    return findTextureResource(name) && readBitmap();
}
