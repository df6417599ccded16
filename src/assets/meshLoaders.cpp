/*
 * Reads mesh resources from the open resource stream into the asset store's mesh slots. The
 * indexed, smooth and flat loaders each check the whole resource with meshResourceIsSound using
 * peeks and only then read it in order, so a rejected resource leaves the stream position and slot
 * untouched. Smooth and flat loads derive per-vertex normals by averaging the face normals of the
 * triangles that use each vertex. buildSphereMesh instead generates a dome of flat records, taking
 * each quad's normal from sphereVertexNormal through the shared sphereNormal. Both normal paths
 * use the same file-scope scratch (faceNormals, incidenceCount), so one load must finish before
 * the next starts; releaseMeshLoadingScratch passes that scratch to releasePages.
 */
#include "assets/meshLoaders.h"

#include <cmath>
#include <cstring>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/materials.h"
#include "assets/meshStore.h"
#include "assets/resourceStream.h"
#include "math/angles.h"
#include "platform/resources.h"

// One entry per row of modelTable.inc, with fields in the X macro's order; findModelEntry scans it
// from the front, so the first row with a given model number wins.
const ModelEntry modelTable[kModelCount] = {
#define X(model, id, bits, t, v, n) {model, id, bits, t, v, n},
#include "assets/modelTable.inc"
#undef X
};

// Written by each sphereVertexNormal call and read by buildSphereMesh straight after it.
Vector3 sphereNormal;

namespace {

// Working storage of the flat parser.
constexpr int32_t kFlatMaxVertices = 3999;
// Most triangle corners one flat-mesh vertex may take; meshResourceIsSound enforces it, which
// keeps buildIncidence inside flatIncidence's rows.
constexpr int32_t kFlatIncidence = 14;
// Working storage of the smooth parser.
constexpr int32_t kSmoothMaxFaces = 9999;
constexpr int32_t kSmoothMaxVertices = 10000;
// The same limit for smooth meshes, guarding the rows of incidence.
constexpr int32_t kSmoothIncidence = 29;

// One stored vertex as read: three signed 16-bit coordinates in stored order, then the u and v
// bytes.
struct FlatVertex {
    int16_t c1, c2, c3;
    uint8_t u, v;
};
FlatVertex flatVertices[kFlatMaxVertices];
// The triangle indices as read, kept so incidence can be built after the records have been
// expanded.
uint16_t flatInput[kFlatMaxTriangles][3];
// Face normal of triangle i at index i (0-based); shared by the smooth and flat parsers.
Vector3 faceNormals[kSmoothMaxFaces];
// Per-vertex counter, zeroed and filled by meshResourceIsSound and again by buildIncidence; after
// the latter it is the length of each vertex's list.
int32_t incidenceCount[kSmoothMaxVertices];
// Per-vertex lists of 1-based triangle numbers.
int32_t incidence[kSmoothMaxVertices][kSmoothIncidence];
int32_t flatIncidence[kFlatMaxVertices][kFlatIncidence];
Vector3 vertexNormals[kFlatMaxVertices];

// The single-precision 1/65535 of the 32-bit coordinates.
constexpr float kUnitScale = 1.5259022e-05f;

// Little-endian 16-bit value at `offset` bytes past the stream position, without advancing; the
// caller keeps it in bounds.
uint16_t peekU16(int32_t offset) {
    return uint16_t(streamData[streamPos + offset] | (streamData[streamPos + offset + 1] << 8));
}

// Checks a mesh resource at the stream position before it is read: exact
// length for its counts, counts within the capacities, every index below V
// and, when `incidenceRoom` > 0, no vertex in more triangles than that.
bool meshResourceIsSound(int32_t bytesPerVertex, int32_t maxTriangles, int32_t maxVertices,
                         int32_t incidenceRoom) {
    // The header is the triangle count and then the vertex count, two bytes each.
    if (streamRemaining() < 4) {
        reportResourceError("is %d bytes, too short for a mesh header", streamRemaining());
        return false;
    }
    const int32_t t = peekU16(0);
    const int32_t v = peekU16(2);
    if (t > maxTriangles || v > maxVertices) {
        reportResourceError("holds %d triangles and %d vertices; this store takes at most %d and %d",
                            t, v, maxTriangles, maxVertices);
        return false;
    }
    // For example, 8-byte vertices with v = 3 and t = 1 need 4 + 24 + 6 = 34 bytes; shorter and
    // longer resources are both rejected.
    const int32_t expected = 4 + bytesPerVertex * v + 6 * t;
    if (streamRemaining() != expected) {
        reportResourceError("is %d bytes; %d triangles and %d vertices of %d bytes make %d",
                            streamRemaining(), t, v, bytesPerVertex, expected);
        return false;
    }
    const int32_t first = 4 + bytesPerVertex * v;
    // Indexed meshes pass 0, since they build no incidence lists.
    if (incidenceRoom > 0) std::memset(incidenceCount, 0, sizeof(int32_t) * size_t(v));
    for (int32_t i = 0; i < 3 * t; ++i) {
        const int32_t index = peekU16(first + 2 * i);
        if (index >= v) {
            reportResourceError("triangle %d names vertex %d of %d", i / 3, index, v);
            return false;
        }
        // A vertex named twice in one triangle counts twice, as buildIncidence will append it
        // twice.
        if (incidenceRoom > 0 && ++incidenceCount[index] > incidenceRoom) {
            reportResourceError("vertex %d is used by more than %d triangle corners", index,
                                incidenceRoom);
            return false;
        }
    }
    return true;
}

// Running bounding box: the maximum starts at 0 and the minimum at 5000.
struct Box {
    // With these starts, a box of points whose x runs from -4 to -2 keeps max 0, so its x centre
    // is -2.
    float max[3] = {0.0f, 0.0f, 0.0f};
    float min[3] = {5000.0f, 5000.0f, 5000.0f};

