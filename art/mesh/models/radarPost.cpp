// Radar post / low building, models 25..32: a cross-shaped concrete block
// with four wings, flag poles at the wing ends and a parabolic-cylinder
// antenna turning on a central mast; frame k has the antenna at 45 k
// degrees (one frame per 100 ms).
//
// Model 25 is also read by the flat parser (signed, box over triangle
// corners, at most 12 triangle corners per vertex), so raw values stay in
// 0..32767, hidden vertices sit inside the building and the antenna stays
// inside the static building's box in every frame (no anchors needed).
// The scenes hoist flags on the poles at (+-0.81, -0.01), (0, 0.80),
// (0, -0.83) between y -0.071 and 0.010, streaming toward -z.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kBase = -0.45, kWingRoof = -0.22, kBlockRoof = 0.12, kHalf = 0.22, kWingHalf = 0.15, kReach = 0.85;

// Wing k (0 +x, 1 +z, 2 -x, 3 -z) as a transform from the +x wing.
Affine wingFrame(int k) { return rotateY(-90.0 * k); }

// Walls map COM_1 as one continuous strip: s 0..1 spans kStrip model
// units of wall (a whole wing side), so neighbouring panels continue the
// window bays and the lightmap that shares these coordinates instead of
// restarting both at every panel. The block faces and the wing end walls
// map the middle of the strip at the same density.
constexpr double kStrip = kReach - kHalf;

// s on the strip for a point at z of a face whose viewer's right is -z and
// whose middle is at z 0 (the +x faces of the block and of a wing end).
double stripS(double z) { return 0.5 - z / kStrip; }

// A +x-facing wall quad from z0 (left, larger z) to z1, y0 to y1, on the strip.
void stripQuad(MeshBuilder& b, double x, double y0, double y1, double zLeft, double zRight) {
    b.quadFace({x, y0, zLeft}, {x, y0, zRight}, {x, y1, zRight}, {x, y1, zLeft},
               UvRect::whole().sub(stripS(zLeft), 0, stripS(zRight), 1));
}

void walls(MeshBuilder& b) {
    // Central block walls (the roof is run 1): an open shell around a cross.
    b.beginPart(false);
    for (int k = 0; k < 4; ++k) {
        b.push(rotateY(-90.0 * k));
        // +x face of the block above the wing roofs, split in two storeys.
        for (int j = 0; j < 2; ++j) {
            const double y0 = kWingRoof + (kBlockRoof - kWingRoof) * j / 2, y1 = kWingRoof + (kBlockRoof - kWingRoof) * (j + 1) / 2;
            stripQuad(b, kHalf, y0, y1, -kWingHalf, -kHalf);
            stripQuad(b, kHalf, y0, y1, kHalf, kWingHalf);
            stripQuad(b, kHalf, y0, y1, kWingHalf, -kWingHalf);
        }
        // The two strips of this face below the wing roofs, beside the wing.
        stripQuad(b, kHalf, kBase, kWingRoof, kHalf, kWingHalf);
        stripQuad(b, kHalf, kBase, kWingRoof, -kWingHalf, -kHalf);
        b.pop();
    }
    b.endPart();
    // Wings: two long walls in three bays (slices of the strip) and the end wall.
    for (int k = 0; k < 4; ++k) {
        b.push(wingFrame(k));
        b.beginPart();
        for (int i = 0; i < 3; ++i) {
            const double x0 = kHalf + (kReach - kHalf) * i / 3, x1 = kHalf + (kReach - kHalf) * (i + 1) / 3;
            const double f0 = double(i) / 3, f1 = double(i + 1) / 3;
            b.quadFace({x0, kBase, kWingHalf}, {x1, kBase, kWingHalf}, {x1, kWingRoof, kWingHalf}, {x0, kWingRoof, kWingHalf},
                       UvRect::whole().sub(f0, 0, f1, 1));
            b.quadFace({x1, kBase, -kWingHalf}, {x0, kBase, -kWingHalf}, {x0, kWingRoof, -kWingHalf}, {x1, kWingRoof, -kWingHalf},
                       UvRect::whole().sub(1 - f1, 0, 1 - f0, 1));
        }
        stripQuad(b, kReach, kBase, kWingRoof, kWingHalf, -kWingHalf);
        b.endPart();
        // Parapet along the three outer roof edges, one strip length each.
        b.box({kHalf, kWingRoof, kWingHalf - 0.012}, {kReach, kWingRoof + 0.025, kWingHalf}, UvRect::whole().sub(0, 0.8, 1, 1));
        b.box({kHalf, kWingRoof, -kWingHalf}, {kReach, kWingRoof + 0.025, -kWingHalf + 0.012}, UvRect::whole().sub(0, 0.8, 1, 1));
        b.box({kReach - 0.012, kWingRoof, -kWingHalf + 0.012}, {kReach, kWingRoof + 0.025, kWingHalf - 0.012},
              UvRect::whole().sub(0, 0.8, 1, 1));
        b.pop();
    }
    // Parapet around the central roof.
    for (int k = 0; k < 4; ++k) {
        b.push(rotateY(-90.0 * k));
        b.box({kHalf - 0.012, kBlockRoof, -kHalf}, {kHalf, kBlockRoof + 0.02, kHalf - 0.012}, UvRect::whole().sub(0, 0.8, 1, 1));
        b.pop();
    }
}

