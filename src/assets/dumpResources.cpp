#include "assets/dumpResources.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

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

// The catalogue entry whose detailed image has this id, or nullptr.
const CatalogueEntry* detailedEntryForResource(int32_t id) {
    return id >= kDetailedResourceOffset ? catalogueEntryForResource(id - kDetailedResourceOffset) : nullptr;
}

// A detailed image inflated back into its BMP; empty when it does not inflate.
std::vector<uint8_t> inflateImage(const EmbeddedBytes& r, const CatalogueEntry& entry) {
    const size_t w = size_t(entry.width) * kDetailScale, h = size_t(entry.height) * kDetailScale;
    std::vector<uint8_t> bmp(54 + ((3 * w + 3) & ~size_t(3)) * h);
    uLongf size = uLongf(bmp.size());
    if (uncompress(bmp.data(), &size, r.data, uLong(r.size)) != Z_OK || size != bmp.size()) return {};
    return bmp;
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
    int32_t images = 0, detailed = 0;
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
        // Detailed images inflated, under their name in the folder hd.
        if (const CatalogueEntry* entry = detailedEntryForResource(id)) {
            const std::vector<uint8_t> bmp = inflateImage(r, *entry);
            if (bmp.empty()) return failed("resource " + std::to_string(id) + " does not inflate", dir, madeFolder);
            std::filesystem::create_directories(base / "hd", ec);
            const std::filesystem::path imagePath = base / "hd" / entry->name;
            if (!writeWholeFile(imagePath.string(), bmp.data(), bmp.size(), error)) return failed(error, dir, madeFolder);
            ++detailed;
        }
    }
    std::printf("dumped %d resources (%d catalogue images, %d detailed ones in hd/), %.1f MiB, into %s\n",
                resourceCount(), images, detailed, double(bytes) / (1024.0 * 1024.0), dir);
    return 0;
}