    void add(const float* p) {
        for (int32_t a = 0; a < 3; ++a) {
            if (p[a] > max[a]) max[a] = p[a];
            if (p[a] < min[a]) min[a] = p[a];
        }
    }
    // Midpoint of the box: min 2 and max 6 give 4.
    float centre(int32_t axis) const { return min[axis] + (max[axis] - min[axis]) * 0.5f; }
};

// Subtracts the box centre on every axis whose flag equals 1.
void centreIndexedSlot(int32_t slot, int32_t centreX, int32_t centreY, int32_t centreZ) {
    // Runs over every stored vertex, whether or not a triangle uses it, after scaling.
    const int32_t count = loadingAssets().meshes.vertexCount[slot];
    Box box;
    for (int32_t i = 0; i < count; ++i) box.add(loadingAssets().meshes.positions[slot][i]);
    const int32_t flags[3] = {centreX, centreY, centreZ};
    for (int32_t a = 0; a < 3; ++a) {
        // Only the value 1 centres an axis; 0, 2 or any other value leaves it.
        if (flags[a] != 1) continue;
        const float c = box.centre(a);
        for (int32_t i = 0; i < count; ++i) loadingAssets().meshes.positions[slot][i][a] -= c;
    }
}

// Reads the T triangles of the open stream into the slot unchanged.
void readIndexedTriangles(int32_t slot) {
    for (int32_t i = 0; i < loadingAssets().meshes.triangleCount[slot]; ++i)
        for (int32_t k = 0; k < 3; ++k) loadingAssets().meshes.triangles[slot][i][k] = readU16();
}

Vector3 toVector(const float* p) { return {p[0], p[1], p[2]}; }

// Mean of the listed face normals (1-based triangle numbers), normalised;
// a vertex no triangle uses gets (0, 0, 1).
Vector3 averagedNormal(const int32_t* faces, int32_t count, const Vector3* normals) {
    // A zero count arises only for vertices no triangle names.
    if (count == 0) return {0.0f, 0.0f, 1.0f};
    Vector3 sum;
    for (int32_t i = 0; i < count; ++i) {
        // The lists hold 1-based triangle numbers, hence the - 1.
        const Vector3& n = normals[faces[i] - 1];
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
    }
    const float k = float(count);
    Vector3 mean{sum.x / k, sum.y / k, sum.z / k};
    normalize(mean);
    return mean;
}

// Appends triangle numbers 1..t to the lists of their corners a, b, c.
template <int32_t Room>
void buildIncidence(const uint16_t (*triangles)[3], int32_t t, int32_t v, int32_t (*lists)[Room]) {
    // Overwrites the counts meshResourceIsSound left; both count every corner, so the totals match
    // the checked limit.
    std::memset(incidenceCount, 0, sizeof(int32_t) * size_t(v));
    for (int32_t i = 0; i < t; ++i)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t vertex = triangles[i][k];
            // Stored 1-based; averagedNormal undoes it.
            lists[vertex][incidenceCount[vertex]++] = i + 1;
        }
}

