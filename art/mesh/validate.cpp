// validate: the checks behind validateFamily and friends.
#include "mesh/validate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace art::mesh {

namespace {

std::string tag(int model) { return "model " + std::to_string(model) + ": "; }

using P3 = std::array<float, 3>;

// Float corners are widened to double. The checks compare the result with exactly 0.0, so only
// triangles with coincident or exactly collinear corners count as zero-area.
double areaOf(const P3& a, const P3& b, const P3& c) {
    const Vec3 p0{a[0], a[1], a[2]}, p1{b[0], b[1], b[2]}, p2{c[0], c[1], c[2]};
    return 0.5 * length(cross(p1 - p0, p1 - p2));
}

// Decoded corner positions of triangle i.
std::array<P3, 3> cornersOf(const Decoded& d, bool flat, int i) {
    // A flat reading stores three positions per triangle in order; an indexed reading goes through
    // the triangle's three vertex indices.
    if (flat) return {d.positions[size_t(3 * i)], d.positions[size_t(3 * i + 1)], d.positions[size_t(3 * i + 2)]};
    const auto& t = d.indices[size_t(i)];
    return {d.positions[size_t(t[0])], d.positions[size_t(t[1])], d.positions[size_t(t[2])]};
}

// For these models zeroArea also demands that the first triangle of every run has no area.
bool modelNeedsRunHeads(int model) {
    return model == 47 || model == 69 || model == 0 || model == 1 || model == 3 || model == 4 || model == 5;
}

// Checks one frame. readBack fills decoded and runs, which every later check reads, so it must
// succeed before they run; fail reports and clears ok.
struct FrameCheck {
    const Mesh& mesh;
    const ModelInfo& info;
    const LoadFacts& facts;
    Sink& sink;
    Decoded decoded;
    std::vector<DecodedRun> runs;
    bool ok = true;

    void fail(const std::string& msg) {
        sink.fail(tag(info.model) + msg);
        ok = false;
    }

    bool readBack(const FrameOutput& out) {
        // For example, a 16-bit model with V = 100 and T = 50 must be 4 + 8 * 100 + 6 * 50 = 1104
        // bytes: a 4-byte head, stride bytes per vertex and 6 per triangle.
        const size_t stride = info.bits == 32 ? 14 : 8;
        const size_t want = 4 + stride * size_t(info.vertices) + 6 * size_t(info.triangles);
        if (out.meshBytes.size() != want) {
            fail("mesh is " + std::to_string(out.meshBytes.size()) + " bytes, expected " + std::to_string(want) +
                 " (T " + std::to_string(mesh.triangles.size()) + "/" + std::to_string(info.triangles) + ", V " +
                 std::to_string(mesh.vertices.size()) + "/" + std::to_string(info.vertices) + ")");
            return false;
        }
        const bool good = facts.flat ? decodeFlat(out.meshBytes, facts, &decoded)
                                     : decodeIndexed(out.meshBytes, facts, info.bits, &decoded);
        if (!good) {
            fail("mesh bytes do not decode (index out of range?)");
            return false;
        }
        // A count mismatch is reported but reading goes on, while an out-of-range index stops at
        // the first one, since later checks index vertex arrays with it.
        if (decoded.triangles != info.triangles || decoded.vertices != info.vertices) fail("header counts differ");
        for (size_t i = 0; i < decoded.indices.size(); ++i)
            for (int c : decoded.indices[i])
                if (c < 0 || c >= info.vertices) {
                    fail("triangle " + std::to_string(i) + " names vertex " + std::to_string(c));
                    return false;
                }
        if (!decodeMaterialList(out.listBytes, &runs)) {
            fail("material list malformed");
            return false;
        }
        return true;
    }

    void capacities() {
        // Models read flat, or both ways, have the lower flat limits; every model also has the
        // indexed limits.
        if (facts.flat || facts.dualRead) {
            if (info.vertices > 3999 || info.triangles > 2499) fail("over the flat parser's capacity");
        }
        if (info.vertices > 12000 || info.triangles > 7600) fail("over the indexed slot capacity");
    }

