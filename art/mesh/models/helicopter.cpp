// Attack helicopter, models 65, 66, 67 (slots 3, 4, 5): a single-seat
// machine with two coaxial three-blade rotors, stub wings with rocket pods,
// side engines, a slim tail boom with a tall fin, and fixed wheels.
//
// The three slots differ only in the blade positions (upper rotor 0, 40,
// 80 degrees, lower rotor 0, -40, -80); cycling them spins the rotors in
// opposite directions, and with three blades the step from the last frame
// back to the first continues the turn. Nose toward -x. The short stub
// wings end well inside the rotor disc; the airfield strike's rockets start
// 0.40 to either side, further out than the pods, which its side-on shot
// hides. Anchors pin the box to (+-0.47, +-0.13, +-0.44) in every
// frame. Scaled atlas: the writer transposes (s, t) for the loader.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kMastX = -0.02;
constexpr double kLowerRotorY = 0.08, kUpperRotorY = 0.12;
// Stub wing tip and the two rocket pods under each wing (z of their axes).
constexpr double kWingTip = 0.16, kInnerPod = 0.1, kOuterPod = 0.146;
constexpr double kBladeLength = 0.43;

// A fuselage station: centre height, extent up and down, half width.
struct Station {
    double x, yc, up, down, half;
};

// A rounded cross-section of n points at station s, counter-clockwise seen
// from +x (the loft's direction).
std::vector<Vec3> section(const Station& s, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double c = std::cos(a), sn = std::sin(a);
        // A superellipse (exponent 2.6) reads boxier than an ellipse.
        const double e = 2.0 / 2.6;
        const double cy = std::copysign(std::pow(std::abs(sn), e), sn);
        const double cz = std::copysign(std::pow(std::abs(c), e), c);
        pts.push_back({s.x, s.yc + (cy > 0 ? s.up : s.down) * cy, -s.half * cz});
    }
    return pts;
}

std::vector<std::vector<Vec3>> sections(const std::vector<Station>& stations, int n) {
    std::vector<std::vector<Vec3>> out;
    for (const Station& s : stations) out.push_back(section(s, n));
    return out;
}

// One rotor: a hub disc and three blades, turned by `angle` about the mast.
void rotorBlades(MeshBuilder& b, double y, double angle) {
    b.pushPose(rotateAbout({kMastX, 0, 0}, {0, 1, 0}, angle));
    for (int k = 0; k < 3; ++k) {
        b.push(translate({kMastX, y, 0}) * rotateY(120.0 * k));
        // Blade: thin box from the hub out along +x, a slight droop at the tip
        // would shorten under the morph, so the blades stay straight.
        b.box({0.03, -0.002, -0.01}, {kBladeLength, 0.002, 0.01});
        b.pop();
    }
    b.popPose();
}

void rotorHub(MeshBuilder& b, double y, double angle) {
    b.pushPose(rotateAbout({kMastX, 0, 0}, {0, 1, 0}, angle));
    b.push(translate({kMastX, 0, 0}));
    b.cylinder(0.024, 0.024, y - 0.006, y + 0.006, 6, UvRect::whole(), UvRect::whole());
    for (int k = 0; k < 3; ++k) {
        b.push(rotateY(120.0 * k));
        b.box({0.015, y - 0.004, -0.006}, {0.04, y + 0.004, 0.006});
        b.pop();
    }
    b.pop();
    b.popPose();
}

