// formats: the byte layouts of meshes, material lists and triangle orders,
// and decoders that read them back exactly as the show's loaders do.
//
// Writers quantise a Mesh (model units) with its model's LoadFacts:
//   16-bit indexed: unsigned raw = position x scale; on centred axes the raw
//     values are shifted so the smallest is 0 (the loader re-centres), on
//     uncentred axes the raw value IS the placement and must be >= 0.
//   flat (signed): raw = position x scale, two's complement; the model is
//     authored centred on the origin. Model 25 is read both ways, so its
//     values are shifted into 0..32767.
//   32-bit: raw = position x scale x 65535, as for 16-bit indexed.
// Vertices are written x, z, y, then u, v as bytes (value x 256). Atlas
// meshes store (u, v) = (t, s): the atlas loaders copy images transposed.
//
//   std::string err;
//   Bytes m = writeMesh(mesh, *findLoadFacts(22), 16, &err);
//   Bytes l = writeMaterialList(mesh.runs);
//   Decoded d = decodeMesh(m, *findLoadFacts(22), 16);   // what the show sees
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh/kit.h"

namespace art::mesh {

// Mesh bytes in the model's format; `error` receives the first range problem
// (coordinates that do not fit), leaving the output still well-formed.
Bytes writeMesh(const Mesh& mesh, const LoadFacts& facts, int bits, std::string* error);
// N (u16), then per run the first triangle (u16) and the NUL-terminated name.
Bytes writeMaterialList(const std::vector<Run>& runs);
// The swap table that turns the stored order into `wanted` (wanted[p] = the
// original index of the triangle that must end at position p); values 1..T.
Bytes encodeTriangleOrder(const std::vector<int>& wanted);
// Simulates the loader's exchanges over T triangles plus the zero record past
// the end; returns the original index at each final position (T means the
// zero record).
std::vector<int> simulateTriangleOrder(const Bytes& table, int triangleCount);

struct Decoded {
    int triangles = 0, vertices = 0;
    std::vector<std::array<float, 3>> positions;  // indexed: per vertex; flat: per triangle corner
    std::vector<std::array<float, 2>> uvs;        // bytes / 256, as stored (before atlas remapping)
    std::vector<std::array<int, 3>> indices;
    std::array<float, 3> boxMin{}, boxMax{};      // the loader's box before centring
};
// Reads mesh bytes like loadIndexedMesh / loadSmoothMesh (bits 16 or 32),
// including the box and centring. Returns false when the bytes are short.
bool decodeIndexed(const Bytes& bytes, const LoadFacts& facts, int bits, Decoded* out);
// Reads 16-bit mesh bytes like loadFlatMesh: signed coordinates, positions
// per triangle corner, the box over corners only.
bool decodeFlat(const Bytes& bytes, const LoadFacts& facts, Decoded* out);

struct DecodedRun {
    int first;
    std::string name;
};
// Reads a material list; false on malformed bytes.
bool decodeMaterialList(const Bytes& bytes, std::vector<DecodedRun>* out);

}  // namespace art::mesh
