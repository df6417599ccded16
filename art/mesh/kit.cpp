// kit: transforms, the load facts table, and MeshBuilder's primitives.
#include "mesh/kit.h"

#include <algorithm>
#include <cstdio>

namespace art::mesh {

// --- transforms ---------------------------------------------------------------

Vec3 Affine::applyNormal(Vec3 n) const {
    // Inverse transpose via the cofactor matrix (the determinant's sign keeps
    // the normal on the outward side for mirrors; normalising drops scale).
    const auto& a = m;
    const double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[5] * a[6] - a[3] * a[8], c02 = a[3] * a[7] - a[4] * a[6];
    const double c10 = a[2] * a[7] - a[1] * a[8], c11 = a[0] * a[8] - a[2] * a[6], c12 = a[1] * a[6] - a[0] * a[7];
    const double c20 = a[1] * a[5] - a[2] * a[4], c21 = a[2] * a[3] - a[0] * a[5], c22 = a[0] * a[4] - a[1] * a[3];
    Vec3 r{c00 * n.x + c10 * n.y + c20 * n.z, c01 * n.x + c11 * n.y + c21 * n.z, c02 * n.x + c12 * n.y + c22 * n.z};
    // Flipping by the determinant's sign and then normalising means only the direction of r is
    // returned; the matrix's scale has no effect.
    if (determinant() < 0) r = r * -1.0;
    return normalized(r);
}

// The product applies b first and then a. The linear parts multiply as row-major 3x3 matrices, and
// the translation is b's translation carried through a.
Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += a.m[i * 3 + k] * b.m[k * 3 + j];
            r.m[i * 3 + j] = s;
        }
    r.t = a.apply(b.t);
    return r;
}

Affine translate(Vec3 d) {
    Affine r;
    r.t = d;
    return r;
}

Affine scale(Vec3 s) {
    Affine r;
    r.m = {s.x, 0, 0, 0, s.y, 0, 0, 0, s.z};
    return r;
}

Affine rotateX(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Affine r;
    r.m = {1, 0, 0, 0, c, -s, 0, s, c};
    return r;
}

Affine rotateY(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Affine r;
    r.m = {c, 0, s, 0, 1, 0, -s, 0, c};
    return r;
}

Affine rotateZ(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Affine r;
    r.m = {c, -s, 0, s, c, 0, 0, 0, 1};
    return r;
}

// Rodrigues' rotation matrix about the unit axis k; axis need not be normalised on input.
Affine rotateAbout(Vec3 pivot, Vec3 axis, double degrees) {
    const Vec3 k = normalized(axis);
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees)), v = 1 - c;
    Affine r;
    r.m = {c + k.x * k.x * v,       k.x * k.y * v - k.z * s, k.x * k.z * v + k.y * s,
           k.y * k.x * v + k.z * s, c + k.y * k.y * v,       k.y * k.z * v - k.x * s,
           k.z * k.x * v - k.y * s, k.z * k.y * v + k.x * s, c + k.z * k.z * v};
    // Read from right to left: move the pivot to the origin, rotate, then move back. This keeps
    // the pivot fixed.
    return translate(pivot) * r * translate(pivot * -1.0);
}

// The axes become the matrix columns, so local (1,0,0) maps to origin + xAxis. The axes are used
// as given, without normalising.
Affine frame(Vec3 origin, Vec3 xAxis, Vec3 yAxis, Vec3 zAxis) {
    Affine r;
    r.m = {xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z};
    r.t = origin;
    return r;
}

// --- load facts -----------------------------------------------------------------

