// Sentry figure, model 47 (slot 36, display list 66): a relief-like guard
// in a knee-long coat and helmet standing legs apart on a plinth with its
// back to the hall wall, holding a wide torch bowl of glowing coals in
// front of its waist.
//
// Twelve of them line the tunnel hall walls, turned so that model -x faces
// the hall centre. The wall lamp sprays start at model (-0.03, 0.15, 0), so
// the bowl's mouth sits there, just in front of the body; the wall is at
// model x +0.05, where the figure's back is flat. Anchors at x, y, z of
// +-0.12 / +-0.6 / +-0.12 keep the box centred on the spray geometry.
// The budget (104 triangles, two never drawn) leaves out faces nobody sees:
// the back against the wall and the bottoms that rest on something.
//
// All parts map "MAN-1.BMP", the soldier's body atlas (tex layouts).
#include <algorithm>
#include <cmath>

#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

enum Faces : unsigned { kFront = 1, kSides = 2, kTop = 4, kBottom = 8, kBack = 16 };

// An axis-aligned box facing -x with only the chosen faces; the front maps
// `front` (s along +z, as a viewer in front of the figure sees it), the
// others `other`.
void openBox(MeshBuilder& b, Vec3 lo, Vec3 hi, const UvRect& front, const UvRect& other, unsigned faces) {
    b.beginPart(false);
    if (faces & kFront) b.quadFace({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, front);
    if (faces & kSides) {
        b.quadFace({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, other);
        b.quadFace({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, other);
    }
    if (faces & kTop) b.quadFace({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, other);
    if (faces & kBottom) b.quadFace({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, other);
    if (faces & kBack) b.quadFace({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, other);
    b.endPart();
}

// A half dome over the front of the head: rim, shoulder and crown, four
// segments from the figure's right (-z) round the front to its left.
void helmetShell(MeshBuilder& b, Vec3 c, const UvRect& rect) {
    constexpr int kSegments = 4;
    const double rings[2][2] = {{0.074, 0.46}, {0.06, 0.54}};  // radius, height
    int row[2][kSegments + 1];
    b.beginPart(false);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= kSegments; ++i) {
            const double phi = radians(-90.0 + 180.0 * i / kSegments);
            const Vec3 p{c.x - rings[j][0] * std::cos(phi), rings[j][1], c.z + rings[j][0] * std::sin(phi)};
            row[j][i] = b.vertex(p, double(i) / kSegments, 0.1 + 0.5 * j, rect);
        }
    const int crown = b.vertex({c.x, 0.585, c.z}, 0.5, 0.95, rect);
    for (int i = 0; i < kSegments; ++i) {
        b.triangle(row[0][i], row[0][i + 1], row[1][i + 1]);
        b.triangle(row[0][i], row[1][i + 1], row[1][i]);
        b.triangle(row[1][i], row[1][i + 1], crown);
    }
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
    const unsigned rest = kFront | kSides | kTop;  // standing on something, back to the wall

    openBox(b, {-0.07, -0.6, -0.12}, {0.05, -0.5, 0.12}, stone, stone, rest);
    // Legs apart: a boot and a trouser leg on each side, the feet wider
    // than the hips.
    for (double side : {-1.0, 1.0}) {
        const double foot = side * 0.05, hip = side * 0.032;
        openBox(b, {-0.045, -0.5, foot - 0.028}, {0.045, -0.44, foot + 0.028}, boots, boots, kFront | kSides);
        const double outer0 = foot + side * 0.022, inner0 = foot - side * 0.022;
        const double outer1 = hip + side * 0.03, inner1 = hip - side * 0.03;
        const double zl0 = std::min(outer0, inner0), zh0 = std::max(outer0, inner0);
        const double zl1 = std::min(outer1, inner1), zh1 = std::max(outer1, inner1);
        b.beginPart(false);
        b.quadFace({-0.025, -0.44, zl0}, {-0.025, -0.44, zh0}, {-0.025, -0.2, zh1}, {-0.025, -0.2, zl1}, trousers);
        if (side > 0)
            b.quadFace({-0.025, -0.44, zh0}, {0.05, -0.44, zh0}, {0.05, -0.2, zh1}, {-0.025, -0.2, zh1}, trousers);
        else
            b.quadFace({0.05, -0.44, zl0}, {-0.025, -0.44, zl0}, {-0.025, -0.2, zl1}, {0.05, -0.2, zl1}, trousers);
        b.endPart();
    }
    // The long coat: a skirt to the knees, open underneath only where the
    // legs come out, then the belt and the buttoned chest.
    openBox(b, {-0.035, -0.24, -0.09}, {0.05, 0.04, 0.09}, jacket, sleeve, kFront | kSides | kBottom);
    openBox(b, {-0.04, 0.02, -0.093}, {0.05, 0.07, 0.093}, belt, belt, kFront);
    openBox(b, {-0.032, 0.07, -0.09}, {0.05, 0.33, 0.09}, jacket, sleeve, rest);
    // Head under a helmet whose dome bulges forward over the face.
    openBox(b, {-0.02, 0.33, -0.045}, {0.05, 0.48, 0.045}, face, skin, kFront | kSides);
    helmetShell(b, {0.05, 0.0, 0.0}, helmet);  // open behind, against the wall
    // Upper arms hang by the sides; the forearms meet in front of the waist.
    for (double z : {-1.0, 1.0}) {
        const double z0 = z < 0 ? -0.125 : 0.09, z1 = z < 0 ? -0.09 : 0.125;
        openBox(b, {-0.025, 0.11, z0}, {0.045, 0.33, z1}, sleeve, sleeve, kFront | kSides);
    }
    openBox(b, {-0.055, 0.055, -0.125}, {-0.02, 0.09, 0.125}, sleeve, sleeve, kFront | kTop | kBottom);
    // Torch bowl: a wide flared iron bowl resting on the hands, its glowing
    // coals (the warm skin tone) level with the mouth, the spray source.
    b.setCompactCaps(true);
    b.push(translate({-0.03, 0.0, 0.0}));
    b.cylinder(0.018, 0.06, 0.085, 0.15, 6, stone, skin.sub(0.2, 0.2, 0.8, 0.8), false, true);
    b.pop();

    b.anchor({-0.12, -0.6, -0.12});
    b.anchor({0.12, 0.6, 0.12});
    b.expectPoint("torch spray source", {-0.03, 0.15, 0.0});
    b.expectBox({-0.12, -0.6, -0.12}, {0.12, 0.6, 0.12});
    return b.finish();
}

std::vector<Mesh> buildSentryFamily() { return {buildSentry()}; }

const Registration sentry({47}, buildSentryFamily, "sentry figure");

}  // namespace
}  // namespace art::mesh
