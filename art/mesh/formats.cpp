// formats: writers and loader-exact decoders for the mesh resources.
#include "mesh/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace art::mesh {

namespace {

void putU16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

void putU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

uint32_t getU16(const Bytes& b, size_t at) { return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8); }
uint32_t getU32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// Maps a 0..1 coordinate to a byte as value x 256, rounded and clamped. For example 0.5 gives 128,
// and 1.0 gives 256, which is clamped to 255.
uint8_t uvByte(double x) { return uint8_t(std::clamp<long>(std::lround(x * 256.0), 0, 255)); }

double axisOf(const Vec3& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

}  // namespace

Bytes writeMesh(const Mesh& mesh, const LoadFacts& facts, int bits, std::string* error) {
    // For 32-bit meshes the raw value carries an extra factor of 65535. decodeIndexed undoes it by
    // multiplying by 1.5259022e-05, which is about 1/65535.
    const double unit = facts.scale * (bits == 32 ? 65535.0 : 1.0);
    const size_t n = mesh.vertices.size();
    // raw[k][i]: the integer stored for axis k of vertex i.
    std::vector<long long> raw[3];
    // Signed flat meshes take -32768..32767; model 25 must read the same both
    // ways, so 0..32767; indexed meshes 0..65535; 32-bit 0..2^32-1.
    const bool signedFlat = facts.flat && !facts.dualRead;
    // With scale 4000, a flat 16-bit model fits positions up to 32767 / 4000, about 8.19 model
    // units. A 32-bit mesh takes any value that fits in a uint32.
    const long long limit = bits == 32 ? 0xFFFFFFFFll : (facts.flat ? 32767 : 65535);
    const long long floor = signedFlat ? -32768 : 0;
    for (int k = 0; k < 3; ++k) {
        raw[k].resize(n);
        long long lo = 0;
        for (size_t i = 0; i < n; ++i) {
            raw[k][i] = std::llround(axisOf(mesh.vertices[i].p, k) * unit);
            // lo starts at the first vertex's raw value, so it is the true minimum of that axis
            // and not a minimum taken against 0.
            lo = i == 0 ? raw[k][i] : std::min(lo, raw[k][i]);
        }
        // Centred axes of unsigned formats: shift so the smallest value is 0.
        const bool shift = facts.centre[k] && (!facts.flat || facts.dualRead);
        // The shift applies only to centred axes of unsigned layouts: indexed meshes, or the
        // dual-read flat model. The loader re-centres on its box, so a constant offset is lost
        // anyway. For example raws -120, 30 and 80 become 0, 150 and 200.
        for (size_t i = 0; i < n; ++i) {
            if (shift) raw[k][i] -= lo;
            // Only the first out-of-range value is reported. Every bad value is clamped into
            // [floor, limit], so the byte layout stays valid and the build can continue and report
            // the error.
            if (raw[k][i] < floor || raw[k][i] > limit) {
                if (error && error->empty())
                    *error = "model " + std::to_string(mesh.model) + ": vertex " + std::to_string(i) + " axis " +
                             std::to_string(k) + " raw " + std::to_string(raw[k][i]) + " out of range";
                raw[k][i] = std::clamp(raw[k][i], floor, limit);
            }
        }
    }
    // Any atlas kind, Scaled or Unscaled, swaps the stored uv pair.
    const bool transposed = facts.atlas != AtlasKind::None;
    Bytes out;
    // Exact size: 4 header bytes, then 14 bytes per vertex (three u32 plus two uv bytes) or 8
    // bytes (three u16 plus two uv bytes), then 6 bytes per triangle.
    out.reserve(4 + n * (bits == 32 ? 14 : 8) + mesh.triangles.size() * 6);
    putU16(out, uint32_t(mesh.triangles.size()));
    putU16(out, uint32_t(n));
    // Axes are written x, z, y. The decoders read them in that order and rebuild {c0, c2, c1},
    // which restores x, y, z.
    const int order[3] = {0, 2, 1};  // x, z, y
    for (size_t i = 0; i < n; ++i) {
        for (int k : order) {
            if (bits == 32)
                putU32(out, uint32_t(raw[k][i]));
            else
                putU16(out, uint32_t(raw[k][i]) & 0xFFFF);  // two's complement for negatives
        }
        const Vertex& v = mesh.vertices[i];
        out.push_back(uvByte(transposed ? v.t : v.s));
        out.push_back(uvByte(transposed ? v.s : v.t));
    }
    for (const Triangle& t : mesh.triangles) {
        putU16(out, uint32_t(t.a));
        putU16(out, uint32_t(t.b));
        putU16(out, uint32_t(t.c));
    }
    return out;
}