    void runRules() {
        // After a count mismatch the runs are still checked one by one, so one bad list can give
        // several messages.
        if (int(runs.size()) != info.runs)
            fail("material list has " + std::to_string(runs.size()) + " runs, expected " + std::to_string(info.runs));
        for (size_t k = 0; k < runs.size(); ++k) {
            const DecodedRun& r = runs[k];
            if (k == 0 && r.first != 0) fail("run 0 starts at " + std::to_string(r.first));
            if (k > 0 && r.first <= runs[k - 1].first) fail("run " + std::to_string(k) + " does not start after run " + std::to_string(k - 1));
            // No run may start at or after T-1, which keeps the last triangle inside a run that
            // has started earlier.
            if (r.first >= info.triangles - 1) fail("run " + std::to_string(k) + " starts at or after T-1");
            if (r.name.size() > 12) fail("texture name '" + r.name + "' longer than 12 characters");
            const CatalogueImage* image = findCatalogueImage(r.name);
            if (!image) {
                fail("texture '" + r.name + "' is not in the catalogue");
                // Without a catalogue entry there is no width to test, so the loop moves on to the
                // next run.
                continue;
            }
            if (facts.atlas != AtlasKind::None && image->width > 128)
                fail("atlas texture '" + r.name + "' wider than 128 px");
        }
        if (facts.atlas != AtlasKind::None && runs.size() > 14) fail("atlas list with more than 14 runs");
    }

    // Run index of each triangle.
    std::vector<int> runOfTriangles() const {
        // Walks the runs once with k only rising, which relies on ascending starts. Triangles
        // before runs[1] get run 0, and with no runs every triangle gets 0.
        std::vector<int> r(size_t(info.triangles), 0);
        size_t k = 0;
        for (int t = 0; t < info.triangles; ++t) {
            while (k + 1 < runs.size() && t >= runs[k + 1].first) ++k;
            r[size_t(t)] = int(k);
        }
        return r;
    }

    void zeroArea() {
        const int t = decoded.triangles;
        auto isZero = [&](int i) {
            const auto c = cornersOf(decoded, facts.flat, i);
            return areaOf(c[0], c[1], c[2]) == 0.0;
        };
        // When the whole list is drawn, the last triangle must be a zero-area sacrificial one.
        const bool drawnWhole = !facts.flat || facts.dualRead;  // flat-only meshes draw every triangle
        if (drawnWhole && t > 0 && !isZero(t - 1)) fail("last triangle has area");
        int reported = 0;
        // At most three non-Real triangles with area are reported. Only triangles present in both
        // the mesh and the decoding are checked.
        for (size_t i = 0; i < mesh.triangles.size() && int(i) < t; ++i)
            if (mesh.triangles[i].kind != TriangleKind::Real && !isZero(int(i)) && reported++ < 3)
                fail("padding/sacrificial triangle " + std::to_string(i) + " has area");
        if (modelNeedsRunHeads(info.model))
            for (size_t k = 0; k < runs.size(); ++k)
                if (runs[k].first < t && !isZero(runs[k].first))
                    fail("first triangle of run " + std::to_string(k) + " has area (drawMesh skips it)");
    }

