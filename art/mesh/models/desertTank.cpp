// Second tank type, model 68 (slot 6): the far-side enemy tanks of the tank
// battle in desert camouflage - a long flat hull, skirted tracks, a low
// angular turret and a long gun.
//
// x and z are not centred: the raw coordinates are the placement relative
// to the scene's translate point, so everything stays at x, z >= 0. The
// scene turns the model so that model +x faces the near line, and the
// muzzle flashes appear at model (0.25, 0.035, 0.125), where the gun ends.
// y is centred; anchors pin the box to y -0.05..+0.05 so the tracks stand
// on the ground. Unscaled atlas (cells: tracks, hull, turret, skirts, gun).
#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kAxisZ = 0.125;  // the tank's centreline
constexpr double kGunY = 0.035;

Mesh buildTank() {
    MeshBuilder b(68);
    b.setKeyLight({0.3, 1.0, -0.4});
    const UvRect whole = UvRect::whole();

    // Cell 0: tracks (rounded belts) and the road wheels on their faces.
    b.beginRun("T90_3.BMP");
    const std::vector<std::array<double, 2>> belt = {{0.022, -0.05}, {0.178, -0.05}, {0.2, -0.036}, {0.203, -0.02},
                                                     {0.19, -0.011}, {0.01, -0.011}, {0.002, -0.022}, {0.004, -0.036}};
    for (double z0 : {0.055, 0.165}) b.extrude(belt, z0, z0 + 0.03, whole, whole.sub(0.3, 0.3, 0.7, 0.7));
    b.setCompactCaps(true);
    for (double z : {0.0535, 0.1965})
        for (int i = 0; i < 7; ++i) {
            const double x = 0.03 + 0.0233 * i;
            b.push(translate({x, -0.037, z}) * rotateX(90));
            b.cylinder(0.0105, 0.0105, -0.0016, 0.0016, 8, whole.sub(0.2, 0.2, 0.8, 0.8), whole.sub(0.2, 0.2, 0.8, 0.8));
            b.pop();
        }
    b.setCompactCaps(false);

    // Cell 1: the hull, a lower tub between the tracks and a wide deck with
    // a sloped glacis and a short rear plate.
    b.beginRun("ABR_2.BMP");
    // Textures are projected at one scale (0.21 units across the picture)
    // so the camouflage is not stretched along the long, low faces.
    const double unit = 0.21;
    planarBox(b, {0.008, -0.042, 0.086}, {0.196, -0.012, 0.164}, whole, unit);
    {
        const std::vector<std::array<double, 2>> side = {{0.0, -0.016}, {0.186, -0.016}, {0.208, -0.004},
                                                         {0.18, 0.012}, {0.006, 0.012}, {0.0, 0.0}};
        const double z0 = 0.057, z1 = 0.193;
        const Vec3 origin{0, -0.016, z0};
        b.beginPart(true);
        std::vector<Vec3> left, right;
        for (const auto& q : side) {
            left.push_back({q[0], q[1], z0});
            right.push_back({q[0], q[1], z1});
        }
        planarFace(b, left, whole, origin, unit, {0, 0, -1});
        planarFace(b, right, whole, origin, unit, {0, 0, 1});
        for (size_t i = 0; i < side.size(); ++i) {
            const size_t j = (i + 1) % side.size();
            const Vec3 e{side[j][0] - side[i][0], side[j][1] - side[i][1], 0};
            const Vec3 out{e.y, -e.x, 0};  // the outline runs counter-clockwise seen from +z
            planarFace(b, {left[i], left[j], right[j], right[i]}, whole, origin, unit, out);
        }
        b.endPart();
    }
    // Engine deck grille at the rear.
    planarBox(b, {0.012, 0.012, 0.09}, {0.05, 0.016, 0.16}, whole, unit);

    // Cell 2: the turret, a flat wedge with a bustle, and the commander's
    // cupola and sights.
    b.beginRun("ABR_4.BMP");
    {
        const std::vector<std::array<double, 2>> plan = {{0.064, 0.0},    {0.036, -0.043}, {-0.046, -0.046},
                                                         {-0.062, -0.022}, {-0.062, 0.022}, {-0.046, 0.046},
                                                         {0.036, 0.043}};
        auto ring = [&](double y, double k) {
            std::vector<Vec3> pts;
            for (const auto& p : plan) pts.push_back({0.085 + p[0] * k, y, kAxisZ + p[1] * k});
            return pts;
        };
        b.loft({ring(0.012, 1.0), ring(0.03, 1.0), ring(0.044, 0.88)}, whole.sub(0, 0.3, 1, 0.7));
        b.box({0.045, 0.044, 0.138}, {0.07, 0.05, 0.158});  // cupola
        b.box({0.06, 0.044, 0.095}, {0.075, 0.049, 0.108});  // gunner's sight
    }

    // Cell 3: the side skirts over the upper run of the tracks.
    b.beginRun("ABR_5.BMP");
    // The skirts' picture is a strip: bolt row along the top, dust below.
    b.box({0.012, -0.032, 0.0515}, {0.192, -0.006, 0.0555});
    b.box({0.012, -0.032, 0.1945}, {0.192, -0.006, 0.1985});

    // Cell 4: mantlet and gun; the barrel is split at the muzzle so a ring of
    // vertices marks where the flashes appear.
    b.beginRun("ABR_6.BMP");
    b.box({0.142, 0.022, kAxisZ - 0.018}, {0.158, 0.044, kAxisZ + 0.018});
    b.rod({0.155, kGunY, kAxisZ}, {0.2, kGunY, kAxisZ}, 0.0055, 8, whole);
    b.rod({0.2, kGunY, kAxisZ}, {0.25, kGunY, kAxisZ}, 0.0045, 8, whole);
    b.rod({0.25, kGunY, kAxisZ}, {0.265, kGunY, kAxisZ}, 0.0052, 8, whole);

    b.anchor({0.1, -0.05, kAxisZ});
    b.anchor({0.1, 0.05, kAxisZ});
    b.expectPoint("muzzle", {0.25, 0.035, 0.125});
    b.expectBox({0.002, -0.05, 0.0519}, {0.265, 0.05, 0.1981});
    return b.finish();
}

std::vector<Mesh> buildTankFamily() { return {buildTank()}; }

const Registration tank({68}, buildTankFamily, "far-side tank");

}  // namespace
}  // namespace art::mesh
