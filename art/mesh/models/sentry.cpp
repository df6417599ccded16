// Sentry figure, model 47 (slot 36, display list 66): a relief-like guard
// in a long coat and helmet standing on a plinth with its back to the hall
// wall, holding a torch bowl in front of its waist.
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
    openBox(b, {-0.035, -0.5, -0.075}, {0.05, -0.44, 0.075}, boots, boots, rest);
    // Long coat skirt, then the belted tunic.
    openBox(b, {-0.03, -0.44, -0.08}, {0.05, 0.02, 0.08}, trousers, trousers, rest);
    openBox(b, {-0.035, 0.02, -0.085}, {0.05, 0.08, 0.085}, belt, belt, rest);
    openBox(b, {-0.03, 0.08, -0.09}, {0.05, 0.33, 0.09}, jacket, sleeve, rest);
    // Head and helmet.
    openBox(b, {-0.02, 0.33, -0.045}, {0.05, 0.49, 0.045}, face, skin, rest);
    openBox(b, {-0.035, 0.47, -0.06}, {0.05, 0.58, 0.06}, helmet, helmet, rest);
    // Upper arms hang by the sides; the forearms meet in front of the waist.
    for (double z : {-1.0, 1.0}) {
        const double z0 = z < 0 ? -0.12 : 0.09, z1 = z < 0 ? -0.09 : 0.12;
        openBox(b, {-0.02, 0.1, z0}, {0.045, 0.32, z1}, sleeve, sleeve, rest);
    }
    openBox(b, {-0.065, 0.075, -0.12}, {-0.02, 0.115, 0.12}, sleeve, sleeve, kFront | kSides | kTop | kBottom);
    // Torch bowl: a flared iron bowl whose mouth is the spray source.
    b.setCompactCaps(true);
    b.push(translate({-0.03, 0.0, 0.0}));
    b.cylinder(0.014, 0.032, 0.105, 0.15, 6, stone, stone.sub(0.3, 0.3, 0.7, 0.7), false, true);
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