const LoadFacts* findLoadFacts(int model) {
    using A = AtlasKind;
    // Each row lists model, scale, the centred flag per axis, flat, dualRead and atlas kind. The
    // 79 rows skip some numbers (2, 6, 8 to 10, 63, 64), and those models get nullptr. Model 25 is
    // the only row with both flat and dualRead set.
    static const LoadFacts table[] = {
        {0, 20000, {true, false, true}, false, false, A::None},
        {1, 20000, {true, false, true}, false, false, A::None},
        {3, 20000, {true, false, true}, false, false, A::None},
        {4, 20000, {true, false, true}, false, false, A::None},
        {5, 20000, {true, false, true}, false, false, A::None},
        {7, 4000, {true, true, true}, true, false, A::None},
        {11, 4000, {true, true, true}, false, false, A::None},
        {12, 4000, {true, true, true}, false, false, A::None},
        {13, 6000, {true, true, true}, false, false, A::None},
        {14, 6000, {true, true, true}, false, false, A::None},
        {15, 6000, {true, true, true}, false, false, A::None},
        {16, 6000, {true, true, true}, false, false, A::None},
        {17, 6000, {true, true, true}, false, false, A::None},
        {18, 6000, {true, true, true}, false, false, A::None},
        {19, 6000, {true, true, true}, false, false, A::None},
        {20, 6000, {true, true, true}, false, false, A::None},
        {21, 20000, {false, true, false}, false, false, A::Scaled},
        {22, 50000, {true, true, true}, false, false, A::Unscaled},
        {23, 15000, {true, true, true}, false, false, A::Scaled},
        {24, 1000, {true, true, true}, false, false, A::None},
        {25, 4000, {true, true, true}, true, true, A::None},
        {26, 4000, {true, true, true}, false, false, A::None},
        {27, 4000, {true, true, true}, false, false, A::None},
        {28, 4000, {true, true, true}, false, false, A::None},
        {29, 4000, {true, true, true}, false, false, A::None},
        {30, 4000, {true, true, true}, false, false, A::None},
        {31, 4000, {true, true, true}, false, false, A::None},
        {32, 4000, {true, true, true}, false, false, A::None},
        {33, 1000, {true, true, true}, true, false, A::None},
        {34, 4000, {false, false, false}, false, false, A::None},
        {35, 4000, {false, false, false}, false, false, A::None},
        {36, 4000, {false, false, false}, false, false, A::None},
        {37, 4000, {false, false, false}, false, false, A::None},
        {38, 4000, {false, false, false}, false, false, A::None},
        {39, 4000, {false, false, false}, false, false, A::None},
        {40, 4000, {false, false, false}, false, false, A::None},
        {41, 4000, {false, false, false}, false, false, A::None},
        {42, 4000, {false, false, false}, false, false, A::None},
        {43, 4000, {false, false, false}, false, false, A::None},
        {44, 4000, {false, false, false}, false, false, A::None},
        {45, 4000, {false, false, false}, false, false, A::None},
        {46, 4000, {true, true, true}, true, false, A::None},
        {47, 4000, {true, true, true}, false, false, A::None},
        {48, 20000, {false, true, false}, false, false, A::Scaled},
        {49, 20000, {false, true, false}, false, false, A::Scaled},
        {50, 4000, {true, true, true}, true, false, A::None},
        {51, 2000, {true, false, true}, false, false, A::None},
        {52, 2000, {true, false, true}, false, false, A::None},
        {53, 2000, {true, false, true}, false, false, A::None},
        {54, 2000, {true, false, true}, false, false, A::None},
        {55, 2000, {true, false, true}, false, false, A::None},
        {56, 2000, {true, false, true}, false, false, A::None},
        {57, 2000, {true, false, true}, false, false, A::None},
        {58, 2000, {true, false, true}, false, false, A::None},
        {59, 1000, {true, false, true}, false, false, A::Unscaled},
        {60, 1000, {true, false, true}, false, false, A::Unscaled},
        {61, 1000, {true, false, true}, false, false, A::Unscaled},
        {62, 1000, {true, false, true}, false, false, A::Unscaled},
        {65, 4000, {true, true, true}, false, false, A::Scaled},
        {66, 4000, {true, true, true}, false, false, A::Scaled},
        {67, 4000, {true, true, true}, false, false, A::Scaled},
        {68, 2000, {false, true, false}, false, false, A::Unscaled},
        {69, 300000, {true, true, true}, false, false, A::None},
        {70, 45000, {true, true, true}, false, false, A::None},
        {71, 45000, {true, true, true}, false, false, A::None},
        {72, 45000, {true, true, true}, false, false, A::None},
        {73, 45000, {true, true, true}, false, false, A::None},
        {74, 45000, {true, true, true}, false, false, A::None},
        {75, 45000, {true, true, true}, false, false, A::None},
        {76, 45000, {true, true, true}, false, false, A::None},
        {77, 45000, {true, true, true}, false, false, A::None},
        {78, 45000, {true, true, true}, false, false, A::None},
        {79, 3000, {true, false, true}, false, false, A::None},
        {80, 3000, {true, false, true}, false, false, A::None},
        {81, 3000, {true, false, true}, false, false, A::None},
        {82, 3000, {true, false, true}, false, false, A::None},
        {83, 3000, {true, false, true}, false, false, A::None},
        {84, 3000, {true, false, true}, false, false, A::None},
        {85, 3000, {true, false, true}, false, false, A::None},
    };
    // Linear search. The pointer returned points into the static table.
    for (const LoadFacts& f : table)
        if (f.model == model) return &f;
    return nullptr;
}

// Names are matched exactly. Any other texture returns 0, meaning no banding, and bandFor then
// returns -1.
int shadeBandsOf(const std::string& textureName) {
    // The images painted with horizontal brightness bands (brightest on top).
    static const char* const four[] = {"4.BMP", "S4.BMP", "c0.BMP", "T90_1.BMP", "COM_1.BMP"};
    static const char* const three[] = {"KOMBIN~1.BMP"};
    for (const char* n : four)
        if (textureName == n) return 4;
    for (const char* n : three)
        if (textureName == n) return 3;
    return 0;
}

// --- builder -----------------------------------------------------------------------

namespace {
// An unknown model gets zero triangle and vertex targets, so finish adds no padding for it.
ModelInfo infoOf(int model) {
    const ModelInfo* info = findModelInfo(model);
    return info ? *info : ModelInfo{model, 0, 16, 0, 0, 0};
}
}  // namespace

// Models missing from the load facts table fall back to a static default: scale 1, all axes
// centred, not flat, no atlas. After this, facts is never null.
MeshBuilder::MeshBuilder(int model) : info(infoOf(model)), facts(findLoadFacts(model)) {
    static const LoadFacts none{-1, 1, {true, true, true}, false, false, AtlasKind::None};
    if (!facts) facts = &none;
}

// A run starts at the current triangle count. A texture missing from the catalogue gets a nominal
// 8 x 8 size, used only for the half-texel inset. With head, the run begins with a sacrificial
// triangle on a new hidden vertex, counted inside the run.
void MeshBuilder::beginRun(const std::string& texture, bool head) {
    runs.push_back({int(tris.size()), texture});
    const CatalogueImage* image = findCatalogueImage(texture);
    runTexW = image ? image->width : 8;
    runTexH = image ? image->height : 8;
    runBands = shadeBandsOf(texture);
    if (head) {
        const int h = newHidden();
        tris.push_back({h, h, h, TriangleKind::Sacrificial, -1});
    }
}

// The new top is the old top times a, so a acts in the local space under the existing transforms.
// pop never removes the bottom entry, so back() always has an element.
void MeshBuilder::push(const Affine& a) { stack.push_back(stack.back() * a); }
void MeshBuilder::pop() {
    if (stack.size() > 1) stack.pop_back();
}
void MeshBuilder::pushPose(const Affine& a) { poseStack.push_back(poseStack.back() * a); }
void MeshBuilder::popPose() {
    if (poseStack.size() > 1) poseStack.pop_back();
}
Affine MeshBuilder::current() const { return stack.back(); }
Affine MeshBuilder::currentPose() const { return poseStack.back(); }
// The local stack transform is applied first, then the pose. Both are baked into the stored
// position.
Vec3 MeshBuilder::toModel(Vec3 local) const { return currentPose().apply(current().apply(local)); }

// Until endPart, every triangle goes to this part, overriding the part a primitive would create.
void MeshBuilder::beginPart(bool closed) {
    partClosed.push_back(closed);
    openPart = int(partClosed.size()) - 1;
}
void MeshBuilder::endPart() { openPart = -1; }

// Registers a part without opening it, so later triangles are unaffected.
int MeshBuilder::newPart(bool closed) {
    partClosed.push_back(closed);
    return int(partClosed.size()) - 1;
}