    // Closed parts must face outward. Bulky parts: >= 99 % of the area has
    // its loader normal pointing away from the part's centroid. Thin parts
    // (plates, fins, where that test is noise): the enclosed signed volume,
    // sum of c . N / 6 over the loader normals, must be positive.
    void winding() {
        // This check reads the builder's mesh, not the decoded bytes. The first pass gathers each
        // closed part's area-weighted centroid and bounding box; triangles whose part is negative,
        // out of range or not closed are skipped.
        const size_t parts = mesh.partClosed.size();
        std::vector<Vec3> centre(parts), lo(parts, Vec3{1e9, 1e9, 1e9}), hi(parts, Vec3{-1e9, -1e9, -1e9});
        std::vector<double> total(parts, 0), good(parts, 0), volume(parts, 0);
        auto centroidOf = [&](const Triangle& t) {
            return (mesh.vertices[size_t(t.a)].p + mesh.vertices[size_t(t.b)].p + mesh.vertices[size_t(t.c)].p) * (1.0 / 3);
        };
        auto closedPart = [&](size_t i) {
            const int p = mesh.triangles[i].part;
            return p >= 0 && size_t(p) < parts && mesh.partClosed[size_t(p)] ? p : -1;
        };
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            const int p = closedPart(i);
            if (p < 0) continue;
            const Triangle& t = mesh.triangles[i];
            const double a = triangleArea(mesh, int(i));
            const Vec3 c = centroidOf(t);
            centre[size_t(p)] = centre[size_t(p)] + c * a;
            total[size_t(p)] += a;
            for (int v : {t.a, t.b, t.c}) {
                const Vec3 q = mesh.vertices[size_t(v)].p;
                lo[size_t(p)] = {std::min(lo[size_t(p)].x, q.x), std::min(lo[size_t(p)].y, q.y), std::min(lo[size_t(p)].z, q.z)};
                hi[size_t(p)] = {std::max(hi[size_t(p)].x, q.x), std::max(hi[size_t(p)].y, q.y), std::max(hi[size_t(p)].z, q.z)};
            }
        }
        // A part with no area keeps a zero centre and is skipped below.
        for (size_t p = 0; p < parts; ++p)
            if (total[p] > 0) centre[p] = centre[p] * (1.0 / total[p]);
        // The second pass scores each triangle against its part's centre: it adds area when the
        // loader normal points away, and always adds to the signed volume.
        for (size_t i = 0; i < mesh.triangles.size(); ++i) {
            const int p = closedPart(i);
            if (p < 0) continue;
            const Vec3 c = centroidOf(mesh.triangles[i]);
            const Vec3 n = loaderNormal(mesh, int(i));
            if (dot(n, c - centre[size_t(p)]) > 0) good[size_t(p)] += triangleArea(mesh, int(i));
            volume[size_t(p)] += dot(c - centre[size_t(p)], n) / 6.0;
        }
        int reported = 0;
        for (size_t p = 0; p < parts; ++p) {
            if (total[p] <= 0) continue;
            const Vec3 d = hi[p] - lo[p];
            const double smallest = std::min({d.x, d.y, d.z}), largest = std::max({d.x, d.y, d.z});
            // A part is thin when its smallest extent is under 15 % of its largest. For example, a
            // 1 by 1 by 0.1 plate gives 0.1 < 0.15, so it is judged by volume.
            const bool thin = smallest < 0.15 * largest;
            const bool ok = thin ? volume[p] > 0 : good[p] >= 0.99 * total[p];
            // reported only rises on failing parts, so after three reports the rest are passed
            // over silently.
            if (ok || reported++ >= 3) continue;
            size_t first = 0;
            while (first < mesh.triangles.size() && mesh.triangles[first].part != int(p)) ++first;
            fail("closed part " + std::to_string(p) + " (from triangle " + std::to_string(first) + ", centre " +
                 std::to_string(centre[p].x) + ", " + std::to_string(centre[p].y) + ", " + std::to_string(centre[p].z) +
                 ") is wound inward (" + (thin ? "negative volume" : std::to_string(int(100 * good[p] / total[p])) + "% outward") + ")");
        }
    }

    void valence() {
        // Limit is 12 corners per vertex for flat readings, 18 for 32-bit indexed models, and 0,
        // meaning no check, otherwise. Only the first vertex over the limit is reported.
        const int limit = facts.flat ? 12 : (info.bits == 32 ? 18 : 0);
        if (!limit) return;
        std::vector<int> uses(size_t(info.vertices), 0);
        for (const auto& t : decoded.indices)
            for (int c : t) ++uses[size_t(c)];
        for (size_t v = 0; v < uses.size(); ++v)
            if (uses[v] > limit) {
                fail("vertex " + std::to_string(v) + " named by " + std::to_string(uses[v]) + " triangle corners (limit " +
                     std::to_string(limit) + ")");
                return;
            }
    }

    void uvRules() {
        const std::vector<int> runOf = runOfTriangles();
        if (facts.atlas != AtlasKind::None) {
            // In atlas models each vertex used by a triangle with area must belong to one run
            // only; zero-area triangles may share vertices freely.
            std::vector<int> owner(size_t(info.vertices), -1);
            for (int i = 0; i < info.triangles; ++i) {
                const auto c = cornersOf(decoded, false, i);
                if (areaOf(c[0], c[1], c[2]) == 0.0) continue;
                for (int v : decoded.indices[size_t(i)]) {
                    int& o = owner[size_t(v)];
                    if (o < 0) o = runOf[size_t(i)];
                    else if (o != runOf[size_t(i)]) {
                        fail("atlas vertex " + std::to_string(v) + " shared by runs " + std::to_string(o) + " and " +
                             std::to_string(runOf[size_t(i)]));
                        return;
                    }
                }
            }
        }
        for (int i = 0; i < info.triangles; ++i) {
            if (runs.empty() || runs[size_t(runOf[size_t(i)])].name != "GREY.BMP") continue;
            for (int k = 0; k < 3; ++k) {
                // Flat readings keep one uv per corner, indexed readings one per vertex.
                const auto& uv = facts.flat ? decoded.uvs[size_t(3 * i + k)] : decoded.uvs[size_t(decoded.indices[size_t(i)][size_t(k)])];
                // For example, a uv of (0.65, 0.5) fails because s lies outside 0.4..0.6.
                if (uv[0] < 0.4f || uv[0] > 0.6f || uv[1] < 0.4f || uv[1] > 0.6f) {
                    fail("GREY.BMP sampled away from its centre at triangle " + std::to_string(i));
                    return;
                }
            }
        }
    }