// Point of the sphere's normal stencil: segment angle by the 1/57 factor,
// the ring radius clamped so rings beyond the poles collapse onto the axis.
Vector3 spherePoint(int32_t segment, int32_t ring) {
    // Rings are 0.4 apart on a radius-4 sphere: ring 10 gives y = 4 and rho 0, and ring 11 (y =
    // 4.4) would give a negative square, clamped to 0.
    const float y = 0.4f * float(ring);
    const float rho = std::sqrt(std::fmax(0.0f, 16.0f - y * y));
    const float angle = deg57(float(20 * segment));
    return {std::sin(angle) * rho, y, std::cos(angle) * rho};
}

void setCorner(FlatCorner& c, const Vector3& p, float u, float v) {
    // All five fields are set in one assignment: position, then u and v.
    c = {p.x, p.y, p.z, u, v};
}

void setNormals(FlatTriangle& r, const Vector3& n) {
    // The same normal goes to all three corners of the record.
    for (auto& normal : r.normal) {
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }
}

}  // namespace

const ModelEntry* findModelEntry(int32_t model) {
    for (const ModelEntry& entry : modelTable)
        if (entry.model == model) return &entry;
    return nullptr;
}

// The mesh is the model's own resource id; an unknown model reports the error against resource -1.
bool openMeshResource(int32_t model) {
    const ModelEntry* entry = findModelEntry(model);
    if (!entry) {
        reportResourceErrorFor(-1, "model %d does not exist", model);
        return false;
    }
    return openResourceStream(entry->resourceId);
}

// The material list is always the resource right after the model's mesh.
bool openMaterialResource(int32_t model) {
    const ModelEntry* entry = findModelEntry(model);
    if (!entry) {
        reportResourceErrorFor(-1, "model %d does not exist", model);
        return false;
    }
    return openResourceStream(entry->resourceId + 1);
}

// No table lookup: order n is resource kTriangleOrderResourceBase + n.
bool openTriangleOrderResource(int32_t order) {
    return openResourceStream(kTriangleOrderResourceBase + order);
}

bool loadIndexedMesh(int32_t slot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ) {
    // 8-byte vertices: three unsigned 16-bit coordinates and the u and v bytes.
    if (!meshResourceIsSound(8, kMeshMaxTriangles, kMeshMaxVertices, 0)) return false;
    loadingAssets().meshes.triangleCount[slot] = readU16();
    loadingAssets().meshes.vertexCount[slot] = readU16();
    for (int32_t i = 0; i < loadingAssets().meshes.vertexCount[slot]; ++i) {
        // Stored x, z, y.
        const float c1 = float(readU16()), c2 = float(readU16()), c3 = float(readU16());
        float* p = loadingAssets().meshes.positions[slot][i];
        // Stored c2 goes to z and c3 to y.
        p[0] = c1 / scale;
        p[2] = c2 / scale;
        p[1] = c3 / scale;
        // A byte b maps to b / 256, so 255 gives 0.996 and 1.0 is never reached.
        loadingAssets().meshes.texCoords[slot][i][0] = float(readU8()) / 256.0f;
        loadingAssets().meshes.texCoords[slot][i][1] = float(readU8()) / 256.0f;
    }
    // Indices were already checked to be below the vertex count.
    readIndexedTriangles(slot);
    centreIndexedSlot(slot, centreX, centreY, centreZ);
    return true;
}