// Bands come from the normal after the local stack only. With 4 bands, n·keyLight = 1 gives x = 0
// and band 0. A value of 0 gives x = 0.5 and band 2. A value of -1 gives x = 1, which is band 4,
// clamped to 3.
int MeshBuilder::bandFor(Vec3 localNormal) const {
    if (runBands <= 0) return -1;
    // Poses do not change the band: every frame keeps the same uvs.
    const Vec3 n = current().applyNormal(localNormal);
    const double x = (1.0 - dot(n, keyLight)) * 0.5;  // 0 facing the light, 1 facing away
    return std::clamp(int(x * runBands), 0, runBands - 1);
}

// s and t are first mapped linearly into rect. With no band given, a banded run uses band 0.
int MeshBuilder::vertex(Vec3 p, double s, double t, const UvRect& rect, int band) {
    double su = rect.s0 + (rect.s1 - rect.s0) * s;
    double tv = rect.t0 + (rect.t1 - rect.t0) * t;
    // Half a texel inside the image (or inside the band) so linear filtering
    // never reaches the opposite edge or the neighbouring band.
    const double hs = 0.5 / runTexW, ht = 0.5 / runTexH;
    // For a 64-texel-wide image, hs = 0.0078125, so s = 0 becomes 0.0078 and s = 1 becomes 0.9922.
    su = hs + std::clamp(su, 0.0, 1.0) * (1 - 2 * hs);
    if (runBands > 0) {
        const int b = std::clamp(band < 0 ? 0 : band, 0, runBands - 1);
        // Band b covers t in [1 - (b+1)/B, 1 - b/B], so band 0 is the top strip. With B = 4, band
        // 1 spans 0.5 to 0.75, and t is inset by half a texel inside that span.
        const double lo = 1.0 - double(b + 1) / runBands, hi = 1.0 - double(b) / runBands;
        tv = lo + ht + std::clamp(tv, 0.0, 1.0) * (hi - lo - 2 * ht);
    } else {
        tv = ht + std::clamp(tv, 0.0, 1.0) * (1 - 2 * ht);
    }
    // Every call makes a new vertex. Sharing happens only when callers reuse the returned index.
    verts.push_back({toModel(p), su, tv, VertexKind::Normal});
    return int(verts.size()) - 1;
}

void MeshBuilder::triangle(int a, int b, int c) {
    // Mirrors flip the winding; the file stores (a, c, b) so the loader's
    // (p1 - p0) x (p1 - p2) points outward.
    const bool mirrored = (current().determinant() * currentPose().determinant()) < 0;
    // When no part is open and no primitive owns one, primitivePart is used as it stands.
    const int part = openPart >= 0 ? openPart : primitivePart;
    if (mirrored)
        tris.push_back({a, b, c, TriangleKind::Real, part});
    else
        tris.push_back({a, c, b, TriangleKind::Real, part});
}

// Split along the a to c diagonal. Both halves go through triangle, so both get the mirror
// handling.
void MeshBuilder::quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

namespace {
// A primitive is its own part unless the caller opened one.
// Nested primitives (a cone's lathe and disc) join the outer one's part.
struct PrimitivePart {
    // A part is created only when the caller has none open and no outer primitive holds the slot.
    // The destructor resets the slot only for the owner, so a nested primitive leaves the outer
    // part in place.
    PrimitivePart(int& slot, std::vector<bool>& closedFlags, int open, bool closed) : slot(slot) {
        if (open < 0 && slot < 0) {
            closedFlags.push_back(closed);
            slot = int(closedFlags.size()) - 1;
            owner = true;
        }
    }
    ~PrimitivePart() {
        if (owner) slot = -1;
    }
    int& slot;
    bool owner = false;
};
}  // namespace

// The normal is the fan sum of cross products, so one band covers the whole polygon. Each face
// gets its own vertices. The polygon is fanned from pts[0], and st needs an entry for every point.
void MeshBuilder::face(const std::vector<Vec3>& pts, const std::vector<std::array<double, 2>>& st,
                       const UvRect& rect) {
    if (pts.size() < 3) return;
    Vec3 n{};
    for (size_t i = 1; i + 1 < pts.size(); ++i) n = n + cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    const int band = bandFor(normalized(n));
    std::vector<int> idx;
    for (size_t i = 0; i < pts.size(); ++i) idx.push_back(vertex(pts[i], st[i][0], st[i][1], rect, band));
    for (size_t i = 1; i + 1 < idx.size(); ++i) triangle(idx[0], idx[i], idx[i + 1]);
}

void MeshBuilder::quadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect) {
    face({a, b, c, d}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, rect);
}

// Each side is split into tile cells, with counts below 1 treated as 1. Every cell is a separate
// quadFace mapped to the whole rect, so the texture repeats once per cell.
void MeshBuilder::box(Vec3 lo, Vec3 hi, const UvRect& rect, int tileX, int tileY, int tileZ) {
    PrimitivePart part(primitivePart, partClosed, openPart, true);
    struct F {
        Vec3 origin, u, v;
        int nu, nv;
    };
    const Vec3 d = hi - lo;
    const F faces[6] = {
        {{hi.x, lo.y, hi.z}, {0, 0, -d.z}, {0, d.y, 0}, tileZ, tileY},  // +x
        {{lo.x, lo.y, lo.z}, {0, 0, d.z}, {0, d.y, 0}, tileZ, tileY},   // -x
        {{lo.x, lo.y, hi.z}, {d.x, 0, 0}, {0, d.y, 0}, tileX, tileY},   // +z
        {{hi.x, lo.y, lo.z}, {-d.x, 0, 0}, {0, d.y, 0}, tileX, tileY},  // -z
        {{lo.x, hi.y, hi.z}, {d.x, 0, 0}, {0, 0, -d.z}, tileX, tileZ},  // +y
        {{lo.x, lo.y, lo.z}, {d.x, 0, 0}, {0, 0, d.z}, tileX, tileZ},   // -y
    };
    for (const F& f : faces) {
        // For example tileX 3 on the +z face gives three cells, each one third of d.x wide.
        const int nu = std::max(1, f.nu), nv = std::max(1, f.nv);
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                const Vec3 a = f.origin + f.u * (double(i) / nu) + f.v * (double(j) / nv);
                const Vec3 du = f.u * (1.0 / nu), dv = f.v * (1.0 / nv);
                quadFace(a, a + du, a + du + dv, a + dv, rect);
            }
    }
}

