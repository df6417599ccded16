// Enemy aircraft / cruise missile, model 23 (display list 311): a slender
// single-engine strike jet, nose toward -z, nozzle exit at (0, -0.03, +0.30)
// where the scenes start its trail, fixed gear down to y -0.10.
//
// The airframe is painted dark because two scenes ADD the lightmap onto it.
// After list 311 the shell bursts take the texture at the last emitted
// vertex (third corner of triangle T-2): that corner is a hidden vertex
// first reached in the nozzle run, at the hot centre of PLANE_TU.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kAxisY = -0.03;

// Fuselage radius profile along z (nose -0.30 to tail +0.27).
struct Station {
    double z, r, squash;  // radius, vertical squash (1 = round)
};
const Station kFuselage[] = {
    {-0.3, 0.0, 1.0},    {-0.285, 0.008, 1.0},  {-0.26, 0.015, 1.0},  {-0.225, 0.022, 1.0},
    {-0.18, 0.028, 1.0}, {-0.13, 0.032, 1.0},   {-0.07, 0.035, 0.95}, {0.0, 0.035, 0.92},
    {0.07, 0.034, 0.9},  {0.14, 0.031, 0.9},    {0.2, 0.026, 0.95},   {0.245, 0.021, 1.0},
    {0.27, 0.019, 1.0},
};

std::vector<std::vector<Vec3>> fuselageRows(int around) {
    std::vector<std::vector<Vec3>> rows;
    for (const Station& s : kFuselage) {
        rows.emplace_back();
        for (int i = 0; i <= around; ++i) {
            const double a = 2 * kPi * i / around;
            rows.back().push_back({s.r * std::cos(a), kAxisY + s.r * s.squash * std::sin(a), s.z});
        }
    }
    return rows;
}

// A thin lifting surface from a root chord to a tip chord; sign +1 the
// upper face, -1 the lower.
std::vector<std::vector<Vec3>> surface(Vec3 rootLE, Vec3 rootTE, Vec3 tipLE, Vec3 tipTE, Vec3 up, double thick,
                                       double sign, int spans, int chords) {
    std::vector<std::vector<Vec3>> rows;
    for (int k = 0; k <= spans; ++k) {
        const double g = double(k) / spans;
        const Vec3 le = lerp(rootLE, tipLE, g), te = lerp(rootTE, tipTE, g);
        rows.emplace_back();
        for (int i = 0; i <= chords; ++i) {
            const double f = double(i) / chords;
            const double th = thick * (1 - g) * std::sin(kPi * std::pow(f, 0.7)) * (sign > 0 ? 0.6 : 0.4);
            rows.back().push_back(lerp(le, te, f) + up * (sign * th));
        }
    }
    return rows;
}