bool loadSmoothMesh(int32_t slot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ,
                    int32_t normalSlot) {
    // Face normals go into faceNormals, so the smaller of the store's and the scratch's capacities
    // applies.
    const int32_t maxTriangles = kMeshMaxTriangles < kSmoothMaxFaces ? kMeshMaxTriangles : kSmoothMaxFaces;
    // 14-byte vertices: three unsigned 32-bit coordinates and the u and v bytes.
    if (!meshResourceIsSound(14, maxTriangles, kSmoothMaxVertices, kSmoothIncidence)) return false;
    const int32_t t = loadingAssets().meshes.triangleCount[slot] = readU16();
    const int32_t v = loadingAssets().meshes.vertexCount[slot] = readU16();
    for (int32_t i = 0; i < v; ++i) {
        const float c1 = float(readU32()), c2 = float(readU32()), c3 = float(readU32());
        float* p = loadingAssets().meshes.positions[slot][i];
        // A stored 65535 with scale 2 gives about 0.5.
        p[0] = c1 / scale * kUnitScale;
        p[2] = c2 / scale * kUnitScale;
        p[1] = c3 / scale * kUnitScale;
        loadingAssets().meshes.texCoords[slot][i][0] = float(readU8()) / 256.0f;
        loadingAssets().meshes.texCoords[slot][i][1] = float(readU8()) / 256.0f;
    }
    readIndexedTriangles(slot);

    // Normals use the scaled positions before centring; centring only translates, so they stay
    // valid.
    for (int32_t i = 0; i < t; ++i) {
        const uint16_t* tri = loadingAssets().meshes.triangles[slot][i];
        triangleNormal(toVector(loadingAssets().meshes.positions[slot][tri[0]]), toVector(loadingAssets().meshes.positions[slot][tri[1]]),
                       toVector(loadingAssets().meshes.positions[slot][tri[2]]), faceNormals[i]);
    }
    buildIncidence(loadingAssets().meshes.triangles[slot], t, v, incidence);
    for (int32_t i = 0; i < v; ++i) {
        const Vector3 n = averagedNormal(incidence[i], incidenceCount[i], faceNormals);
        // Normals go to normalSlot, which need not equal slot.
        loadingAssets().meshes.normals[normalSlot][i][0] = n.x;
        loadingAssets().meshes.normals[normalSlot][i][1] = n.y;
        loadingAssets().meshes.normals[normalSlot][i][2] = n.z;
    }
    centreIndexedSlot(slot, centreX, centreY, centreZ);
    return true;
}