// The part counts as closed only when both ends are capped.
void MeshBuilder::cylinder(double r0, double r1, double y0, double y1, int sides, const UvRect& side,
                           const UvRect& cap, bool capBottom, bool capTop, double phase) {
    PrimitivePart part(primitivePart, partClosed, openPart, capBottom && capTop);
    auto ring = [&](double r, double y, double a) {
        return Vec3{r * std::cos(a), y, -r * std::sin(a)};
    };
    std::vector<int> lower, upper;
    const bool faceted = runBands > 0;
    // Smooth mode builds sides + 1 vertices per ring. The seam vertex is duplicated so s runs from
    // 0 to 1. Faceted (banded) mode builds no shared rings and gives each side its own face and
    // band.
    for (int i = 0; i <= sides; ++i) {
        const double a = phase + 2 * kPi * i / sides;
        if (!faceted) {
            lower.push_back(vertex(ring(r0, y0, a), double(i) / sides, 0, side));
            upper.push_back(vertex(ring(r1, y1, a), double(i) / sides, 1, side));
        }
    }
    for (int i = 0; i < sides; ++i) {
        if (faceted) {
            const double a0 = phase + 2 * kPi * i / sides, a1 = phase + 2 * kPi * (i + 1) / sides;
            const Vec3 p0 = ring(r0, y0, a0), p1 = ring(r0, y0, a1), p2 = ring(r1, y1, a1), p3 = ring(r1, y1, a0);
            face({p0, p1, p2, p3},
                 {{{double(i) / sides, 0}}, {{double(i + 1) / sides, 0}}, {{double(i + 1) / sides, 1}},
                  {{double(i) / sides, 1}}},
                 side);
        } else {
            // Neighbouring side quads share ring vertices here, unlike the faceted path.
            quad(lower[size_t(i)], lower[size_t(i) + 1], upper[size_t(i) + 1], upper[size_t(i)]);
        }
    }
    auto disc = [&](double r, double y, bool top) {
        if (r <= 0) return;
        // Compact caps reuse the side rims and add only a centre vertex, mapped into the side rect
        // at the rim's t. This saves vertices, but the cap texture is then a stretch of the side
        // texture.
        if (compactCaps && !faceted) {
            const int c = vertex({0, y, 0}, 0.5, top ? 1 : 0, side);
            const auto& rim = top ? upper : lower;
            for (int i = 0; i < sides; ++i) {
                if (top)
                    triangle(c, rim[size_t(i)], rim[size_t(i) + 1]);
                else
                    triangle(c, rim[size_t(i) + 1], rim[size_t(i)]);
            }
            return;
        }
        // A full cap has its own rim vertices, mapped onto the cap rect as a circle centred at
        // (0.5, 0.5).
        const int band = bandFor({0, top ? 1.0 : -1.0, 0});
        const int c = vertex({0, y, 0}, 0.5, 0.5, cap, band);
        std::vector<int> rim;
        for (int i = 0; i <= sides; ++i) {
            const double a = phase + 2 * kPi * i / sides;
            rim.push_back(vertex(ring(r, y, a), 0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), cap, band));
        }
        for (int i = 0; i < sides; ++i) {
            if (top)
                triangle(c, rim[size_t(i)], rim[size_t(i) + 1]);
            else
                triangle(c, rim[size_t(i) + 1], rim[size_t(i)]);
        }
    };
    if (capBottom) disc(r0, y0, false);
    if (capTop) disc(r1, y1, true);
}

void MeshBuilder::lathe(const std::vector<ProfilePoint>& profile, int sides, const UvRect& rect, double phase,
                        bool capEnds) {
    if (profile.size() < 2) return;
    // The surface counts as closed if caps are added, or if both ends of the profile lie on the
    // axis.
    const bool closed = capEnds || (profile.front().r <= 0 && profile.back().r <= 0);
    PrimitivePart part(primitivePart, partClosed, openPart, closed);
    auto at = [&](const ProfilePoint& p, double a) {
        return Vec3{p.r * std::cos(a), p.y, -p.r * std::sin(a)};
    };
    // tt is arc length along the profile, normalised to 0..1. For (1,0), (1,3), (0,7) the lengths
    // are 3 and about 4.123, which gives 0, about 0.421 and 1.
    std::vector<double> tt{0};
    for (size_t k = 1; k < profile.size(); ++k)
        tt.push_back(tt.back() + std::hypot(profile[k].r - profile[k - 1].r, profile[k].y - profile[k - 1].y));
    for (double& t : tt) t = tt.back() > 0 ? t / tt.back() : 0;
    const bool faceted = runBands > 0;
    // Flat meshes are short of vertices and limit valence to 12: share apices there.
    const bool shareApex = facts->flat && sides <= 12;
    std::vector<std::vector<int>> rings(profile.size());
    if (!faceted) {
        for (size_t k = 0; k < profile.size(); ++k) {
            if (profile[k].r <= 0) {
                if (shareApex) {
                    // A single apex vertex fills all sides + 1 slots at s = 0.5. This keeps the
                    // flat mesh's vertex count and the apex valence low.
                    rings[k].assign(size_t(sides) + 1, vertex(at(profile[k], 0), 0.5, tt[k], rect));
                } else {
                    // Otherwise each segment gets its own apex vertex at the middle s of that
                    // segment, so the texture does not shear toward the tip.
                    for (int i = 0; i <= sides; ++i)
                        rings[k].push_back(vertex(at(profile[k], 0), (i + 0.5) / sides, tt[k], rect));
                }
                continue;
            }
            for (int i = 0; i <= sides; ++i)
                rings[k].push_back(vertex(at(profile[k], phase + 2 * kPi * i / sides), double(i) / sides, tt[k], rect));
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const bool apexLow = profile[k].r <= 0, apexHigh = profile[k + 1].r <= 0;
        // A segment with both ends on the axis has zero area and is skipped.
        if (apexLow && apexHigh) continue;
        for (int i = 0; i < sides; ++i) {
            const double a0 = phase + 2 * kPi * i / sides, a1 = phase + 2 * kPi * (i + 1) / sides;
            if (faceted) {
                const Vec3 p0 = at(profile[k], a0), p1 = at(profile[k], a1);
                const Vec3 p2 = at(profile[k + 1], a1), p3 = at(profile[k + 1], a0);
                const double s0 = double(i) / sides, s1 = double(i + 1) / sides;
                if (apexLow)
                    face({p0, p2, p3}, {{{(s0 + s1) / 2, tt[k]}}, {{s1, tt[k + 1]}}, {{s0, tt[k + 1]}}}, rect);
                else if (apexHigh)
                    face({p0, p1, p2}, {{{s0, tt[k]}}, {{s1, tt[k]}}, {{(s0 + s1) / 2, tt[k + 1]}}}, rect);
                else
                    face({p0, p1, p2, p3}, {{{s0, tt[k]}}, {{s1, tt[k]}}, {{s1, tt[k + 1]}}, {{s0, tt[k + 1]}}},
                         rect);
                continue;
            }
            const auto& lo = rings[k];
            const auto& hi = rings[k + 1];
            const size_t ii = size_t(i);
            // At an apex only one triangle per side is emitted. The apex index at ii or ii + 1 is
            // the same point, so the winding matches the quad case.
            if (apexLow)
                triangle(lo[ii], hi[ii + 1], hi[ii]);
            else if (apexHigh)
                triangle(lo[ii], lo[ii + 1], hi[ii]);
            else
                quad(lo[ii], lo[ii + 1], hi[ii + 1], hi[ii]);
        }
    }
    // Discs are added only with capEnds, and any end lying on the axis gets none.
    if (!capEnds) return;
    auto disc = [&](const ProfilePoint& p, bool top) {
        if (p.r <= 0) return;
        const int band = bandFor({0, top ? 1.0 : -1.0, 0});
        const int c = vertex({0, p.y, 0}, 0.5, 0.5, rect, band);
        std::vector<int> rim;
        for (int i = 0; i <= sides; ++i) {
            const double a = phase + 2 * kPi * i / sides;
            rim.push_back(vertex(at(p, a), 0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), rect, band));
        }
        for (int i = 0; i < sides; ++i) {
            if (top)
                triangle(c, rim[size_t(i)], rim[size_t(i) + 1]);
            else
                triangle(c, rim[size_t(i) + 1], rim[size_t(i)]);
        }
    };
    disc(profile.front(), false);
    disc(profile.back(), true);
}

