#include "assets/dumpResources.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/textureCatalogue.h"
#include "platform/outputFile.h"
#include "platform/resources.h"

namespace {

// A failed dump leaves no folder it made and could not fill.
int failed(const std::string& error, const char* dir, bool madeFolder) {
    std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
    std::error_code ignored;
    if (madeFolder && std::filesystem::is_empty(dir, ignored)) std::filesystem::remove(dir, ignored);
    return 1;
}

}  // namespace

int dumpResources(const char* dir) {
    std::error_code ec;
    const bool madeFolder = std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "dravonteks: cannot create %s: %s\n", dir, ec.message().c_str());
        return 1;
    }
    const std::filesystem::path base(dir);
    size_t bytes = 0;
    int32_t images = 0;
    for (int32_t i = 0; i < resourceCount(); ++i) {
        const int32_t id = resourceIdAt(i);
        const EmbeddedBytes r = findResource(id);
        const std::filesystem::path binPath = base / (std::to_string(id) + ".bin");
        std::string error;
        if (!writeWholeFile(binPath.string(), r.data, r.size, error)) return failed(error, dir, madeFolder);
        bytes += r.size;
        // Catalogue images also under their own name, ready for a viewer.
        if (const CatalogueEntry* entry = catalogueEntryForResource(id)) {
            const std::filesystem::path imagePath = base / entry->name;
            if (!writeWholeFile(imagePath.string(), r.data, r.size, error)) return failed(error, dir, madeFolder);
            ++images;
        }
    }
    std::printf("dumped %d resources (%d catalogue images), %.1f MiB, into %s\n", resourceCount(),
                images, double(bytes) / (1024.0 * 1024.0), dir);
    return 0;
}