void roofs(MeshBuilder& b) {
    const UvRect roof = UvRect::whole();
    b.quadFace({-kHalf, kBlockRoof, kHalf}, {kHalf, kBlockRoof, kHalf}, {kHalf, kBlockRoof, -kHalf}, {-kHalf, kBlockRoof, -kHalf}, roof);
    b.quadFace({-kHalf, kBase, -kHalf}, {kHalf, kBase, -kHalf}, {kHalf, kBase, kHalf}, {-kHalf, kBase, kHalf}, roof);
    for (int k = 0; k < 4; ++k) {
        b.push(wingFrame(k));
        // Each wing roof maps the roof image once along its length (in two
        // slices), like the wall strip below it.
        for (int i = 0; i < 2; ++i) {
            const double x0 = kHalf + (kReach - kHalf) * i / 2, x1 = kHalf + (kReach - kHalf) * (i + 1) / 2;
            const UvRect slice = roof.sub(0.5 * i, 0, 0.5 * (i + 1), 1);
            b.quadFace({x0, kWingRoof, kWingHalf}, {x1, kWingRoof, kWingHalf}, {x1, kWingRoof, -kWingHalf}, {x0, kWingRoof, -kWingHalf}, slice);
            b.quadFace({x0, kBase, -kWingHalf}, {x1, kBase, -kWingHalf}, {x1, kBase, kWingHalf}, {x0, kBase, kWingHalf}, slice);
        }
        b.pop();
    }
}

// The antenna: turntable, reflector (parabolic cylinder facing +z before
// the turn), feed arm and horn, posed by `turn`.
void antennaReflector(MeshBuilder& b) {
    std::vector<std::vector<Vec3>> front, back;
    const int cols = 8, rows = 2;
    for (int j = 0; j <= rows; ++j) {
        const double y = 0.33 + 0.12 * j / rows;
        front.emplace_back();
        back.emplace_back();
        for (int i = 0; i <= cols; ++i) {
            const double x = -0.18 + 0.36 * i / cols;
            const double z = 0.04 * (x / 0.18) * (x / 0.18) - 0.02;
            front.back().push_back({x, y, z + 0.003});
            back.back().push_back({x, y, z - 0.003});
        }
    }
    b.gridFacing(front, UvRect::whole(), {0, 0, 1});
    b.gridFacing(back, UvRect::whole().sub(0, 0, 1, 0.5), {0, 0, -1});
    // Rims close the thin reflector along its top and bottom edges and at
    // both ends, so it reads solid from every side under culling.
    for (int j = 0; j <= rows; j += rows) {
        const Vec3 out{0, j == 0 ? -1.0 : 1.0, 0};
        for (int i = 0; i < cols; ++i)
            b.faceFacing({front[j][i], front[j][i + 1], back[j][i + 1], back[j][i]}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}},
                         out, UvRect::whole().sub(0, 0, 1, 0.1));
    }
    for (double x : {-0.18, 0.18}) {
        const double z = 0.02;
        b.faceFacing({{x, 0.33, z - 0.003}, {x, 0.33, z + 0.003}, {x, 0.45, z + 0.003}, {x, 0.45, z - 0.003}},
                     {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {x, 0, 0}, UvRect::whole().sub(0, 0, 0.1, 1));
    }
}