// The profile is ordered with y rising, which keeps the lathe winding outward in both cases. The
// base disc faces up when the apex lies below it (y1 < y0).
void MeshBuilder::cone(double r, double y0, double y1, int sides, const UvRect& side, const UvRect& cap) {
    PrimitivePart part(primitivePart, partClosed, openPart, true);
    if (y1 >= y0)
        lathe({{r, y0}, {0, y1}}, sides, side, 0, false);
    else
        lathe({{0, y1}, {r, y0}}, sides, side, 0, false);
    disc(r, y0, y1 < y0, sides, cap);
}

// The rim starts at angle 0 with no phase, so it meets a lathe or cylinder rim only when their
// phase is 0, as cone passes it.
void MeshBuilder::disc(double r, double y, bool up, int sides, const UvRect& rect) {
    const int band = bandFor({0, up ? 1.0 : -1.0, 0});
    const int c = vertex({0, y, 0}, 0.5, 0.5, rect, band);
    std::vector<int> rim;
    for (int i = 0; i <= sides; ++i) {
        const double a = 2 * kPi * i / sides;
        rim.push_back(vertex({r * std::cos(a), y, -r * std::sin(a)}, 0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), rect, band));
    }
    for (int i = 0; i < sides; ++i) {
        if (up)
            triangle(c, rim[size_t(i)], rim[size_t(i) + 1]);
        else
            triangle(c, rim[size_t(i) + 1], rim[size_t(i)]);
    }
}

// Every section must hold n points, the size of the first one. tt is the cumulative distance
// between section centroids, since a and b are sums of n points; it is normalised to 0..1.
void MeshBuilder::loft(const std::vector<std::vector<Vec3>>& sections, const UvRect& rect, bool capStart,
                       bool capEnd, const UvRect& capRect) {
    if (sections.size() < 2) return;
    PrimitivePart part(primitivePart, partClosed, openPart, capStart && capEnd);
    const size_t n = sections[0].size();
    const bool faceted = runBands > 0;
    std::vector<double> tt{0};
    for (size_t k = 1; k < sections.size(); ++k) {
        Vec3 a{}, b{};
        for (size_t i = 0; i < n; ++i) {
            a = a + sections[k - 1][i];
            b = b + sections[k][i];
        }
        tt.push_back(tt.back() + length(b - a) / double(n));
    }
    for (double& t : tt) t = tt.back() > 0 ? t / tt.back() : 0;
    std::vector<std::vector<int>> rings;
    if (!faceted)
        for (size_t k = 0; k < sections.size(); ++k) {
            rings.emplace_back();
            // Each ring has n + 1 vertices. The last one repeats point 0 with s = 1, so the
            // texture does not wrap back across the seam.
            for (size_t i = 0; i <= n; ++i)
                rings.back().push_back(vertex(sections[k][i % n], double(i) / double(n), tt[k], rect));
        }
    for (size_t k = 0; k + 1 < sections.size(); ++k)
        for (size_t i = 0; i < n; ++i) {
            if (faceted) {
                const double s0 = double(i) / double(n), s1 = double(i + 1) / double(n);
                face({sections[k][i], sections[k][(i + 1) % n], sections[k + 1][(i + 1) % n], sections[k + 1][i]},
                     {{{s0, tt[k]}}, {{s1, tt[k]}}, {{s1, tt[k + 1]}}, {{s0, tt[k + 1]}}}, rect);
            } else {
                quad(rings[k][i], rings[k][i + 1], rings[k + 1][i + 1], rings[k + 1][i]);
            }
        }
    // The cap is fanned from the loop's centroid. The start cap's normal is reversed so it faces
    // away from the body, and its triangles are emitted in reverse order to match.
    auto cap = [&](const std::vector<Vec3>& loop, bool end) {
        Vec3 c{};
        for (const Vec3& p : loop) c = c + p;
        c = c * (1.0 / double(loop.size()));
        Vec3 nrm{};
        for (size_t i = 0; i < loop.size(); ++i) nrm = nrm + cross(loop[i] - c, loop[(i + 1) % loop.size()] - c);
        if (!end) nrm = nrm * -1.0;
        const int band = bandFor(normalized(nrm));
        // Planar projection of the loop onto its own bounding square.
        Vec3 ax = normalized(loop[0] - c);
        Vec3 ay = normalized(cross(normalized(nrm), ax));
        // ext is the largest extent of the loop along ax or ay, so the mapped st stays within
        // 0..1. Its start value of 1e-9 avoids dividing by zero on a degenerate loop.
        double ext = 1e-9;
        for (const Vec3& p : loop) ext = std::max({ext, std::abs(dot(p - c, ax)), std::abs(dot(p - c, ay))});
        auto st = [&](Vec3 p) { return std::array<double, 2>{0.5 + 0.5 * dot(p - c, ax) / ext, 0.5 + 0.5 * dot(p - c, ay) / ext}; };
        const int ci = vertex(c, 0.5, 0.5, capRect, band);
        std::vector<int> rim;
        for (const Vec3& p : loop) {
            const auto q = st(p);
            rim.push_back(vertex(p, q[0], q[1], capRect, band));
        }
        for (size_t i = 0; i < loop.size(); ++i) {
            const int a = rim[i], b = rim[(i + 1) % loop.size()];
            if (end)
                triangle(ci, a, b);
            else
                triangle(ci, b, a);
        }
    };
    if (capStart) cap(sections.front(), false);
    if (capEnd) cap(sections.back(), true);
}

