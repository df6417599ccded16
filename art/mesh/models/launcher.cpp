// Mobile missile launcher, models 1, 0, 3, 4, 5: an eight-wheeled carrier
// whose erector raises one long missile from flat (model 1) to vertical
// (model 5) in 22.5-degree steps about the pivot (0, 0.24, +0.30).
//
// y is not centred by the loader: raw y 0 is the ground, so the tyre
// bottoms are at y 0 exactly. x and z are centred per pose; anchors at
// x +-0.20, z +-0.80 pin the box in all five poses. The cab is split in
// two pods so the flat missile's nose rests between them, over the front
// bumper. Every run starts with a zero-area head: the shadow pass draws the
// static poses with a function that skips each run's first triangle.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

const Vec3 kPivot{0, 0.24, 0.30};
constexpr double kMissileR = 0.055, kMissileLength = 1.10;
const double kAxles[4] = {-0.55, -0.35, 0.05, 0.25};
constexpr double kTyreR = 0.06, kTyreX = 0.14, kTyreW = 0.05;
// The cab pods' inner walls (x +-kPodInner); the engine block between them
// rises to kEngineTop, flush with the chassis top behind it, its radiator
// at z kRadiatorZ.
constexpr double kPodInner = 0.066, kEngineTop = 0.16, kRadiatorZ = -0.765;

// Puts a wheel's local frame (axle along x) at side `side`, axle z.
Affine wheelFrame(double side, double z) { return translate({side * kTyreX, kTyreR, z}) * rotateZ(90); }

// Local frame of the missile: axis +y from the base at the pivot.
Affine missileFrame() { return translate(kPivot) * rotateX(-90); }

// Parts of the erector that move with the missile, in the missile frame
// (axis +y, "down" toward the chassis is local +z before raising).
void erectorBeams(MeshBuilder& b) {
    for (double x : {-0.06, 0.06}) b.box({x - 0.012, -0.02, 0.05}, {x + 0.012, 0.92, 0.075}, UvRect::whole(), 1, 6, 1);
    for (double y : {0.2, 0.55, 0.85}) {
        b.box({-0.072, y - 0.015, 0.03}, {0.072, y + 0.015, 0.05}, UvRect::whole().sub(0, 0, 1, 0.3));
        b.box({-0.072, y - 0.015, -0.005}, {-0.058, y + 0.015, 0.05}, UvRect::whole().sub(0, 0, 0.3, 0.3));
        b.box({0.058, y - 0.015, -0.005}, {0.072, y + 0.015, 0.05}, UvRect::whole().sub(0, 0, 0.3, 0.3));
    }
}

