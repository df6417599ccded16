#include "assets/materials.h"

#include <cstring>

#include "assets/assetStore.h"
#include "assets/meshStore.h"
#include "assets/resourceStream.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"


namespace {

// Which rules a list must meet beyond the common ones.
enum class ListKind { Plain, Atlas };

// Checks the list at the stream position before it is read: run count
// within the table, every name NUL-terminated within 12 characters and in
// the catalogue, run 0 at triangle 0 and no run before the one ahead of
// it; atlas lists at most 16 runs of images at most 128 pixels wide.
// Bytes after the last run are allowed.
bool materialListIsSound(ListKind kind) {
    const uint8_t* p = streamData + streamPos;
    const int32_t size = streamRemaining();
    if (size < 2) {
        reportResourceError("is %d bytes, too short for a run count", size);
        return false;
    }
    const int32_t runs = p[0] | (p[1] << 8);
    const int32_t maxRuns = kind == ListKind::Atlas ? kAtlasCells : kMaterialMaxRuns;
    if (runs > maxRuns) {
        reportResourceError("holds %d runs; this list takes at most %d", runs, maxRuns);
        return false;
    }
    int32_t at = 2;
    int32_t previous = 0;
    for (int32_t k = 0; k < runs; ++k) {
        if (at + 2 > size) {
            reportResourceError("ends inside run %d", k);
            return false;
        }
        const int32_t first = p[at] | (p[at + 1] << 8);
        at += 2;
        if ((k == 0 && first != 0) || first < previous || first > kMeshMaxTriangles) {
            reportResourceError("run %d starts at triangle %d (run 0 must start at 0, and no run "
                                "before the previous one)", k, first);
            return false;
        }
        previous = first;
        int32_t length = 0;
        while (at + length < size && p[at + length] != 0 && length < kTextureNameSize) ++length;
        if (at + length >= size || length >= kTextureNameSize) {
            reportResourceError("run %d has no texture name of at most %d characters", k,
                                kTextureNameSize - 1);
            return false;
        }
        char name[kTextureNameSize];
        std::memcpy(name, p + at, size_t(length) + 1);
        at += length + 1;
        const CatalogueEntry* entry = findCatalogueEntry(name);
        if (!entry) {
            reportResourceError("run %d names texture \"%s\", which is not in the catalogue", k, name);
            return false;
        }
        if (kind == ListKind::Atlas && entry->width > kAtlasMaxImageWidth) {
            reportResourceError("run %d packs \"%s\", %d pixels wide, into a %d-pixel atlas cell", k,
                                name, entry->width, kAtlasMaxImageWidth);
            return false;
        }
    }
    return true;
}

// Reads the list at the stream position into `list` (no end marker).
bool readMaterialList(int32_t list, ListKind kind) {
    if (!materialListIsSound(kind)) return false;
    MaterialList& m = loadingAssets().materials[list];
    m.runCount = readU16();
    for (int32_t i = 0; i < m.runCount; ++i) {
        m.runs[i].firstTriangle = int16_t(readU16());
        int32_t c = 0;
        do {
            m.names[i][c] = char(readU8());
        } while (m.names[i][c++] != '\0');
    }
    return true;
}

// The atlas is 4 x 4 cells of 128 catalogue texels: 512 pixels a side
// with the classic images, imageDetail() times that with the detailed ones.
int32_t atlasCell() { return kAtlasMaxImageWidth * imageDetail(); }
int32_t atlasSide() { return 4 * atlasCell(); }

// Decodes run k's image for an atlas; false (and an error naming the list)
// when it is missing or wider than a cell.
bool decodeAtlasImage(const MaterialList& m, int32_t k, int32_t listResource) {
    if (!decodeCatalogueImage(m.names[k])) return false;
    if (bitmapWidth > atlasCell()) {
        reportResourceErrorFor(listResource, "run %d packs an image %d pixels wide into a %d-pixel cell",
                               k, bitmapWidth, atlasCell());
        return false;
    }
    return true;
}

// Atlas pixel (row, column) of the atlasSide() square RGB atlas.
uint8_t* atlasPixel(int32_t row, int32_t column) {
    return atlasBuffer + 3 * (row * atlasSide() + column);
}

// Decodes and uploads run i's image as textureBase + i + 1 for every run.
bool uploadListTextures(MaterialList& m, int32_t textureBase) {
    for (int32_t i = 1; i <= m.runCount; ++i) {
        if (!decodeCatalogueImage(m.names[i - 1])) return false;
        uploadTexture(uint32_t(textureBase + i));
        m.runs[i - 1].textureWidth = uint16_t(bitmapWidth / imageDetail());
    }
    return true;
}

// Moves each vertex's uv into the cell of the first run that reaches it,
// walking triangles 0..lastTriangle; `unscaled` scales by the run's image
// width / 512 instead of by a quarter (catalogue widths: the uvs are the
// same with either image set).
void remapIntoAtlas(const MaterialList& m, int32_t slot, int32_t lastTriangle, bool unscaled) {
    static bool seen[kMeshMaxVertices];
    std::memset(seen, 0, sizeof(bool) * size_t(loadingAssets().meshes.vertexCount[slot]));
    int32_t k = -1;
    float uOff = 0.0f, vOff = 0.0f, scale = 0.25f;
    for (int32_t t = 0; t <= lastTriangle; ++t) {
        if (k + 1 < kMaterialRunSlots && t == m.runs[k + 1].firstTriangle) {
            ++k;
            uOff = 0.25f * float(k % 4);
            vOff = 0.25f * float(k / 4);
            if (unscaled) scale = float(m.runs[k].textureWidth) * 0.001953125f;
        }
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t v = loadingAssets().meshes.triangles[slot][t][c];
            if (seen[v]) continue;
            seen[v] = true;
            float* uv = loadingAssets().meshes.texCoords[slot][v];
            uv[0] = scale * uv[0] + uOff;
            uv[1] = scale * uv[1] + vOff;
        }
    }
}