// The outline lies in the xy plane. Side walls run from z0 to z1, one quadFace per edge, and the
// edge from the last point back to the first is included.
void MeshBuilder::extrude(const std::vector<std::array<double, 2>>& outline, double z0, double z1,
                          const UvRect& side, const UvRect& cap) {
    PrimitivePart part(primitivePart, partClosed, openPart, true);
    const size_t n = outline.size();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : outline) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    for (size_t i = 0; i < n; ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % n];
        quadFace({a[0], a[1], z0}, {b[0], b[1], z0}, {b[0], b[1], z1}, {a[0], a[1], z1}, side);
    }
    // Cap coordinates are normalised to the outline's bounding box. The max(1e-9, ...) keeps a
    // zero-width outline from dividing by zero.
    auto st = [&](const std::array<double, 2>& p, bool mirror) {
        const double s = (p[0] - minX) / std::max(1e-9, maxX - minX);
        return std::array<double, 2>{mirror ? 1 - s : s, (p[1] - minY) / std::max(1e-9, maxY - minY)};
    };
    std::vector<Vec3> top, bottom;
    std::vector<std::array<double, 2>> topSt, bottomSt;
    for (size_t i = 0; i < n; ++i) {
        top.push_back({outline[i][0], outline[i][1], z1});
        topSt.push_back(st(outline[i], false));
        // The bottom cap walks the outline in reverse so it faces the other way, and its s is
        // mirrored so the texture reads the same from outside.
        const auto& q = outline[n - 1 - i];
        bottom.push_back({q[0], q[1], z0});
        bottomSt.push_back(st(q, true));
    }
    face(top, topSt, cap);
    face(bottom, bottomSt, cap);
}

void MeshBuilder::sheet(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& front, const UvRect& back,
                        double thickness) {
    // Only a sheet with thickness counts as a closed part.
    PrimitivePart part(primitivePart, partClosed, openPart, thickness > 0);
    const Vec3 n = normalized(cross(b - a, c - a));
    // The back face is moved along the negative normal. With thickness 0 it lies on the front face
    // with the opposite winding.
    const Vec3 off = n * -thickness;
    quadFace(a, b, c, d, front);
    // The back face mirrors the front's texture so a symmetric design reads alike.
    quadFace(b + off, a + off, d + off, c + off, back);
    if (thickness <= 0) return;
    const Vec3 f[4] = {a, b, c, d};
    // The four edge strips join front and back. Each is mapped with back.sub(0, 0, 1, 0.1) and not
    // with the full back rect.
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = f[i], q = f[(i + 1) % 4];
        quadFace(q, p, p + off, q + off, back.sub(0, 0, 1, 0.1));
    }
}

// Every row must hold n points, the size of the first row. s runs across columns as i / (n-1) and
// t down rows as k / (rows - 1).
void MeshBuilder::grid(const std::vector<std::vector<Vec3>>& rows, const UvRect& rect, bool flip) {
    if (rows.size() < 2) return;
    const size_t n = rows[0].size();
    const bool faceted = runBands > 0;
    auto st = [&](size_t k, size_t i) {
        return std::array<double, 2>{n > 1 ? double(i) / double(n - 1) : 0.0, double(k) / double(rows.size() - 1)};
    };
    auto tri = [&](int a, int b, int c, Vec3 pa, Vec3 pb, Vec3 pc) {
        // Triangles with near-zero area are dropped, so rows that meet at a point do not emit
        // degenerate faces.
        if (length(cross(pb - pa, pc - pa)) < 1e-12) return;
        if (flip)
            triangle(a, c, b);
        else
            triangle(a, b, c);
    };
    std::vector<std::vector<int>> idx;
    if (!faceted)
        for (size_t k = 0; k < rows.size(); ++k) {
            idx.emplace_back();
            for (size_t i = 0; i < n; ++i) {
                const auto q = st(k, i);
                idx.back().push_back(vertex(rows[k][i], q[0], q[1], rect));
            }
        }
    for (size_t k = 0; k + 1 < rows.size(); ++k)
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vec3 p0 = rows[k][i], p1 = rows[k][i + 1], p2 = rows[k + 1][i + 1], p3 = rows[k + 1][i];
            if (faceted) {
                std::vector<Vec3> pts{p0, p1, p2, p3};
                std::vector<std::array<double, 2>> uv{st(k, i), st(k, i + 1), st(k + 1, i + 1), st(k + 1, i)};
                if (flip) {
                    std::reverse(pts.begin(), pts.end());
                    std::reverse(uv.begin(), uv.end());
                }
                // Only a cell with a collapsed corner takes this path. A point equal to the one
                // before it is dropped, and the cell is emitted only if exactly three distinct
                // points remain with some area.
                if (length(cross(p1 - p0, p2 - p0)) < 1e-12 || length(cross(p2 - p0, p3 - p0)) < 1e-12) {
                    // A collapsed corner: emit the remaining triangle only.
                    std::vector<Vec3> q;
                    std::vector<std::array<double, 2>> quv;
                    for (size_t j = 0; j < 4; ++j)
                        if (length(pts[j] - pts[(j + 3) % 4]) > 1e-12) {
                            q.push_back(pts[j]);
                            quv.push_back(uv[j]);
                        }
                    if (q.size() == 3 && length(cross(q[1] - q[0], q[2] - q[0])) > 1e-12) face(q, quv, rect);
                    continue;
                }
                face(pts, uv, rect);
                continue;
            }
            // In smooth mode each cell is two triangles split along its p0 to p2 diagonal, sharing
            // the grid's vertices.
            tri(idx[k][i], idx[k][i + 1], idx[k + 1][i + 1], p0, p1, p2);
            tri(idx[k][i], idx[k + 1][i + 1], idx[k + 1][i], p0, p2, p3);
        }
}