Mesh buildAircraft() {
    MeshBuilder b(23);
    b.setKeyLight({0.3, 0.9, -0.3});
    const int body = b.newPart(true);
    int wing[2], tail[2];
    for (int i = 0; i < 2; ++i) {
        wing[i] = b.newPart(true);
        tail[i] = b.newPart(true);
    }
    const int fin = b.newPart(true);
    auto wingEdges = [](double side) {
        return std::array<Vec3, 4>{Vec3{side * 0.03, kAxisY - 0.004, -0.05}, Vec3{side * 0.03, kAxisY - 0.004, 0.13},
                                   Vec3{side * 0.21, kAxisY + 0.006, 0.105}, Vec3{side * 0.21, kAxisY + 0.006, 0.16}};
    };
    auto tailEdges = [](double side) {
        return std::array<Vec3, 4>{Vec3{side * 0.018, kAxisY, 0.19}, Vec3{side * 0.018, kAxisY, 0.265},
                                   Vec3{side * 0.085, kAxisY + 0.003, 0.245}, Vec3{side * 0.085, kAxisY + 0.003, 0.272}};
    };
    auto finEdges = []() {
        return std::array<Vec3, 4>{Vec3{0, kAxisY + 0.02, 0.15}, Vec3{0, kAxisY + 0.017, 0.265},
                                   Vec3{0, 0.1, 0.24}, Vec3{0, 0.1, 0.285}};
    };

    // Run 0: the dark airframe.
    b.beginRun("USA2.BMP");
    b.usePart(body);
    b.grid(fuselageRows(16), UvRect::whole());  // rings counter-clockwise seen from the tail: outward
    b.endPart();
    // USA2 holds the upper camouflage in s 0..0.5 and the light belly round
    // s 0.75: upper faces and both fin faces map the camouflage, the wings'
    // and tailplanes' lower faces the belly.
    const UvRect camo = UvRect::whole().sub(0.04, 0.05, 0.46, 0.95), belly = UvRect::whole().sub(0.64, 0.05, 0.86, 0.95);
    for (double side : {-1.0, 1.0}) {
        const int i = side < 0 ? 0 : 1;
        const auto w = wingEdges(side), t = tailEdges(side);
        b.usePart(wing[i]);
        b.gridFacing(surface(w[0], w[1], w[2], w[3], {0, 1, 0}, 0.009, 1, 4, 5), camo, {0, 1, 0});
        b.gridFacing(surface(w[0], w[1], w[2], w[3], {0, 1, 0}, 0.009, -1, 4, 5), belly, {0, -1, 0});
        b.usePart(tail[i]);
        b.gridFacing(surface(t[0], t[1], t[2], t[3], {0, 1, 0}, 0.005, 1, 2, 3), camo, {0, 1, 0});
        b.gridFacing(surface(t[0], t[1], t[2], t[3], {0, 1, 0}, 0.005, -1, 2, 3), belly, {0, -1, 0});
        b.endPart();
    }
    {
        const auto f = finEdges();
        b.usePart(fin);
        b.gridFacing(surface(f[0], f[1], f[2], f[3], {1, 0, 0}, 0.006, 1, 3, 4), camo, {1, 0, 0});
        b.gridFacing(surface(f[0], f[1], f[2], f[3], {1, 0, 0}, 0.006, -1, 3, 4), camo, {-1, 0, 0});
        b.endPart();
    }
    // Fixed gear: legs and small wheels (nose leg and two main legs).
    const UvRect dark = UvRect::whole().sub(0.1, 0.1, 0.3, 0.3);
    const Vec3 legs[3] = {{0, kAxisY - 0.02, -0.19}, {-0.045, kAxisY - 0.005, 0.05}, {0.045, kAxisY - 0.005, 0.05}};
    for (const Vec3& top : legs) {
        const Vec3 axle{top.x, -0.088, top.z};
        b.rod(top, axle, 0.0025, 4, dark, false);
        b.push(translate(axle) * rotateZ(90));
        b.cylinder(0.012, 0.012, -0.004, 0.004, 8, dark, dark);
        b.pop();
    }

    // Run 1: insignia and marking panels, a hair above the skin.
    b.beginRun("USA1.BMP");
    for (double side : {-1.0, 1.0}) {
        const double y = kAxisY + 0.0045 + 0.006 * (0.15 / 0.18) + 0.0009;
        const double x0 = side * 0.13, x1 = side * 0.18;
        b.faceFacing({{x0, y, 0.11}, {x1, y, 0.11}, {x1, y, 0.15}, {x0, y, 0.15}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 1, 0});
        // Fuselage roundel behind the wing.
        const double r = 0.0315;
        b.faceFacing({{side * (r + 0.0008), kAxisY - 0.013, 0.16}, {side * (r + 0.0008), kAxisY - 0.013, 0.2},
                      {side * (r + 0.0008), kAxisY + 0.015, 0.2}, {side * (r + 0.0008), kAxisY + 0.015, 0.16}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {side, 0, 0});
    }

    // Run 2: two missiles under the wings.
    b.beginRun("MISSILE2.BMP");
    for (double side : {-1.0, 1.0}) {
        const double x = side * 0.12, y = kAxisY - 0.022;
        b.push(translate({x, y, -0.02}) * rotateX(90));
        b.lathe({{0.0, 0.0}, {0.004, 0.008}, {0.0055, 0.018}}, 8, UvRect::whole().sub(0, 0.82, 1, 1), 0, false);
        b.cylinder(0.0055, 0.0055, 0.018, 0.1, 8, UvRect::whole().sub(0, 0.52, 1, 0.78), UvRect::whole().sub(0, 0, 0.5, 0.45), false, true);
        for (int f = 0; f < 4; ++f) {
            b.push(rotateY(45 + 90 * f));
            b.sheet({0.0055, 0.08, 0}, {0.0055, 0.098, 0}, {0.013, 0.096, 0}, {0.013, 0.088, 0},
                    UvRect::whole().sub(0, 0.55, 1, 0.75), UvRect::whole().sub(0, 0.55, 1, 0.75), 0.0008);
            b.pop();
        }
        b.pop();
        b.box({x - 0.0015, y + 0.005, 0.02}, {x + 0.0015, kAxisY - 0.001, 0.07}, UvRect::whole().sub(0, 0, 0.5, 0.45));
    }

    // Run 3: the engine nozzle; its exit disc is the trail origin.
    b.beginRun("PLANE_TU.BMP");
    b.push(translate({0, kAxisY, 0.262}) * rotateX(90));
    b.lathe({{0.0205, 0.0}, {0.019, 0.02}, {0.0175, 0.038}}, 12, UvRect::whole().sub(0, 0.9, 1, 1));
    b.pop();
    b.expectPoint("nozzle exit", {0, kAxisY, 0.30});
    const int hot = b.hiddenVertex(0.5, 0.5);
    b.zeroTriangle(hot);

    // Run 4: canopy glass.
    b.beginRun("c7.BMP");
    {
        std::vector<ProfilePoint> dome;
        for (int i = 0; i <= 6; ++i) {
            const double a = -kPi / 2 + kPi * i / 6;
            dome.push_back({std::cos(a), std::sin(a)});
        }
        b.push(translate({0, kAxisY + 0.022, -0.17}) * rotateX(90) * scale(Vec3{0.015, 0.05, 0.018}));
        b.lathe(dome, 10, UvRect::whole());
        b.pop();
    }

    b.anchorBox({-0.21, -0.1, -0.3}, {0.21, 0.1, 0.3});
    MeshBuilder::FinishOptions options;
    options.lastDrawnCorner = hot;
    return b.finish(options);
}

std::vector<Mesh> buildAircraftFamily() { return {buildAircraft()}; }

const Registration aircraft({23}, buildAircraftFamily, "enemy aircraft");

}  // namespace
}  // namespace art::mesh