Bytes writeMaterialList(const std::vector<Run>& runs) {
    Bytes out;
    putU16(out, uint32_t(runs.size()));
    for (const Run& r : runs) {
        putU16(out, uint32_t(r.first));
        out.insert(out.end(), r.name.begin(), r.name.end());
        out.push_back(0);
    }
    return out;
}

// pos[i] is the current position of original triangle i, and at[p] is the original triangle now at
// position p. For each p, the table stores the 1-based position j holding wanted[p]. The two
// entries are then swapped so later steps see the changed order. Example: wanted {2,0,1} writes 3,
// 3, 3.
Bytes encodeTriangleOrder(const std::vector<int>& wanted) {
    const size_t n = wanted.size();
    std::vector<size_t> pos(n), at(n);
    for (size_t i = 0; i < n; ++i) pos[i] = at[i] = i;
    Bytes out;
    for (size_t p = 0; p < n; ++p) {
        const size_t j = pos[size_t(wanted[p])];
        putU16(out, uint32_t(j + 1));
        std::swap(at[p], at[j]);
        pos[at[p]] = p;
        pos[at[j]] = j;
    }
    return out;
}

// slots has T + 1 entries because the loader's swaps may reach the zero record at index T.
// Replaying {3,3,3} on {0,1,2,3} gives {2,1,0,3}, then {2,0,1,3}, then no change, and the result
// is {2,0,1}.
std::vector<int> simulateTriangleOrder(const Bytes& table, int triangleCount) {
    std::vector<int> slots(size_t(triangleCount) + 1);
    for (int i = 0; i <= triangleCount; ++i) slots[size_t(i)] = i;
    // Stops early when the table is shorter than 2 x T bytes. The remaining positions keep their
    // current triangle.
    for (int p = 0; p < triangleCount && size_t(2 * p + 1) < table.size(); ++p) {
        const int j = int(getU16(table, size_t(2 * p))) - 1;
        if (j < 0 || j > triangleCount) continue;  // never written; the check reports it
        std::swap(slots[size_t(p)], slots[size_t(j)]);
    }
    slots.resize(size_t(triangleCount));
    return slots;
}

namespace {

// The loaders' bounding box (running maximum from 0, minimum from 5000) and
// the centring of every flagged axis on it.
void boxAndCentre(Decoded& d, const LoadFacts& facts) {
    // The box starts at max 0 and min 5000, not at the first point. A mesh lying wholly at
    // negative values therefore reports a maximum of 0, and one wholly above 5000 reports a
    // minimum of 5000.
    float mx[3] = {0, 0, 0}, mn[3] = {5000, 5000, 5000};
    for (const auto& p : d.positions)
        for (int k = 0; k < 3; ++k) {
            if (p[size_t(k)] > mx[k]) mx[k] = p[size_t(k)];
            if (p[size_t(k)] < mn[k]) mn[k] = p[size_t(k)];
        }
    for (int k = 0; k < 3; ++k) {
        d.boxMin[size_t(k)] = mn[k];
        d.boxMax[size_t(k)] = mx[k];
        if (!facts.centre[k]) continue;
        // The centre is the box midpoint. boxMin and boxMax were stored just above, so they hold
        // the values before centring. Axes that are not flagged keep their raw placement.
        const float centre = mn[k] + (mx[k] - mn[k]) * 0.5f;
        for (auto& p : d.positions) p[size_t(k)] -= centre;
    }
}

}  // namespace

