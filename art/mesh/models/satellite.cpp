// Satellite, models 11 (folded) and 12 (unfolded): a gold-foil bus with two
// four-panel solar wings along x and an Earth-pointing dish on +z.
//
// Both poses share every triangle and texture coordinate; the folded pose
// squeezes each wing along x against the bus (panel order kept) and shrinks
// the dish rim toward its centre, so the show's linear morph reads as a
// telescoping, accordion unfolding. Anchors pin the box to +-0.47, +-0.12,
// +-0.14 in both poses.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kBodyX = 0.07, kBodyY = 0.08, kBodyZ = 0.07;
constexpr double kWingIn = 0.10, kWingOut = 0.46;  // panel span along |x|
constexpr double kPanelH = 0.065;                  // half height of a panel
constexpr double kPanelT = 0.002;                  // half thickness of a panel
constexpr int kPanels = 4;
constexpr double kDishBase = 0.078, kDishDepth = 0.024, kDishR = 0.06;

// Pose of a wing: unfolded = identity; folded squeezes |x| 0.10..0.46 into
// 0.08..0.10 (side = +1 or -1).
Affine wingPose(double side, double fold) {
    const double k = 1 + fold * ((0.02 / (kWingOut - kWingIn)) - 1);
    const double pivot = side * kWingIn, target = side * (kWingIn - 0.02 * fold);
    return translate({target, 0, 0}) * scale(Vec3{k, 1, 1}) * translate({-pivot, 0, 0});
}

// Pose of the yoke between bus and wing: |x| 0.07..0.10 into 0.07..0.08.
Affine yokePose(double side, double fold) {
    const double k = 1 + fold * ((0.01 / 0.03) - 1);
    return translate({side * kBodyX, 0, 0}) * scale(Vec3{k, 1, 1}) * translate({-side * kBodyX, 0, 0});
}

Affine dishPose(double fold) {
    const double k = 1 + fold * ((0.02 / kDishR) - 1);
    return translate({0, 0, kDishBase}) * scale(Vec3{k, k, 1}) * translate({0, 0, -kDishBase});
}

// Panel i of a wing spans |x| from panelX0 to panelX1.
double panelX0(int i) { return kWingIn + i * (kWingOut - kWingIn) / kPanels + 0.003; }
double panelX1(int i) { return kWingIn + (i + 1) * (kWingOut - kWingIn) / kPanels - 0.003; }