    void markers() {
        // Only vertices of triangles with area count as drawn, so a marker touching only padding
        // geometry still fails.
        std::vector<bool> drawn(size_t(info.vertices), false);
        for (int i = 0; i < info.triangles; ++i) {
            const auto c = cornersOf(decoded, facts.flat, i);
            if (areaOf(c[0], c[1], c[2]) == 0.0) continue;
            for (int v : decoded.indices[size_t(i)]) drawn[size_t(v)] = true;
        }
        for (const Mesh::Marker& m : mesh.markers) {
            // best starts at 1e9, so a marker with no drawn corners at all reports that value.
            double best = 1e9;
            for (int i = 0; i < info.triangles; ++i) {
                const auto c = cornersOf(decoded, facts.flat, i);
                for (int k = 0; k < 3; ++k) {
                    if (!drawn[size_t(decoded.indices[size_t(i)][size_t(k)])]) continue;
                    const Vec3 p{c[size_t(k)][0], c[size_t(k)][1], c[size_t(k)][2]};
                    best = std::min(best, length(p - m.expected));
                }
            }
            if (best > 0.01)
                fail("attachment '" + m.name + "' has no geometry within 0.01 (nearest " + std::to_string(best) + ")");
        }
        if (mesh.checkBox) {
            for (int k = 0; k < 3; ++k) {
                float centre = 0;
                // On axes the loader centres, the box is measured from its own middle. For
                // example, min 2 and max 6 give -2..2; other axes compare raw.
                if (facts.centre[k]) centre = decoded.boxMin[size_t(k)] + (decoded.boxMax[size_t(k)] - decoded.boxMin[size_t(k)]) * 0.5f;
                const double lo = decoded.boxMin[size_t(k)] - centre, hi = decoded.boxMax[size_t(k)] - centre;
                const double wantLo = k == 0 ? mesh.expectedMin.x : (k == 1 ? mesh.expectedMin.y : mesh.expectedMin.z);
                const double wantHi = k == 0 ? mesh.expectedMax.x : (k == 1 ? mesh.expectedMax.y : mesh.expectedMax.z);
                if (std::abs(lo - wantLo) > 0.01 || std::abs(hi - wantHi) > 0.01)
                    fail("box axis " + std::to_string(k) + " is " + std::to_string(lo) + ".." + std::to_string(hi) +
                         ", expected " + std::to_string(wantLo) + ".." + std::to_string(wantHi));
            }
        }
    }

    void dualRead(const FrameOutput& out) {
        if (!facts.dualRead) return;
        Decoded indexed;
        // The same bytes are read again as 16-bit indexed, and each flat corner is compared with
        // the vertex its index names, within 1e-5.
        if (!decodeIndexed(out.meshBytes, facts, 16, &indexed)) {
            fail("indexed reading failed");
            return;
        }
        for (int i = 0; i < info.triangles; ++i)
            for (int k = 0; k < 3; ++k) {
                const auto& a = decoded.positions[size_t(3 * i + k)];
                const auto& b = indexed.positions[size_t(indexed.indices[size_t(i)][size_t(k)])];
                for (int j = 0; j < 3; ++j)
                    if (std::abs(a[size_t(j)] - b[size_t(j)]) > 1e-5f) {
                        fail("flat and indexed readings differ at triangle " + std::to_string(i));
                        return;
                    }
            }
    }
};

}  // namespace