bool decodeIndexed(const Bytes& bytes, const LoadFacts& facts, int bits, Decoded* out) {
    if (bytes.size() < 4) return false;
    const int t = int(getU16(bytes, 0)), v = int(getU16(bytes, 2));
    const size_t stride = bits == 32 ? 14 : 8;
    // The whole payload length is checked before any read, so the loops below cannot run past the
    // buffer.
    if (bytes.size() < 4 + stride * size_t(v) + 6 * size_t(t)) return false;
    Decoded d;
    d.triangles = t;
    d.vertices = v;
    const float scale = float(facts.scale);
    size_t at = 4;
    for (int i = 0; i < v; ++i) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            if (bits == 32) {
                // Divides by scale first, then applies the factor of about 1/65535, the reverse of
                // the writer's scale x 65535.
                c[k] = (float(getU32(bytes, at)) / scale) * 1.5259022e-05f;
                at += 4;
            } else {
                c[k] = float(getU16(bytes, at)) / scale;
                at += 2;
            }
        }
        // The stored x, z, y order is turned back into x, y, z here.
        d.positions.push_back({c[0], c[2], c[1]});
        d.uvs.push_back({float(bytes[at]) / 256.0f, float(bytes[at + 1]) / 256.0f});
        at += 2;
    }
    for (int i = 0; i < t; ++i, at += 6)
        d.indices.push_back({int(getU16(bytes, at)), int(getU16(bytes, at + 2)), int(getU16(bytes, at + 4))});
    boxAndCentre(d, facts);
    *out = std::move(d);
    return true;
}

bool decodeFlat(const Bytes& bytes, const LoadFacts& facts, Decoded* out) {
    if (bytes.size() < 4) return false;
    const int t = int(getU16(bytes, 0)), v = int(getU16(bytes, 2));
    if (bytes.size() < 4 + 8 * size_t(v) + 6 * size_t(t)) return false;
    const float scale = float(facts.scale);
    std::vector<std::array<float, 3>> vp;
    std::vector<std::array<float, 2>> vt;
    size_t at = 4;
    for (int i = 0; i < v; ++i, at += 8) {
        // Casting the u16 to int16_t reads the writer's two's complement, so 0xFFFF becomes -1.
        const float c1 = float(int16_t(getU16(bytes, at))) / scale;
        const float c2 = float(int16_t(getU16(bytes, at + 2))) / scale;
        const float c3 = float(int16_t(getU16(bytes, at + 4))) / scale;
        // vp and vt hold one entry per stored vertex. positions and uvs below are expanded to one
        // entry per triangle corner.
        vp.push_back({c1, c3, c2});
        vt.push_back({float(bytes[at + 6]) / 256.0f, float(bytes[at + 7]) / 256.0f});
    }
    Decoded d;
    d.triangles = t;
    d.vertices = v;
    for (int i = 0; i < t; ++i, at += 6) {
        const int idx[3] = {int(getU16(bytes, at)), int(getU16(bytes, at + 2)), int(getU16(bytes, at + 4))};
        d.indices.push_back({idx[0], idx[1], idx[2]});
        for (int c : idx) {
            // A corner index at or past the vertex count rejects the whole mesh, and *out is left
            // unchanged.
            if (c >= v) return false;
            d.positions.push_back(vp[size_t(c)]);
            d.uvs.push_back(vt[size_t(c)]);
        }
    }
    boxAndCentre(d, facts);
    *out = std::move(d);
    return true;
}

bool decodeMaterialList(const Bytes& bytes, std::vector<DecodedRun>* out) {
    if (bytes.size() < 2) return false;
    const int n = int(getU16(bytes, 0));
    size_t at = 2;
    out->clear();
    for (int i = 0; i < n; ++i) {
        // Each run needs at least its u16 first-triangle field. Fewer bytes than the count
        // promised makes the list malformed.
        if (at + 2 > bytes.size()) return false;
        DecodedRun r{int(getU16(bytes, at)), {}};
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) r.name.push_back(char(bytes[at++]));
        // A name that runs to the end of the bytes without a terminating 0 is rejected.
        if (at >= bytes.size()) return false;  // missing NUL
        ++at;
        out->push_back(r);
    }
    return true;
}

}  // namespace art::mesh