Mesh buildFrame(int model, int k) {
    MeshBuilder b(model);
    b.setKeyLight({-0.4, 0.85, 0.35});
    b.setPaddingValence(12);  // frame 0 is also read as a flat mesh
    const Affine turn = rotateY(45.0 * k);

    b.beginRun("COM_1.BMP");
    walls(b);

    b.beginRun("COM_2.BMP");
    b.beginPart();
    roofs(b);
    b.endPart();

    // Run 2: dark openings - garage doors at the wing ends, a vent slot band.
    b.beginRun("COM_3.BMP");
    for (int w = 0; w < 4; ++w) {
        b.push(wingFrame(w));
        b.box({kReach, kBase, -0.07}, {kReach + 0.004, -0.33, 0.07}, UvRect::whole());
        b.pop();
    }

    // Run 3: doors, vents, roof units, the feed horn.
    b.beginRun("COM_4.BMP");
    for (int w = 0; w < 4; ++w) {
        b.push(wingFrame(w));
        b.box({0.45, kBase, kWingHalf}, {0.53, -0.33, kWingHalf + 0.004}, UvRect::whole());
        b.box({0.6, kWingRoof, -0.05}, {0.68, kWingRoof + 0.04, 0.03}, UvRect::whole());
        b.pop();
    }
    b.box({0.06, kBlockRoof, 0.06}, {0.16, kBlockRoof + 0.05, 0.16}, UvRect::whole());
    b.box({-0.16, kBlockRoof, -0.16}, {-0.08, kBlockRoof + 0.04, -0.06}, UvRect::whole());
    b.pushPose(turn);
    b.box({-0.012, 0.37, 0.1}, {0.012, 0.395, 0.125}, UvRect::whole());
    b.popPose();

    // Run 4: the reflector.
    b.beginRun("COM_5.BMP");
    b.pushPose(turn);
    antennaReflector(b);
    b.popPose();

    // Run 5: mast, turntable, feed arm and the four flag poles.
    b.beginRun("COM_6.BMP");
    b.cylinder(0.022, 0.02, kBlockRoof, 0.3, 8, UvRect::whole(), UvRect::whole(), false, false);
    b.pushPose(turn);
    b.cylinder(0.05, 0.05, 0.3, 0.33, 12, UvRect::whole().sub(0, 0, 1, 0.3), UvRect::whole().sub(0, 0, 1, 0.3));
    // The arm runs on into the horn so its open end is buried there.
    b.rod({0, 0.33, 0.0}, {0, 0.3877, 0.105}, 0.004, 4, UvRect::whole(), false);
    b.popPose();
    const Vec3 poles[4] = {{0.81, 0, -0.01}, {-0.81, 0, -0.01}, {0, 0, 0.8}, {0, 0, -0.83}};
    for (const Vec3& p : poles) {
        b.push(translate({p.x, 0, p.z}));
        b.cylinder(0.006, 0.004, kWingRoof, 0.02, 6, UvRect::whole(), UvRect::whole());
        b.pop();
        b.expectPoint("flag pole top", {p.x, 0.02, p.z});
    }

    b.expectBox({-kReach, kBase, -kReach}, {kReach, 0.45, kReach});
    return b.finish();
}

std::vector<Mesh> buildRadarPost() {
    std::vector<Mesh> frames;
    for (int k = 0; k < 8; ++k) frames.push_back(buildFrame(25 + k, k));
    return frames;
}

const Registration radarPost({25, 26, 27, 28, 29, 30, 31, 32}, buildRadarPost, "radar post");

}  // namespace
}  // namespace art::mesh