void validateFamily(const std::vector<FrameOutput>& frames, Sink& sink) {
    std::vector<Decoded> decodedFrames;
    for (const FrameOutput& out : frames) {
        const ModelInfo* info = findModelInfo(out.mesh->model);
        const LoadFacts* facts = findLoadFacts(out.mesh->model);
        // A missing table entry stops the whole family, and so does a readBack failure below,
        // leaving later frames unchecked.
        if (!info || !facts) {
            sink.fail(tag(out.mesh->model) + "has no model table or load facts entry");
            return;
        }
        FrameCheck check{*out.mesh, *info, *facts, sink, {}, {}};
        // readBack goes first because every later check reads the decoded mesh and runs it fills.
        if (!check.readBack(out)) return;
        check.capacities();
        check.runRules();
        check.zeroArea();
        check.winding();
        check.valence();
        check.uvRules();
        check.markers();
        check.dualRead(out);
        // Frames compare in the indexed reading (model 25's flat reading
        // lists corners, its siblings vertices).
        Decoded indexed = check.decoded;
        // The decoding's return value is not checked here; dualRead has already reported a failed
        // indexed reading.
        if (facts->flat && facts->dualRead) decodeIndexed(out.meshBytes, *facts, 16, &indexed);
        decodedFrames.push_back(indexed);
    }
    // Frames of one model share triangles, uvs, lists and (on centred axes) boxes.
    if (frames.size() < 2) return;
    const FrameOutput& first = frames[0];
    // The first frame's load facts decide which axes' boxes are compared for every frame.
    const LoadFacts& facts = *findLoadFacts(first.mesh->model);
    for (size_t f = 1; f < frames.size(); ++f) {
        const int model = frames[f].mesh->model;
        // Lists are compared byte for byte, while boxes may differ by up to 1e-6.
        if (frames[f].listBytes != first.listBytes) sink.fail(tag(model) + "material list differs from model " + std::to_string(first.mesh->model));
        if (decodedFrames[f].indices != decodedFrames[0].indices) sink.fail(tag(model) + "triangles differ from the first frame");
        if (decodedFrames[f].uvs != decodedFrames[0].uvs) sink.fail(tag(model) + "texture coordinates differ from the first frame");
        for (int k = 0; k < 3; ++k) {
            if (!facts.centre[k]) continue;
            if (std::abs(decodedFrames[f].boxMin[size_t(k)] - decodedFrames[0].boxMin[size_t(k)]) > 1e-6f ||
                std::abs(decodedFrames[f].boxMax[size_t(k)] - decodedFrames[0].boxMax[size_t(k)]) > 1e-6f)
                sink.fail(tag(model) + "bounding box on axis " + std::to_string(k) + " differs from the first frame");
        }
    }
}

void validateTriangleOrder(const Mesh& mesh, const Bytes& table, Sink& sink) {
    const int t = int(mesh.triangles.size());
    // Two bytes per triangle are expected.
    if (int(table.size()) != 2 * t) {
        sink.fail(tag(mesh.model) + "triangle order has " + std::to_string(table.size() / 2) + " values, expected " + std::to_string(t));
        return;
    }
    for (int p = 0; p < t; ++p) {
        // Each value is little-endian, low byte first. For example, bytes 0x05 and 0x01 give 5 +
        // 256 = 261, which must lie within 1..T, so values are 1-based.
        const int v = int(table[size_t(2 * p)]) | (int(table[size_t(2 * p + 1)]) << 8);
        if (v < 1 || v > t) {
            sink.fail(tag(mesh.model) + "triangle order value " + std::to_string(v) + " at " + std::to_string(p) + " outside 1..T");
            return;
        }
    }
    // An empty drawOrder means the identity order is wanted.
    std::vector<int> wanted = mesh.drawOrder;
    if (wanted.empty())
        for (int i = 0; i < t; ++i) wanted.push_back(i);
    if (simulateTriangleOrder(table, t) != wanted) sink.fail(tag(mesh.model) + "triangle order does not produce the wanted order");
    if (wanted.back() != t - 1) sink.fail(tag(mesh.model) + "the sacrificial last triangle does not stay last after reordering");
    // A sorted copy must read 0..T-1 exactly, so any duplicate or gap fails.
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < t; ++i)
        if (sorted[size_t(i)] != i) {
            sink.fail(tag(mesh.model) + "wanted triangle order is not a permutation");
            return;
        }
}

void validateListPrefix(int model, const Bytes& list, int fullModel, const Bytes& full, Sink& sink) {
    std::vector<DecodedRun> a, b;
    if (!decodeMaterialList(list, &a) || !decodeMaterialList(full, &b)) return;  // reported elsewhere
    // Only the names are compared, in order; run start positions may differ, and a list longer
    // than the full one is never a prefix.
    bool prefix = a.size() <= b.size();
    for (size_t k = 0; prefix && k < a.size(); ++k) prefix = a[k].name == b[k].name;
    if (!prefix) sink.fail(tag(model) + "material list names are not a prefix of model " + std::to_string(fullModel) + "'s");
}

}  // namespace art::mesh