// The summed cross products of both triangles in every cell give the grid's overall facing. The
// grid is flipped when that sum points against outward.
void MeshBuilder::gridFacing(const std::vector<std::vector<Vec3>>& rows, const UvRect& rect, Vec3 outward) {
    Vec3 n{};
    for (size_t k = 0; k + 1 < rows.size(); ++k)
        for (size_t i = 0; i + 1 < rows[k].size(); ++i)
            n = n + cross(rows[k][i + 1] - rows[k][i], rows[k + 1][i + 1] - rows[k][i]) +
                cross(rows[k + 1][i + 1] - rows[k][i], rows[k + 1][i] - rows[k][i]);
    grid(rows, rect, dot(n, outward) < 0);
}

// The fan normal decides whether the polygon and its texture coordinates are reversed to face
// outward.
void MeshBuilder::faceFacing(std::vector<Vec3> pts, std::vector<std::array<double, 2>> st, Vec3 outward,
                             const UvRect& rect) {
    Vec3 n{};
    for (size_t i = 1; i + 1 < pts.size(); ++i) n = n + cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    if (dot(n, outward) < 0) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(st.begin(), st.end());
    }
    face(pts, st, rect);
}

// Four shared vertices and two quads with opposite winding make a double-sided sheet. Both sides
// share the same uvs and the band of the front normal.
void MeshBuilder::sheetShared(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect) {
    const int band = bandFor(normalized(cross(b - a, c - a)));
    const int ia = vertex(a, 0, 0, rect, band), ib = vertex(b, 1, 0, rect, band);
    const int ic = vertex(c, 1, 1, rect, band), id = vertex(d, 0, 1, rect, band);
    quad(ia, ib, ic, id);
    quad(ia, id, ic, ib);
}