Mesh buildPose(int model, double fold) {
    MeshBuilder b(model);
    b.setKeyLight({-0.45, 0.8, 0.4});

    // Run 0: gold foil bus, the dish tower and the apogee-motor skirt.
    b.beginRun("S5.BMP");
    const UvRect foil = UvRect::whole();
    {
        // Bus sides, each split in two storeys so the crinkles stay fine; the radiators
        // of run 2 close top and bottom.
        const Vec3 c[8] = {{-kBodyX, -kBodyY, -kBodyZ}, {kBodyX, -kBodyY, -kBodyZ}, {kBodyX, -kBodyY, kBodyZ},
                           {-kBodyX, -kBodyY, kBodyZ},  {-kBodyX, kBodyY, -kBodyZ}, {kBodyX, kBodyY, -kBodyZ},
                           {kBodyX, kBodyY, kBodyZ},    {-kBodyX, kBodyY, kBodyZ}};
        auto side = [&](Vec3 a0, Vec3 a1, Vec3 a2, Vec3 a3) {
            for (int j = 0; j < 2; ++j) {
                const Vec3 p = lerp(a0, a3, j / 2.0), q = lerp(a1, a2, j / 2.0);
                const Vec3 r = lerp(a1, a2, (j + 1) / 2.0), s = lerp(a0, a3, (j + 1) / 2.0);
                b.quadFace(p, q, r, s, foil.sub(0, 0.5 * j, 1, 0.5 * j + 0.5));
            }
        };
        side(c[3], c[2], c[6], c[7]);  // +z
        side(c[1], c[0], c[4], c[5]);  // -z
        side(c[2], c[1], c[5], c[6]);  // +x
        side(c[0], c[3], c[7], c[4]);  // -x
    }
    // Apogee motor skirt on -z and the dish tower on +z.
    b.push(translate({0, 0, -kBodyZ}) * rotateX(-90));
    b.cylinder(0.045, 0.04, -0.002, 0.02, 10, foil, foil, false, true);
    b.pop();
    b.push(translate({0, 0, kBodyZ}) * rotateX(90));
    b.cylinder(0.022, 0.016, -0.002, kDishBase - kBodyZ + 0.002, 6, foil, foil, false, true);
    b.pop();

    // Run 1: solar cells on both faces of every panel. Most shots look at
    // the satellite from the side away from the Earth, and a wing showing
    // its plain back read as a grey board, not as a solar array.
    b.beginRun("S1.BMP");
    for (double side : {-1.0, 1.0}) {
        b.pushPose(wingPose(side, fold));
        for (int i = 0; i < kPanels; ++i) {
            double x0 = side * panelX0(i), x1 = side * panelX1(i);
            if (side < 0) std::swap(x0, x1);
            b.quadFace({x0, -kPanelH, kPanelT}, {x1, -kPanelH, kPanelT}, {x1, kPanelH, kPanelT}, {x0, kPanelH, kPanelT});
            b.quadFace({x1, -kPanelH, -kPanelT}, {x0, -kPanelH, -kPanelT}, {x0, kPanelH, -kPanelT}, {x1, kPanelH, -kPanelT});
        }
        b.popPose();
    }

    // Run 2: white parts - panel edges, radiators, yokes, dish back.
    b.setCompactCaps(true);
    b.beginRun("S4.BMP");
    for (double side : {-1.0, 1.0}) {
        b.pushPose(wingPose(side, fold));
        for (int i = 0; i < kPanels; ++i) {
            double x0 = side * panelX0(i), x1 = side * panelX1(i);
            if (side < 0) std::swap(x0, x1);
            // Top and bottom edges; the short side edges are never seen edge-on.
            const UvRect edge = UvRect::whole().sub(0, 0.45, 1, 0.55);
            b.quadFace({x0, kPanelH, -kPanelT}, {x0, kPanelH, kPanelT}, {x1, kPanelH, kPanelT}, {x1, kPanelH, -kPanelT}, edge);
            b.quadFace({x0, -kPanelH, kPanelT}, {x0, -kPanelH, -kPanelT}, {x1, -kPanelH, -kPanelT}, {x1, -kPanelH, kPanelT}, edge);
        }
        // Spar along the panel backs.
        b.rod({side * kWingIn, 0, -kPanelT - 0.003}, {side * (kWingOut - 0.01), 0, -kPanelT - 0.003}, 0.003, 4,
              UvRect::whole().sub(0, 0.4, 1, 0.6), false);
        b.popPose();
        // Yoke: two struts from the bus side to the wing root, and the drive drum.
        b.pushPose(yokePose(side, fold));
        b.rod({side * kBodyX, 0.0, 0}, {side * (kWingIn + 0.004), 0.05, 0}, 0.003, 4, UvRect::whole().sub(0, 0, 1, 0.3), false);
        b.rod({side * kBodyX, 0.0, 0}, {side * (kWingIn + 0.004), -0.05, 0}, 0.003, 4, UvRect::whole().sub(0, 0, 1, 0.3), false);
        b.popPose();
    }
    // Radiator panels top and bottom of the bus (the bus's +-y faces).
    b.box({-kBodyX - 0.002, kBodyY, -kBodyZ - 0.002}, {kBodyX + 0.002, kBodyY + 0.006, kBodyZ + 0.002});
    b.box({-kBodyX - 0.002, -kBodyY - 0.006, -kBodyZ - 0.002}, {kBodyX + 0.002, -kBodyY, kBodyZ + 0.002});
    // Dish back (convex, facing -z).
    b.pushPose(dishPose(fold));
    b.push(translate({0, 0, kDishBase}) * rotateX(90));
    {
        std::vector<ProfilePoint> back;
        for (double f : {0.0, 0.55, 1.0}) {
            const double r = kDishR * f;
            back.push_back({r, kDishDepth * (r / kDishR) * (r / kDishR)});
        }
        b.lathe(back, 12, UvRect::whole(), 0, false);
    }
    b.pop();
    b.popPose();

    // Run 3: the dish's reflecting face and the feed horn.
    b.beginRun("S2.BMP");
    b.pushPose(dishPose(fold));
    // The reflecting skin follows the back skin's facets 2.5 mm in front of it.
    b.push(translate({0, 0, kDishBase + 0.0025}) * rotateX(90));
    {
        std::vector<ProfilePoint> front;
        for (double f : {1.0, 0.55, 0.0}) {
            const double r = kDishR * f;
            front.push_back({r, kDishDepth * (r / kDishR) * (r / kDishR)});
        }
        b.lathe(front, 12, UvRect::whole(), 0, false);
    }
    b.pop();
    b.popPose();
    // Feed: three struts to a small horn at the focus.
    const double focusZ = kDishBase + 0.05;
    for (int i = 0; i < 3; ++i) {
        const double a = radians(90 + 120 * i);
        const double rr = kDishR * 0.8;
        b.pushPose(dishPose(fold));
        b.rod({rr * std::cos(a), rr * std::sin(a), kDishBase + kDishDepth * 0.64}, {0, 0, focusZ}, 0.0015, 4,
              UvRect::whole(), false);
        b.popPose();
    }
    b.push(translate({0, 0, focusZ}) * rotateX(-90));
    b.cylinder(0.006, 0.011, -0.014, 0.0, 6, UvRect::whole(), UvRect::whole());
    b.pop();

    // Run 4: dark details - thrusters, sensor apertures, whip antennas.
    b.beginRun("S3.BMP");
    b.setCompactCaps(true);
    for (int i = 0; i < 4; ++i) {
        const double x = (i & 1) ? 0.052 : -0.052, y = (i & 2) ? 0.062 : -0.062;
        b.push(translate({x, y, -kBodyZ}) * rotateX(-90));
        b.lathe({{0.004, 0.0}, {0.009, 0.016}, {0.0, 0.012}}, 6, UvRect::whole(), 0, false);
        b.pop();
    }
    // Main engine bell in the skirt.
    b.push(translate({0, 0, -kBodyZ - 0.02}) * rotateX(-90));
    b.lathe({{0.012, 0.0}, {0.024, 0.035}, {0.0, 0.01}}, 10, UvRect::whole(), 0, false);
    b.pop();
    // Earth sensors on the +z face and a star tracker on top.
    for (double x : {-0.045, 0.045}) {
        b.push(translate({x, 0.05, kBodyZ}) * rotateX(90));
        b.cylinder(0.01, 0.008, 0, 0.016, 6, UvRect::whole(), UvRect::whole(), false, true);
        b.pop();
    }
    b.push(translate({0.03, kBodyY + 0.006, -0.03}));
    b.cylinder(0.012, 0.012, 0, 0.02, 6, UvRect::whole(), UvRect::whole(), false, true);
    b.pop();
    // Two whip antennas with small discs.
    for (double x : {-0.04, 0.04}) {
        b.rod({x, kBodyY + 0.006, 0.04}, {x, 0.112, 0.04}, 0.0015, 4, UvRect::whole(), false);
    }

    b.anchorBox({-0.47, -0.12, -0.14}, {0.47, 0.12, 0.14});
    return b.finish();
}

std::vector<Mesh> buildSatellite() { return {buildPose(11, 1.0), buildPose(12, 0.0)}; }

const Registration satellite({11, 12}, buildSatellite, "satellite");

}  // namespace
}  // namespace art::mesh
