// Sentry figure, model 47 (slot 36, display list 66): a relief-like guard
// in a knee-long coat and helmet standing legs apart on a crate with its
// back to the hall wall, holding a wide torch bowl of glowing coals in
// front of its waist.
//
// Twelve of them line the tunnel hall walls, turned so that model -x faces
// the hall centre. The wall lamp sprays start at model (-0.03, 0.15, 0), so
// the bowl's mouth sits there, just in front of the body; the wall is at
// model x +0.05, where the figure's back is flat. The hall's crates under
// the figures have their lids at model y -0.4, so the boots stand there.
// Anchors at x, y, z of +-0.12 / +-0.6 / +-0.12 keep the box centred on the
// spray geometry. The budget (104 triangles, two never drawn) leaves out
// faces nobody sees: the back against the wall and the bottoms that rest on
// something.
//
// All parts map "MAN-1.BMP", the soldier's body atlas (tex layouts). The
// camouflage is mapped at one texel density on every face (a window of the
// region with the face's own proportions), so it is never stretched.
#include <algorithm>
#include <cmath>

#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

enum Faces : unsigned { kFront = 1, kSides = 2, kTop = 4, kBottom = 8 };

// Image units per model unit for the uniform and its camouflage: the
// longest face (a sleeve, 0.33) still fits its 64-texel region.
constexpr double kDensity = 0.75;

// How far up its region a face's window sits (0 bottom, 0.5 centre, 1 top).
enum Align { kLow = 0, kMiddle = 1, kHigh = 2 };

// The window of `region` that a face of width x height model units covers
// at kDensity: centred across, placed up the region by `align`.
UvRect windowOf(const UvRect& region, double width, double height, Align align) {
    const double w = std::min(width * kDensity, region.s1 - region.s0);
    const double h = std::min(height * kDensity, region.t1 - region.t0);
    const double s0 = region.s0 + 0.5 * (region.s1 - region.s0 - w);
    const double t0 = region.t0 + 0.5 * double(align) * (region.t1 - region.t0 - h);
    return {s0, t0, s0 + w, t0 + h};
}

// A flat face textured by projection: s runs to the right of a viewer
// looking at it (upright), t up; the face's extent maps its window of
// `region`, so every face keeps the texel density.
void projectedFace(MeshBuilder& b, const std::vector<Vec3>& pts, const UvRect& region, Align align,
                   Vec3 outward) {
    const bool flat = std::abs(outward.y) > 0.9;
    const Vec3 right = flat ? Vec3{0, 0, 1} : normalized(cross({0, 1, 0}, outward));
    const Vec3 up = flat ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    double h0 = 1e9, h1 = -1e9, v0 = 1e9, v1 = -1e9;
    for (const Vec3& p : pts) {
        h0 = std::min(h0, dot(p, right));
        h1 = std::max(h1, dot(p, right));
        v0 = std::min(v0, dot(p, up));
        v1 = std::max(v1, dot(p, up));
    }
    std::vector<std::array<double, 2>> st;
    for (const Vec3& p : pts) st.push_back({{(dot(p, right) - h0) / (h1 - h0), (dot(p, up) - v0) / (v1 - v0)}});
    panel(b, pts, st, windowOf(region, h1 - h0, v1 - v0, align), outward);
}

// What an open box maps: the front's region and placement, the other faces'.
struct BoxSkin {
    UvRect front;
    Align frontAlign;
    UvRect other;
};

// An axis-aligned box facing -x with only the chosen faces, each projected
// at the uniform's density.
void openBox(MeshBuilder& b, Vec3 lo, Vec3 hi, const BoxSkin& skin, unsigned faces) {
    b.beginPart(false);
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
                       {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    if (faces & kFront) projectedFace(b, {c[0], c[1], c[2], c[3]}, skin.front, skin.frontAlign, {-1, 0, 0});
    if (faces & kSides) {
        projectedFace(b, {c[0], c[4], c[7], c[3]}, skin.other, kMiddle, {0, 0, -1});
        projectedFace(b, {c[1], c[5], c[6], c[2]}, skin.other, kMiddle, {0, 0, 1});
    }
    if (faces & kTop) projectedFace(b, {c[3], c[2], c[6], c[7]}, skin.other, kMiddle, {0, 1, 0});
    if (faces & kBottom) projectedFace(b, {c[0], c[1], c[5], c[4]}, skin.other, kMiddle, {0, -1, 0});
    b.endPart();
}

// A helmet over the front of the head: rim, shoulder and crown, four
// segments from the figure's right (-z) round the front to its left, deeper
// (x) than wide so its brim shades the face of a head set against the wall.
void helmetShell(MeshBuilder& b, Vec3 c, const UvRect& rect) {
    constexpr int kSegments = 4;
    const double rings[2][3] = {{0.108, 0.068, 0.515}, {0.09, 0.056, 0.57}};  // depth, half width, height
    int row[2][kSegments + 1];
    b.beginPart(false);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= kSegments; ++i) {
            const double phi = radians(-90.0 + 180.0 * i / kSegments);
            const Vec3 p{c.x - rings[j][0] * std::cos(phi), rings[j][2], c.z + rings[j][1] * std::sin(phi)};
            row[j][i] = b.vertex(p, double(i) / kSegments, 0.1 + 0.5 * j, rect);
        }
    const int crown = b.vertex({c.x - 0.03, 0.598, c.z}, 0.5, 0.95, rect);
    for (int i = 0; i < kSegments; ++i) {
        b.triangle(row[0][i], row[0][i + 1], row[1][i + 1]);
        b.triangle(row[0][i], row[1][i + 1], row[1][i]);
        b.triangle(row[1][i], row[1][i + 1], crown);
    }
    b.endPart();
}