bool loadFlatMesh(int32_t flatSlot, float scale, int32_t centreX, int32_t centreY, int32_t centreZ) {
    // Same 8-byte layout as indexed meshes, but the coordinates are read as signed.
    if (!meshResourceIsSound(8, kFlatMaxTriangles, kFlatMaxVertices, kFlatIncidence)) return false;
    FlatMesh& mesh = loadingAssets().meshes.flat[flatSlot];
    const int32_t t = readU16();
    const int32_t v = readU16();
    // The triangle count is kept as a float in the flat header.
    mesh.header[kFlatHeaderTriangleCount] = float(t);
    for (int32_t i = 0; i < v; ++i) {
        FlatVertex& fv = flatVertices[i];
        fv.c1 = int16_t(readU16());
        fv.c2 = int16_t(readU16());
        fv.c3 = int16_t(readU16());
        fv.u = readU8();
        fv.v = readU8();
    }
    for (int32_t i = 0; i < t; ++i)
        for (int32_t k = 0; k < 3; ++k) flatInput[i][k] = readU16();

    // Records with their face normals (kept in the smooth parser's scratch,
    // which is large enough and unused meanwhile).
    for (int32_t i = 0; i < t; ++i) {
        FlatTriangle& r = mesh.triangles[i];
        for (int32_t k = 0; k < 3; ++k) {
            const FlatVertex& fv = flatVertices[flatInput[i][k]];
            // Stored c1, c2, c3 become x, z, y, as in the indexed loader.
            r.corner[k] = {float(fv.c1) / scale, float(fv.c3) / scale, float(fv.c2) / scale,
                           float(fv.u) / 256.0f, float(fv.v) / 256.0f};
        }
        triangleNormal(toVector(&r.corner[0].x), toVector(&r.corner[1].x), toVector(&r.corner[2].x),
                       faceNormals[i]);
    }
    // Incidence uses the shared input vertices, so corners that share a vertex get the same
    // averaged normal even though each record holds its own copy.
    buildIncidence(flatInput, t, v, flatIncidence);
    for (int32_t i = 0; i < v; ++i)
        vertexNormals[i] = averagedNormal(flatIncidence[i], incidenceCount[i], faceNormals);
    for (int32_t i = 0; i < t; ++i)
        for (int32_t k = 0; k < 3; ++k) {
            const Vector3& n = vertexNormals[flatInput[i][k]];
            float* out = mesh.triangles[i].normal[k];
            out[0] = n.x;
            out[1] = n.y;
            out[2] = n.z;
        }

    // The box covers record corners only, so vertices no triangle uses do not move the centre.
    Box box;
    for (int32_t i = 0; i < t; ++i)
        for (const FlatCorner& c : mesh.triangles[i].corner) box.add(&c.x);
    const int32_t flags[3] = {centreX, centreY, centreZ};
    for (int32_t a = 0; a < 3; ++a) {
        if (flags[a] != 1) continue;
        const float centre = box.centre(a);
        for (int32_t i = 0; i < t; ++i)
            for (FlatCorner& c : mesh.triangles[i].corner) (&c.x)[a] -= centre;
    }
    return true;
}

bool applyTriangleOrder(int32_t slot) {
    const int32_t t = loadingAssets().meshes.triangleCount[slot];
    // One 16-bit value per triangle.
    if (streamRemaining() != 2 * t) {
        reportResourceError("is %d bytes; slot %d has %d triangles, so it needs %d", streamRemaining(),
                            slot, t, 2 * t);
        return false;
    }
    // The value T + 1 names the record just past the last triangle.
    const int32_t highest = t < kMeshMaxTriangles ? t + 1 : t;
    for (int32_t p = 0; p < t; ++p) {
        const int32_t j = peekU16(2 * p);
        // Every value is checked before any exchange, so a bad resource leaves the triangles
        // unchanged.
        if (j < 1 || j > highest) {
            reportResourceError("position %d holds %d, outside 1..%d", p, j, highest);
            return false;
        }
    }
    // That record takes part in the exchanges as a degenerate triangle.
    if (t < kMeshMaxTriangles) std::memset(loadingAssets().meshes.triangles[slot][t], 0, sizeof loadingAssets().meshes.triangles[slot][t]);
    for (int32_t p = 0; p < t; ++p) {
        // Each position p in turn swaps with record j - 1, so earlier exchanges affect later ones:
        // for T = 2 and values 2, 2, triangles A, B become B, A, and the second exchange swaps a
        // record with itself.
        const int32_t j = readU16() - 1;
        uint16_t* a = loadingAssets().meshes.triangles[slot][p];
        uint16_t* b = loadingAssets().meshes.triangles[slot][j];
        for (int32_t k = 0; k < 3; ++k) {
            const uint16_t keep = a[k];
            a[k] = b[k];
            b[k] = keep;
        }
    }
    return true;
}

// Averages the normals of the four triangles round the stencil point, built from its neighbours on
// the same ring and the rings above and below; the mean is not normalised.
void sphereVertexNormal(int32_t segment, int32_t ring) {
    const Vector3 p = spherePoint(segment, ring);
    const Vector3 w = spherePoint(segment - 1, ring);
    const Vector3 e = spherePoint(segment + 1, ring);
    const Vector3 n = spherePoint(segment, ring + 1);
    const Vector3 s = spherePoint(segment, ring - 1);
    Vector3 a, b, c, d;
    triangleNormal(p, w, s, a);
    triangleNormal(p, w, n, b);
    triangleNormal(p, e, n, c);
    triangleNormal(p, e, s, d);
    sphereNormal = {(a.x + b.x + c.x + d.x) / 4.0f, (a.y + b.y + c.y + d.y) / 4.0f,
                    (a.z + b.z + c.z + d.z) / 4.0f};
}