// A stub wing: a slab whose top, underside and edges map their own painted
// areas of KA50_5 (panelled top, shaded underside), so it reads as a wing.
void stubWing(MeshBuilder& b, Vec3 lo, Vec3 hi) {
    const UvRect top{0.79, 0.52, 0.99, 0.84}, under{0.79, 0.17, 0.99, 0.45};
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    b.beginPart(true);
    b.quadFace({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, top);
    b.quadFace({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, under);
    b.quadFace({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, under);
    b.quadFace({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, under);
    b.quadFace({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, under);
    b.quadFace({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, under);
    b.endPart();
}

// Fuselage slimming: widths and depths of the lofted stations.
constexpr double kSlimWidth = 0.8, kSlimDepth = 0.9;

Mesh buildFrame(int model, int frame) {
    MeshBuilder b(model);
    b.setKeyLight({-0.3, 1.0, 0.35});
    const UvRect whole = UvRect::whole();
    const double upper = 40.0 * frame, lower = -40.0 * frame;

    // Run 0: the fuselage pod, engines and the stub-wing roots.
    b.beginRun("KA50_1.BMP");
    const std::vector<Station> body = {
        {-0.46, -0.035, 0.008, 0.008, 0.008}, {-0.44, -0.035, 0.028, 0.03, 0.024},
        {-0.39, -0.03, 0.046, 0.056, 0.042},  {-0.31, -0.025, 0.06, 0.068, 0.054},
        {-0.20, -0.02, 0.074, 0.072, 0.062},  {-0.05, -0.015, 0.08, 0.076, 0.066},
        {0.08, -0.012, 0.074, 0.068, 0.06},   {0.17, -0.006, 0.052, 0.044, 0.04},
    };
    std::vector<Station> slim = body;
    for (Station& st : slim) st.half *= kSlimWidth, st.up *= kSlimDepth, st.down *= kSlimDepth;
    b.loft(sections(slim, 12), whole);
    // Engine nacelles on the shoulders, with intakes forward.
    for (double z : {-1.0, 1.0}) {
        b.rod({-0.07, 0.045, z * 0.056}, {0.11, 0.045, z * 0.056}, 0.024, 8, whole);
        b.rod({-0.09, 0.045, z * 0.056}, {-0.07, 0.045, z * 0.056}, 0.018, 8, whole);
    }
    // Cockpit spine fairing behind the canopy, up to the mast.
    b.box({-0.22, 0.036, -0.026}, {0.06, 0.07, 0.026});

    // Run 1: the tail boom, fin, tailplane and end plates.
    b.beginRun("KA50_2.BMP");
    const std::vector<Station> boom = {
        {0.16, 0.0, 0.034, 0.028, 0.03}, {0.30, 0.008, 0.022, 0.018, 0.019}, {0.44, 0.014, 0.013, 0.011, 0.011}};
    b.loft(sections(boom, 10), whole);
    // Fin: a swept slab from under the boom to above it.
    b.extrude({{0.37, -0.035}, {0.455, -0.03}, {0.47, 0.062}, {0.43, 0.064}, {0.36, 0.02}}, -0.004, 0.004, whole,
              whole);
    // Tailplane and its end plates.
    b.box({0.30, 0.006, -0.10}, {0.36, 0.012, 0.10});
    for (double z : {-1.0, 1.0})
        b.extrude({{0.30, -0.02}, {0.36, -0.015}, {0.365, 0.035}, {0.31, 0.03}}, z * 0.1 - 0.003, z * 0.1 + 0.003,
                  whole, whole);

    // Run 2: the single-seat canopy, a glazed hump over the nose.
    b.beginRun("KA50_3.BMP");
    const std::vector<Station> canopy = {
        {-0.41, 0.0, 0.006, 0.02, 0.02}, {-0.37, 0.01, 0.036, 0.03, 0.04},
        {-0.29, 0.02, 0.044, 0.03, 0.048}, {-0.22, 0.028, 0.034, 0.03, 0.04}, {-0.19, 0.034, 0.014, 0.02, 0.024}};
    std::vector<Station> slimCanopy = canopy;
    for (Station& st : slimCanopy) st.half *= 0.85;
    b.loft(sections(slimCanopy, 10), whole);

    // Run 3: rotor blades of both rotors.
    b.beginRun("KA50_4.BMP");
    rotorBlades(b, kLowerRotorY, lower);
    rotorBlades(b, kUpperRotorY, upper + 60.0);

    // Run 4: stub wings and four rocket pods. The wings span about a third
    // of the rotor disc (tip to tip 0.32 against 0.86), so a formation seen
    // from below reads as helicopters, not crosses.
    b.beginRun("KA50_5.BMP");
    for (double z : {-1.0, 1.0}) {
        const double z0 = z < 0 ? -kWingTip : 0.045, z1 = z < 0 ? -0.045 : kWingTip;
        stubWing(b, {-0.055, -0.078, z0}, {0.01, -0.068, z1});
        for (double zp : {kInnerPod, kOuterPod}) {
            // A pod along x: plain olive sides, the tube mouths on the end
            // caps; two segments, so there is a ring of vertices at the
            // launch point.
            for (const auto& [x0, x1] : {std::pair{-0.12, 0.0}, std::pair{0.0, 0.05}}) {
                b.push(translate({x0, -0.1, z * zp}) * rotateZ(-90));
                b.cylinder(0.017, 0.017, 0.0, x1 - x0, 8, whole.sub(0, 0.0, 1, 0.14), whole.sub(0.05, 0.12, 0.75, 0.88),
                           true, true, kPi / 8);
                b.pop();
            }
            b.box({-0.04, -0.086, z * zp - 0.004}, {0.0, -0.08, z * zp + 0.004});  // pylon
        }
    }

    // Run 5: mast, hubs, exhausts, gun, wheels and struts.
    b.beginRun("KA50_52.BMP");
    b.setCompactCaps(true);
    b.push(translate({kMastX, 0, 0}));
    b.cylinder(0.013, 0.01, 0.045, 0.13, 8, whole, whole);
    b.pop();
    rotorHub(b, kLowerRotorY, lower);
    rotorHub(b, kUpperRotorY, upper + 60.0);
    for (double z : {-1.0, 1.0}) {
        // Exhaust pipes turned outward at the back of the engines.
        b.rod({0.11, 0.045, z * 0.056}, {0.15, 0.05, z * 0.072}, 0.016, 8, whole);
        // Main wheels on short legs, nose wheels under the cockpit.
        b.rod({0.02, -0.07, z * 0.05}, {0.02, -0.11, z * 0.075}, 0.005, 4, whole);
        b.push(translate({0.02, -0.11, z * 0.082}) * rotateX(90));
        b.cylinder(0.02, 0.02, -0.007, 0.007, 8, whole, whole);
        b.pop();
        b.rod({-0.33, -0.07, z * 0.02}, {-0.33, -0.115, z * 0.03}, 0.004, 4, whole);
        b.push(translate({-0.33, -0.115, z * 0.034}) * rotateX(90));
        b.cylinder(0.015, 0.015, -0.005, 0.005, 8, whole, whole);
        b.pop();
    }
    // Cannon on the right side of the fuselage.
    b.rod({-0.24, -0.035, 0.056}, {-0.04, -0.035, 0.056}, 0.01, 6, whole);
    b.rod({-0.35, -0.035, 0.056}, {-0.24, -0.035, 0.056}, 0.0045, 6, whole);
    // Tail wheel.
    b.rod({0.40, -0.02, 0}, {0.41, -0.06, 0}, 0.004, 4, whole);

    b.anchorBox({-0.47, -0.13, -0.44}, {0.47, 0.13, 0.44});
    b.expectPoint("outer rocket pod right", {0.0, -0.10, kOuterPod + 0.017});
    b.expectPoint("outer rocket pod left", {0.0, -0.10, -kOuterPod - 0.017});
    return b.finish();
}

std::vector<Mesh> buildHelicopter() { return {buildFrame(65, 0), buildFrame(66, 1), buildFrame(67, 2)}; }

const Registration helicopter({65, 66, 67}, buildHelicopter, "attack helicopter");

}  // namespace
}  // namespace art::mesh
