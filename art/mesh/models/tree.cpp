// Fir tree, model 7 (flat slot 2, display list 498), used for every forest.
//
// Four stacked ten-sided cones (side fan to an apex plus a closed underside
// fan, 20 triangles a tier, triangles 0..79 in ELKA) over a hexagonal trunk
// (triangles 80..91 in STVOL, the run start the display list states). Every
// vertex count is spent: 4 x 13 for the tiers, 14 for the trunk, 3 spare.
// Centred on the origin, 0.34 tall, so the trunk foot lands at -0.45 when
// the lists place the centre at y -0.28.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

struct Tier {
    double r, ringY, apexY;
};
constexpr Tier kTiers[4] = {{0.095, -0.08, 0.04}, {0.075, -0.03, 0.09}, {0.055, 0.03, 0.13}, {0.035, 0.08, 0.17}};

std::vector<Mesh> buildTree() {
    MeshBuilder b(7);
    b.setKeyLight({-0.3, 0.9, 0.3});
    constexpr int kSides = 10;
    auto at = [](double r, double y, int i) {
        const double a = 2 * kPi * i / kSides + 0.3;
        return Vec3{r * std::cos(a), y, -r * std::sin(a)};
    };

    b.beginRun("ELKA.BMP", false);
    for (int k = 0; k < 4; ++k) {
        const Tier& t = kTiers[k];
        b.beginPart();
        const int apex = b.vertex({0, t.apexY, 0}, 0.5, 0.95);
        std::vector<int> ring;
        for (int i = 0; i <= kSides; ++i) ring.push_back(b.vertex(at(t.r, t.ringY, i), double(i) / kSides, 0.08));
        const int under = b.vertex({0, t.ringY + 0.012, 0}, 0.5, 0.02);
        for (int i = 0; i < kSides; ++i) b.triangle(ring[size_t(i)], ring[size_t(i) + 1], apex);
        for (int i = 0; i < kSides; ++i) b.triangle(under, ring[size_t(i) + 1], ring[size_t(i)]);
        b.endPart();
    }

    b.beginRun("STVOL.BMP", false);
    b.cylinder(0.012, 0.012, -0.17, -0.05, 6, UvRect::whole(), UvRect::whole(), false, false);
    b.expectPoint("foot", {0.012, -0.17, 0});
    b.expectPoint("top", {0, 0.17, 0});
    return {b.finish()};
}

const Registration tree({7}, buildTree, "fir tree");

}  // namespace
}  // namespace art::mesh