// A frame is built with local y along a to b, and the cylinder is built in it between pushing and
// popping that frame. A rod of zero length emits nothing.
void MeshBuilder::rod(Vec3 a, Vec3 b, double radius, int sides, const UvRect& rect, bool caps) {
    const Vec3 y = b - a;
    const double len = length(y);
    if (len <= 0) return;
    const Vec3 yn = y * (1.0 / len);
    // The helper axis is switched when the rod is nearly vertical, so the cross product never
    // collapses.
    const Vec3 helper = std::abs(yn.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 x = normalized(cross(yn, helper));
    const Vec3 z = cross(x, yn);
    push(frame(a, x, yn, z));
    cylinder(radius, radius, 0, len, sides, rect, rect, caps, caps);
    pop();
}

// --- hidden geometry -------------------------------------------------------------

void MeshBuilder::anchor(Vec3 p) {
    // An anchor stores p as given, without the stack or pose that vertex applies. It is excluded
    // from the hidden-point box in finish.
    verts.push_back({p, 0.5, 0.5, VertexKind::Anchor});
}

// All eight corners are added, and expectBox records the box that the finished mesh copies into
// expectedMin and expectedMax.
void MeshBuilder::anchorBox(Vec3 lo, Vec3 hi) {
    for (double x : {lo.x, hi.x})
        for (double y : {lo.y, hi.y})
            for (double z : {lo.z, hi.z}) anchor({x, y, z});
    expectBox(lo, hi);
}

// The position is zero here; finish moves every hidden vertex to hiddenPoint.
int MeshBuilder::newHidden() {
    verts.push_back({{}, 0.5, 0.5, VertexKind::Hidden});
    return int(verts.size()) - 1;
}

// Goes through vertex so the uv gets the rect and inset mapping, then is marked hidden so finish
// moves it.
int MeshBuilder::hiddenVertex(double s, double t, const UvRect& rect) {
    const int i = vertex({}, s, t, rect, -1);
    verts[size_t(i)].kind = VertexKind::Hidden;
    return i;
}

// Pinned vertices keep this position through finish, and padding never chooses them.
int MeshBuilder::hiddenVertexAt(Vec3 p) {
    const int i = newHidden();
    verts[size_t(i)].p = p;
    pinnedHidden.push_back(i);
    return i;
}

// A padding triangle names one vertex three times, so it has zero area.
void MeshBuilder::zeroTriangle(int h) {
    tris.push_back({h, h, h, TriangleKind::Padding, -1});
}

// Unless hiddenPointSet is true, the hidden point is the centre of the bounding box of Normal
// vertices only, or the origin when there are none. Pinned positions are saved and then restored
// after every hidden vertex is moved.
Mesh MeshBuilder::finish(const FinishOptions& options) {
    // Hidden vertices sit at the centre of the visible geometry.
    if (!hiddenPointSet) {
        Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        bool any = false;
        for (const Vertex& v : verts)
            if (v.kind == VertexKind::Normal) {
                lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
                hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
                any = true;
            }
        hiddenPoint = any ? (lo + hi) * 0.5 : Vec3{};
    }
    std::vector<Vec3> pinnedPos;
    for (int i : pinnedHidden) pinnedPos.push_back(verts[size_t(i)].p);
    for (Vertex& v : verts)
        if (v.kind == VertexKind::Hidden) v.p = hiddenPoint;
    for (size_t k = 0; k < pinnedHidden.size(); ++k) verts[size_t(pinnedHidden[k])].p = pinnedPos[k];

    // Padding triangles: zero-area on hidden vertices, each vertex named at
    // most `perVertex` times (flat and 32-bit parsers keep incidence lists).
    const int targetT = info.triangles, targetV = info.vertices;
    // Existing hidden vertices (run heads) are reused while their incidence
    // stays within the parser's limit; when the vertex budget is spent,
    // visible vertices with room take (v, v, v) padding too (zero area).
    const int maxEntries =
        paddingValence > 0 ? paddingValence : (facts->flat ? 12 : (info.bits == 32 ? 18 : 1 << 30));
    // Indexed meshes end with a sacrificial triangle (the whole-mesh draws
    // skip it); flat meshes draw everything and may end on a real one.
    const bool needFinal = !facts->flat || facts->dualRead;
    // fill is how many triangles are still needed to reach the model's count. One of them is kept
    // back for a final sacrificial triangle when needed. For example, a target of 100 with 90
    // built gives 9 padding triangles and 1 sacrificial one on an indexed mesh.
    const int fill = targetT - int(tris.size());
    const int padding = needFinal || options.finalCorner >= 0 ? fill - 1 : fill;
    // uses counts how often each vertex appears in a triangle. Reserved corners get one extra use
    // in advance, because the last padding or sacrificial triangle will name them.
    std::vector<int> uses(verts.size(), 0);
    for (const Triangle& t : tris)
        for (int v : {t.a, t.b, t.c}) ++uses[size_t(v)];
    std::vector<bool> reserved(verts.size(), false);
    for (int i : pinnedHidden) reserved[size_t(i)] = true;
    for (int i : {options.lastDrawnCorner, options.finalCorner})
        if (i >= 0) {
            reserved[size_t(i)] = true;
            ++uses[size_t(i)];
        }
    // hiddenOnly: the triangle also names a hidden corner, so its other
    // corners must sit at the hidden point too.
    auto padVertex = [&](bool hiddenOnly) {
        // The first choice is an unreserved hidden vertex with room for three more entries. For a
        // flat mesh with a limit of 12, a vertex used 9 times takes one more padding triangle, and
        // at 12 it takes none.
        for (size_t i = 0; i < verts.size(); ++i)
            if (verts[i].kind == VertexKind::Hidden && !reserved[i] && uses[i] + 3 <= maxEntries &&
                (!hiddenOnly || length(verts[i].p - hiddenPoint) == 0)) {
                uses[i] += 3;
                return int(i);
            }
        // Visible vertices are used only once the vertex target is already reached, and only ones
        // already in a triangle. Since all three corners are the same vertex, the triangle stays
        // zero-area.
        if (!hiddenOnly && int(verts.size()) >= targetV)
            for (size_t i = 0; i < verts.size(); ++i)
                if (verts[i].kind == VertexKind::Normal && uses[i] > 0 && uses[i] + 3 <= maxEntries) {
                    uses[i] += 3;
                    return int(i);
                }
        // When nothing qualifies, a new hidden vertex is made at the hidden point.
        const int h = newHidden();
        verts[size_t(h)].p = hiddenPoint;
        reserved.push_back(false);
        uses.push_back(3);
        return h;
    };
    for (int i = 0; i < padding; ++i) {
        // The last padding triangle names lastDrawnCorner as its third corner. Its own corner must
        // then lie at the hidden point, so that the triangle stays zero-area.
        const bool lastDrawn = (i == padding - 1) && options.lastDrawnCorner >= 0;
        const int h = padVertex(lastDrawn);
        tris.push_back({h, h, lastDrawn ? options.lastDrawnCorner : h, TriangleKind::Padding, -1});
    }
    // True exactly when one triangle was kept back above. That triangle ends the list as the
    // sacrificial one.
    if (padding < fill) {
        const int h = padVertex(options.finalCorner >= 0);
        tris.push_back({h, h, options.finalCorner >= 0 ? options.finalCorner : h, TriangleKind::Sacrificial, -1});
    }
    // The vertex count is topped up to the target with hidden vertices at the hidden point. Counts
    // already above the target are left as they are.
    while (int(verts.size()) < targetV) {
        const int h = newHidden();
        verts[size_t(h)].p = hiddenPoint;
    }

    // Padding was appended to the builder's own verts and tris, and the mesh copies that state.
    Mesh mesh;
    mesh.model = info.model;
    mesh.vertices = verts;
    mesh.triangles = tris;
    mesh.runs = runs;
    mesh.partClosed = partClosed;
    mesh.markers = markers;
    mesh.checkBox = boxSet;
    mesh.expectedMin = boxLo;
    mesh.expectedMax = boxHi;
    return mesh;
}

// --- mesh helpers -------------------------------------------------------------------

void moveVertexLast(Mesh& mesh, int v) {
    // The two vertices are swapped and every triangle reference is renamed. Out-of-range values
    // and the last vertex itself leave the mesh unchanged.
    const int last = int(mesh.vertices.size()) - 1;
    if (v < 0 || v >= last) return;
    std::swap(mesh.vertices[size_t(v)], mesh.vertices[size_t(last)]);
    for (Triangle& t : mesh.triangles)
        for (int* i : {&t.a, &t.b, &t.c}) {
            if (*i == v) *i = last;
            else if (*i == last) *i = v;
        }
}

Vec3 loaderNormal(const Mesh& mesh, int i) {
    const Triangle& t = mesh.triangles[size_t(i)];
    const Vec3 p0 = mesh.vertices[size_t(t.a)].p, p1 = mesh.vertices[size_t(t.b)].p,
               p2 = mesh.vertices[size_t(t.c)].p;
    // (p1 - p0) x (p1 - p2) matches the loader's normal, which is why triangle stores the corners
    // as (a, c, b).
    return cross(p1 - p0, p1 - p2);
}

// The cross product's length is twice the triangle's area, so padding triangles give 0.
double triangleArea(const Mesh& mesh, int i) { return 0.5 * length(loaderNormal(mesh, i)); }

}  // namespace art::mesh