// One leg from the boot top to inside the coat, apart at the feet: front,
// outer and inner faces of a tapered trouser leg.
void leg(MeshBuilder& b, double side, const UvRect& trousers) {
    const double foot = side * 0.05, hip = side * 0.032;
    const double y0 = -0.345, y1 = -0.1, x0 = -0.025, x1 = 0.05;
    const double zl0 = foot - 0.022, zh0 = foot + 0.022, zl1 = hip - 0.03, zh1 = hip + 0.03;
    b.beginPart(false);
    projectedFace(b, {{x0, y0, zl0}, {x0, y0, zh0}, {x0, y1, zh1}, {x0, y1, zl1}}, trousers, kMiddle, {-1, 0, 0});
    projectedFace(b, {{x0, y0, zh0}, {x1, y0, zh0}, {x1, y1, zh1}, {x0, y1, zh1}}, trousers, kMiddle,
                  {-0.02, -0.1, 1.0});
    projectedFace(b, {{x1, y0, zl0}, {x0, y0, zl0}, {x0, y1, zl1}, {x1, y1, zl1}}, trousers, kMiddle,
                  {-0.02, -0.1, -1.0});
    b.endPart();
}

Mesh buildSentry() {
    namespace L = tex::layouts;
    MeshBuilder b(47);
    b.setKeyLight({-1.0, 0.8, 0.2});
    b.beginRun("MAN-1.BMP");  // its head triangle is the one drawMesh skips
    const UvRect stone = rectOf(L::kManStone), boots = rectOf(L::kManBoots), trousers = rectOf(L::kManTrousers);
    const UvRect jacket = rectOf(L::kManJacketFront), sleeve = rectOf(L::kManSleeve), belt = rectOf(L::kManBelt);
    const UvRect face = rectOf(L::kManFace), skin = rectOf(L::kManSkin), helmet = rectOf(L::kManHelmet);

    // Boots on the crate lid, the feet wider apart than the hips.
    for (double side : {-1.0, 1.0}) {
        const double foot = side * 0.05;
        openBox(b, {-0.05, -0.4, foot - 0.028}, {0.045, -0.345, foot + 0.028}, {boots, kLow, boots},
                kFront | kSides);
        leg(b, side, trousers);
    }
    // The long coat: a skirt to the knees, open underneath only where the
    // legs come out, then the belt and the buttoned chest with its collar.
    openBox(b, {-0.035, -0.13, -0.09}, {0.05, 0.18, 0.09}, {jacket, kLow, sleeve}, kFront | kSides | kBottom);
    openBox(b, {-0.04, 0.16, -0.093}, {0.05, 0.2, 0.093}, {belt, kMiddle, belt}, kFront);
    openBox(b, {-0.032, 0.2, -0.09}, {0.05, 0.42, 0.09}, {jacket, kHigh, sleeve}, kFront | kSides | kTop);
    // Neck, then a head about as wide as it is tall under a helmet whose
    // brim reaches over the brow.
    openBox(b, {-0.015, 0.41, -0.028}, {0.05, 0.435, 0.028}, {skin, kMiddle, skin}, kFront);
    b.beginPart(false);
    b.quadFace({-0.035, 0.425, -0.048}, {-0.035, 0.425, 0.048}, {-0.035, 0.525, 0.048}, {-0.035, 0.525, -0.048}, face);
    b.endPart();
    openBox(b, {-0.035, 0.425, -0.048}, {0.05, 0.525, 0.048}, {skin, kMiddle, skin}, kSides);
    helmetShell(b, {0.05, 0.0, 0.0}, helmet);  // open behind, against the wall
    // Upper arms hang by the sides; the forearms meet in front of the waist.
    for (double z : {-1.0, 1.0}) {
        const double z0 = z < 0 ? -0.125 : 0.09, z1 = z < 0 ? -0.09 : 0.125;
        openBox(b, {-0.025, 0.085, z0}, {0.045, 0.415, z1}, {sleeve, kMiddle, sleeve}, kFront | kSides);
    }
    openBox(b, {-0.058, 0.058, -0.125}, {-0.022, 0.092, 0.125}, {sleeve, kMiddle, sleeve}, kFront | kTop | kBottom);
    // Torch bowl: a wide flared iron bowl resting on the hands, its glowing
    // coals (the warm skin tone) level with the mouth, the spray source.
    b.setCompactCaps(true);
    b.push(translate({-0.03, 0.0, 0.0}));
    b.cylinder(0.018, 0.06, 0.085, 0.15, 6, stone, skin.sub(0.2, 0.2, 0.8, 0.8), false, true);
    b.pop();

    b.anchor({-0.12, -0.6, -0.12});
    b.anchor({0.12, 0.6, 0.12});
    b.expectPoint("torch spray source", {-0.03, 0.15, 0.0});
    b.expectPoint("sole on the crate lid", {-0.05, -0.4, -0.078});
    b.expectBox({-0.12, -0.6, -0.12}, {0.12, 0.6, 0.12});
    return b.finish();
}

std::vector<Mesh> buildSentryFamily() { return {buildSentry()}; }

const Registration sentry({47}, buildSentryFamily, "sentry figure");

}  // namespace
}  // namespace art::mesh