Mesh buildPose(int model, double raise) {
    MeshBuilder b(model);
    b.setKeyLight({-0.4, 0.85, -0.35});
    const Affine pose = rotateAbout(kPivot, {1, 0, 0}, raise);
    const Affine mframe = missileFrame();
    // Ram: base on the chassis, top on the erector 0.45 along the missile.
    const Vec3 ramBase{0, 0.17, 0.0};
    const Vec3 ramTop = pose.apply(mframe.apply({0, 0.45, 0.06}));

    // Run 0: tyres (open tubes; the hubs close them).
    b.beginRun("0.BMP");
    for (double side : {-1.0, 1.0})
        for (double z : kAxles) {
            b.push(wheelFrame(side, z));
            b.lathe({{0.036, -kTyreW / 2}, {0.054, -kTyreW / 2}, {kTyreR, -0.017}, {kTyreR, 0.0}, {kTyreR, 0.017}, {0.054, kTyreW / 2},
                     {0.036, kTyreW / 2}},
                    16, UvRect::whole(), 0, false);
            b.pop();
            b.expectPoint("tyre bottom", {side * kTyreX, 0, z});
        }

    // Run 1: wheel hubs, both faces: flush with the tyre lips and with as
    // many sides, so hub and tyre close each other edge to edge.
    b.beginRun("1.BMP");
    for (double side : {-1.0, 1.0})
        for (double z : kAxles) {
            b.push(wheelFrame(side, z));
            b.cylinder(0.036, 0.036, -kTyreW / 2, kTyreW / 2, 16, UvRect::whole().sub(0, 0, 1, 0.1), UvRect::whole());
            b.pop();
        }

    // Run 2: cab glass - windscreens and side windows on both pods. The
    // windscreen is the pod's sloped front face itself (edge to edge with the
    // front, roof and sides), so the pod is closed and never seen into.
    b.beginRun("2.BMP");
    for (double side : {-1.0, 1.0}) {
        const double xi = side * 0.066, xo = side * 0.16;
        b.faceFacing({{xi, 0.24, -0.78}, {xo, 0.24, -0.78}, {xo, 0.34, -0.745}, {xi, 0.34, -0.745}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 0.4, -1});
        b.faceFacing({{side * 0.1605, 0.24, -0.74}, {side * 0.1605, 0.24, -0.6}, {side * 0.1605, 0.31, -0.6},
                      {side * 0.1605, 0.31, -0.73}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {side, 0, 0});
    }

    // Run 3: cab fronts with grille and lights.
    b.beginRun("3.BMP");
    for (double side : {-1.0, 1.0}) {
        const double xi = side * 0.066, xo = side * 0.16;
        b.faceFacing({{xi, 0.1, -0.78}, {xo, 0.1, -0.78}, {xo, 0.24, -0.78}, {xi, 0.24, -0.78}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 0, -1});
    }
    b.box({-0.17, 0.07, -0.8}, {0.17, 0.1, -0.775}, UvRect::whole().sub(0, 0, 1, 0.2));  // bumper
    // The engine's radiator between the cab pods, a little behind their
    // fronts and below the flat missile's nose: it closes the gap the
    // launcher's own shadow on the ground would show through as a black hole.
    b.faceFacing({{-kPodInner, 0.1, kRadiatorZ}, {kPodInner, 0.1, kRadiatorZ}, {kPodInner, kEngineTop, kRadiatorZ},
                  {-kPodInner, kEngineTop, kRadiatorZ}},
                 {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 0, -1}, UvRect::whole().sub(0.28, 0.12, 0.72, 0.72));

    // Run 4: chassis, cab bodies, fenders, boxes and tanks (camouflage).
    b.beginRun("4.BMP");
    b.box({-0.15, 0.1, -0.48}, {0.15, 0.16, 0.45}, UvRect::whole(), 1, 1, 5);
    for (double side : {-1.0, 1.0}) {
        const double xi = side * 0.066, xo = side * 0.16;
        const double x0 = std::min(xi, xo), x1 = std::max(xi, xo);
        // Cab pod: sides, back and roof (front and glass are runs 2 and 3).
        b.beginPart(false);
        b.faceFacing({{xo, 0.1, -0.78}, {xo, 0.1, -0.48}, {xo, 0.34, -0.48}, {xo, 0.34, -0.745}, {xo, 0.24, -0.78}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0.12, 1}}, {{0, 0.6}}}, {side, 0, 0});
        b.faceFacing({{xi, 0.1, -0.78}, {xi, 0.1, -0.48}, {xi, 0.34, -0.48}, {xi, 0.34, -0.745}, {xi, 0.24, -0.78}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0.12, 1}}, {{0, 0.6}}}, {-side, 0, 0});
        b.faceFacing({{x0, 0.34, -0.745}, {x1, 0.34, -0.745}, {x1, 0.34, -0.48}, {x0, 0.34, -0.48}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 1, 0});
        b.faceFacing({{x0, 0.1, -0.48}, {x1, 0.1, -0.48}, {x1, 0.34, -0.48}, {x0, 0.34, -0.48}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, 0, 1});
        b.faceFacing({{x0, 0.1, -0.78}, {x1, 0.1, -0.78}, {x1, 0.1, -0.48}, {x0, 0.1, -0.48}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, -1, 0});
        b.endPart();
        // Fenders over each axle pair.
        for (double z : {-0.45, 0.15})
            b.box({side > 0 ? 0.112 : -0.168, 0.128, z - 0.14}, {side > 0 ? 0.168 : -0.112, 0.138, z + 0.14},
                  UvRect::whole(), 1, 1, 2);
        // Equipment boxes and a fuel tank along the sides.
        b.box({side > 0 ? 0.15 : -0.175, 0.16, -0.46}, {side > 0 ? 0.175 : -0.15, 0.24, -0.25}, UvRect::whole());
        b.push(translate({side * 0.135, 0.2, -0.12}));
        b.cylinder(0.035, 0.035, -0.1, 0.1, 12, UvRect::whole(), UvRect::whole().sub(0, 0, 1, 0.25), true, true);
        b.pop();
        b.box({side > 0 ? 0.13 : -0.17, 0.16, 0.33}, {side > 0 ? 0.17 : -0.13, 0.22, 0.44}, UvRect::whole());
    }
    b.box({-0.05, 0.16, -0.47}, {0.05, 0.2, -0.3}, UvRect::whole());  // engine hood between the pods
    // The engine block's top and underside between the pods, from the
    // radiator back to the chassis.
    b.faceFacing({{-kPodInner, kEngineTop, kRadiatorZ}, {kPodInner, kEngineTop, kRadiatorZ}, {kPodInner, kEngineTop, -0.48},
                  {-kPodInner, kEngineTop, -0.48}},
                 {{{0.28, 0.02}}, {{0.72, 0.02}}, {{0.72, 0.97}}, {{0.28, 0.97}}}, {0, 1, 0});
    b.faceFacing({{-kPodInner, 0.1, kRadiatorZ}, {kPodInner, 0.1, kRadiatorZ}, {kPodInner, 0.1, -0.48},
                  {-kPodInner, 0.1, -0.48}},
                 {{{0.28, 0.02}}, {{0.72, 0.02}}, {{0.72, 0.97}}, {{0.28, 0.97}}}, {0, -1, 0});

    // Run 5: erector, launch table, cradle supports and stabiliser jacks.
    b.beginRun("5.BMP");
    b.box({-0.12, 0.16, 0.32}, {0.12, 0.2, 0.45}, UvRect::whole(), 2, 1, 1);  // launch table
    for (double x : {-0.08, 0.08}) b.box({x - 0.015, 0.16, 0.27}, {x + 0.015, 0.26, 0.33}, UvRect::whole().sub(0, 0, 0.5, 1));
    b.push(translate(kPivot) * rotateZ(90));
    b.cylinder(0.016, 0.016, -0.1, 0.1, 10, UvRect::whole().sub(0, 0, 1, 0.3), UvRect::whole().sub(0, 0, 0.3, 0.3));
    b.pop();
    b.box({-0.09, 0.16, -0.28}, {0.09, 0.18, -0.22}, UvRect::whole().sub(0, 0, 1, 0.3));  // travel rest
    for (double side : {-1.0, 1.0})
        for (double z : {-0.44, 0.42}) {
            b.box({side * 0.17 - 0.015, 0.1, z - 0.015}, {side * 0.17 + 0.015, 0.15, z + 0.015}, UvRect::whole().sub(0, 0, 0.3, 0.5));
            b.rod({side * 0.17, 0.1, z}, {side * 0.17, 0.01, z}, 0.008, 6, UvRect::whole().sub(0, 0, 0.3, 1), false);
            b.push(translate({side * 0.17, 0.0, z}));
            b.cylinder(0.02, 0.02, 0.0, 0.01, 8, UvRect::whole().sub(0, 0, 1, 0.2), UvRect::whole().sub(0, 0, 0.3, 0.3));
            b.pop();
        }
    b.pushPose(pose);
    b.push(mframe);
    erectorBeams(b);
    b.pop();
    b.popPose();

    // Run 6: the hydraulic ram, sleeve from the chassis, rod from the
    // erector. Both are sized to the ram's length in this pose (the sleeve
    // 55 %, the rod 60 %, overlapping inside it), so in the travel pose,
    // where the ram is shortest, the sleeve stays under the missile.
    b.beginRun("6.BMP");
    {
        const Vec3 span = ramTop - ramBase;
        const double length = std::sqrt(dot(span, span));
        const Vec3 dir = normalized(span);
        b.rod(ramBase, ramBase + dir * (0.55 * length), 0.02, 10, UvRect::whole());
        b.rod(ramTop - dir * (0.6 * length), ramTop, 0.012, 10, UvRect::whole());
    }
    b.box({-0.03, 0.16, -0.03}, {0.03, 0.19, 0.03}, UvRect::whole().sub(0, 0, 1, 0.5));

    // Run 7: the missile body.
    b.beginRun("7.BMP");
    b.pushPose(pose);
    b.push(mframe);
    {
        std::vector<ProfilePoint> body;
        for (int i = 0; i <= 8; ++i) body.push_back({kMissileR, 0.02 + 0.83 * i / 8});
        b.lathe(body, 24, UvRect::whole(), 0, false);
    }
    b.pop();
    b.popPose();

    // Run 8: base plate and nozzle (as many sides as the body, so the seam
    // between them has no gaps).
    b.beginRun("8.BMP");
    b.pushPose(pose);
    b.push(mframe);
    b.lathe({{0.0, -0.045}, {0.03, -0.045}, {0.036, -0.04}, {0.024, 0.0}, {kMissileR, 0.0}, {kMissileR, 0.02}}, 24,
            UvRect::whole(), 0, false);
    b.pop();
    b.popPose();

    // Run 9: nose cone and tail fins.
    b.beginRun("9.BMP");
    b.pushPose(pose);
    b.push(mframe);
    {
        std::vector<ProfilePoint> nose;
        const double n0 = 0.85, len = kMissileLength - n0;
        for (int i = 0; i <= 6; ++i) {
            const double f = i / 6.0;
            nose.push_back({kMissileR * std::sqrt(std::max(0.0, 1 - f * f)) * (1 - 0.15 * f), n0 + len * f});
        }
        nose.back().r = 0;
        b.lathe(nose, 24, UvRect::whole(), 0, false);
        for (int f = 0; f < 4; ++f) {
            b.push(rotateY(45 + 90 * f));
            // Swept fins of the ascent missile's proportions (root a fifth of
            // the length, reaching almost a radius past the body), their
            // outer edge forward of the cradle supports in the travel pose.
            b.sheet({kMissileR - 0.002, 0.0, 0.002}, {0.1, 0.042, 0.002}, {0.1, 0.1, 0.002}, {kMissileR - 0.002, 0.2, 0.002},
                    UvRect::whole().sub(0, 0.1, 0.5, 0.4), UvRect::whole().sub(0, 0.1, 0.5, 0.4), 0.004);
            b.pop();
        }
    }
    b.pop();
    b.popPose();
    if (raise >= 90) b.expectPoint("erect missile tip", {0, kPivot.y + kMissileLength, kPivot.z});
    if (raise <= 0) b.expectPoint("flat missile tip", {0, kPivot.y, kPivot.z - kMissileLength});

    for (double x : {-0.2, 0.2})
        for (double z : {-0.8, 0.8}) b.anchor({x, 0.12, z});
    b.setHiddenPoint({0, 0.12, 0});
    return b.finish();
}

std::vector<Mesh> buildLauncher() {
    return {buildPose(1, 0), buildPose(0, 22.5), buildPose(3, 45), buildPose(4, 67.5), buildPose(5, 90)};
}

const Registration launcher({1, 0, 3, 4, 5}, buildLauncher, "missile launcher");

}  // namespace
}  // namespace art::mesh