// Quads of 20-degree segments from ring firstRing up to ring 9, two triangles each; ring b spans y
// 0.4b to 0.4(b + 1).
void buildSphereMesh(int32_t flatSlot, int32_t firstRing) {
    constexpr float kDegree = 0.017453292f;
    FlatMesh& mesh = loadingAssets().meshes.flat[flatSlot];
    int32_t n = 0;
    for (int32_t b = firstRing; b <= 9; ++b) {
        const float y0 = 0.4f * float(b), y1 = 0.4f * float(b + 1);
        const float r0 = std::sqrt(std::fmax(0.0f, 16.0f - y0 * y0));
        const float r1 = std::sqrt(std::fmax(0.0f, 16.0f - y1 * y1));
        // v rises 1/30 per ring; ring 9's upper edge gives 20/30 + 1/3 = 1.0.
        const float vLower = 0.033333335f * float(b + 10) + 0.33333334f;
        const float vUpper = 0.033333335f * float(b + 11) + 0.33333334f;
        for (int32_t s = 0; s < 18; ++s) {
            const float alpha = float(20 * s) * kDegree, beta = float(20 * s + 20) * kDegree;
            const Vector3 p{std::sin(alpha) * r0, y0, std::cos(alpha) * r0};
            const Vector3 q{std::sin(beta) * r0, y0, std::cos(beta) * r0};
            const Vector3 r{std::sin(beta) * r1, y1, std::cos(beta) * r1};
            const Vector3 sp{std::sin(alpha) * r1, y1, std::cos(alpha) * r1};
            // u decreases by 1/18 per segment: segment 0 spans -0.278 to -0.333.
            const float uLeft = -0.055555556f * float(s + 5), uRight = -0.055555556f * float(s + 6);
            // One normal per quad, taken at its lower-left stencil point, is shared by all six
            // corners.
            sphereVertexNormal(s, b);
            // Triangle n is stored as record n - 1: the very first one is
            // dropped rather than written before the slot's first record.
            if (n >= 1) {
                FlatTriangle& first = mesh.triangles[n - 1];
                setCorner(first.corner[0], p, uLeft, vLower);
                setCorner(first.corner[1], q, uRight, vLower);
                setCorner(first.corner[2], r, uRight, vUpper);
                setNormals(first, sphereNormal);
            }
            FlatTriangle& second = mesh.triangles[n];
            setCorner(second.corner[0], r, uRight, vUpper);
            setCorner(second.corner[1], sp, uLeft, vUpper);
            setCorner(second.corner[2], p, uLeft, vLower);
            setNormals(second, sphereNormal);
            // With firstRing 9 there are 18 quads: n ends at 36, records 0..34 are written and the
            // header holds 35.
            n += 2;
        }
    }
    mesh.header[kFlatHeaderTriangleCount] = float(n - 1);
    // With base kClouds - 1, run 0 draws texture kClouds (base + k + 1).
    setFlatFirstTexture(flatSlot, tex::kClouds - 1);  // the sky dome's one run draws the clouds
    // The list index is the flat slot number; runs[1] is the plain lists' end marker.
    MaterialList& list = loadingAssets().materials[flatSlot];
    list.runCount = 1;
    list.runs[0].firstTriangle = 0;
    list.runs[1].firstTriangle = 0;
}

// Only the normal-computation scratch is passed to releasePages; flatVertices and flatInput are
// not.
void releaseMeshLoadingScratch() {
    releasePages(faceNormals, sizeof faceNormals);
    releasePages(incidenceCount, sizeof incidenceCount);
    releasePages(incidence, sizeof incidence);
    releasePages(flatIncidence, sizeof flatIncidence);
    releasePages(vertexNormals, sizeof vertexNormals);
}