void uploadAtlas(int32_t textureBase) {
    bitmapWidth = atlasSide();
    bitmapHeight = atlasSide();
    uploadTextureNearest(uint32_t(textureBase + 1));
}

}  // namespace

bool loadFlatMaterials(int32_t list, int32_t textureBase, int32_t upload) {
    if (!readMaterialList(list, ListKind::Plain)) return false;
    MaterialList& m = loadingAssets().materials[list];
    m.runs[m.runCount].firstTriangle = 0;
    setFlatFirstTexture(list, textureBase);
    return upload != 1 || uploadListTextures(m, textureBase);
}

bool loadMeshMaterials(int32_t list, int32_t slot, int32_t textureBase, int32_t upload) {
    if (!readMaterialList(list, ListKind::Plain)) return false;
    MaterialList& m = loadingAssets().materials[list];
    m.runs[m.runCount].firstTriangle = 0;
    loadingAssets().meshes.firstTexture[slot] = textureBase;
    return upload != 1 || uploadListTextures(m, textureBase);
}

bool loadMeshMaterialsAtlas(int32_t list, int32_t slot, int32_t textureBase, int32_t upload) {
    const int32_t listResource = streamResourceId;
    if (!readMaterialList(list, ListKind::Atlas)) return false;
    MaterialList& m = loadingAssets().materials[list];
    loadingAssets().meshes.firstTexture[slot] = textureBase;
    remapIntoAtlas(m, slot, loadingAssets().meshes.triangleCount[slot] - 1, false);
    if (upload != 1) return true;
    for (int32_t k = 0; k < m.runCount; ++k) {
        if (!decodeAtlasImage(m, k, listResource)) return false;
        const int32_t w = bitmapWidth, cell = atlasCell();
        const int32_t repeat = cell / w;
        // Enlarged by pixel repetition into a cell-sized tile, stored
        // transposed: tile (R, C) lands at atlas row C, column R of the cell.
        for (int32_t tileRow = 0; tileRow < w * repeat; ++tileRow)
            for (int32_t tileColumn = 0; tileColumn < w * repeat; ++tileColumn) {
                const uint8_t* src = pixelBuffer + 3 * ((tileRow / repeat) * w + tileColumn / repeat);
                std::memcpy(atlasPixel(cell * (k / 4) + tileColumn, cell * (k % 4) + tileRow), src, 3);
            }
        m.runs[k].textureWidth = uint16_t(w / imageDetail());
    }
    uploadAtlas(textureBase);
    return true;
}

bool loadMeshMaterialsAtlasUnscaled(int32_t list, int32_t slot, int32_t textureBase, int32_t upload) {
    const int32_t listResource = streamResourceId;
    if (!readMaterialList(list, ListKind::Atlas)) return false;
    MaterialList& m = loadingAssets().materials[list];
    loadingAssets().meshes.firstTexture[slot] = textureBase;
    if (upload == 1) {
        for (int32_t k = 0; k < m.runCount; ++k) {
            if (!decodeAtlasImage(m, k, listResource)) return false;
            const int32_t w = bitmapWidth, cell = atlasCell();
            m.runs[k].textureWidth = uint16_t(w / imageDetail());
            for (int32_t row = 0; row < w; ++row)
                for (int32_t column = 0; column < w; ++column)
                    std::memcpy(atlasPixel(cell * (k / 4) + column, cell * (k % 4) + row),
                                pixelBuffer + 3 * (row * w + column), 3);
        }
    }
    // The last triangle is not walked.
    remapIntoAtlas(m, slot, loadingAssets().meshes.triangleCount[slot] - 2, true);
    if (upload == 1) uploadAtlas(textureBase);
    return true;
}

bool checkRunsFitMesh(int32_t list, int32_t triangleCount, int32_t resourceId) {
    const MaterialList& m = loadingAssets().materials[list];
    for (int32_t k = 0; k < m.runCount; ++k) {
        if (m.runs[k].firstTriangle > triangleCount) {
            reportResourceErrorFor(resourceId, "run %d starts at triangle %d of a %d-triangle mesh", k,
                                   m.runs[k].firstTriangle, triangleCount);
            return false;
        }
    }
    return true;
}
