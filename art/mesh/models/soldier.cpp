// Soldier, models 34..45 (slots 9..20): an infantryman in helmet and
// camouflage carrying a machine gun at port arms, in a twelve-frame marching
// cycle (frame 0 left heel strike, 3 passing, 6 right heel strike, 9
// passing; frame 11 runs back into 0).
//
// The frames are not centred. The loader instead moves each frame so that
// the first vertex of the last triangle of run 0 sits at the origin, and
// the scene draws that point 0.52 above the hall floor. That vertex is a
// hidden one with the same raw position in every frame, at pelvis height
// above the midpoint between the feet; the body bobs around it and the
// stance sole touches 0.52 below it. The soldier faces -x (his right hand
// side is -z). Raw coordinates are unsigned, so the figure is authored with
// an offset of about +1 on every axis, which the anchoring removes.
//
// Modelled once in the rest pose (standing, legs straight); every frame
// poses the parts rigidly with pushPose: legs by two-bone IK to the ankle
// path of the gait, arms by IK to the grips of the gun, which rides with
// the chest.
#include <cmath>

#include "mesh/panels.h"
#include "mesh/posing.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

namespace L = tex::layouts;

const Vec3 kOffset{1.0, 0.48, 1.0};  // local (sole plane y 0) -> raw model space
constexpr double kRefHeight = 0.52;   // the anchored reference above the soles
constexpr double kThigh = 0.22, kShin = 0.22, kAnkleY = 0.06;
constexpr double kUpperArm = 0.17, kForearm = 0.16;
constexpr double kStride = 0.19;  // ankle travel either side of the hip

const Vec3 kPelvis{0, 0.5, 0};
Vec3 hipRest(double side) { return {0, 0.5, side * 0.055}; }
Vec3 shoulderRest(double side) { return {0.005, 0.735, side * 0.135}; }

// The gun in chest space: butt by the right hip, muzzle up by the left
// shoulder, carried in front of the chest.
const Vec3 kButt{-0.14, 0.5, -0.1};
const Vec3 kMuzzle{-0.16, 0.775, 0.155};
struct GunFrame {
    Vec3 axis, up, side;
};
GunFrame gunFrame() {
    const Vec3 u = normalized(kMuzzle - kButt);
    const Vec3 down = normalized(cross(u, {1, 0, 0}) * -1.0);
    return {u, down * -1.0, cross(u, down * -1.0)};
}
Vec3 gunPoint(double along, double up) {
    const GunFrame g = gunFrame();
    return kButt + g.axis * along + g.up * up;
}

struct Pose {
    Affine pelvis, chest;
    Affine thigh[2], shin[2], foot[2];
    Affine upperArm[2], forearm[2];
};

// The pose of frame k: ankle targets from the gait, the pelvis bobbing
// (lowest at heel strike, where both legs must still reach the floor: hip
// joint 0.452 above the soles; highest when the legs pass, 0.47), the chest
// twisting a little against the legs.
Pose poseFor(int k) {
    const double phase = 2 * kPi * k / 12.0;
    Pose p;
    const double bob = 0.461 - 0.009 * std::cos(2 * phase) - kPelvis.y;
    p.pelvis = translate({0, bob, 0});
    p.chest = p.pelvis * rotateAbout(kPelvis, {0, 1, 0}, 3.0 * std::cos(phase)) *
              rotateAbout(kPelvis, {0, 0, 1}, 4.0);  // a slight forward lean (toward -x)
    for (int s = 0; s < 2; ++s) {
        const double side = s == 0 ? 1.0 : -1.0;  // 0 = left (+z), 1 = right (-z)
        double f = (s == 0 ? k : k + 6) / 12.0;
        f -= std::floor(f);
        // Stance from heel strike (ankle forward) to toe-off (ankle behind),
        // then a lifted swing back to the front.
        double forward, lift = 0, toe = 0;
        if (f < 0.5) {
            forward = kStride * (1 - 4 * f);
        } else {
            const double w = (f - 0.5) / 0.5;
            forward = kStride * (-1 + 2 * (0.5 - 0.5 * std::cos(kPi * w)));
            lift = 0.075 * std::sin(kPi * w);
            toe = -20 * std::sin(kPi * w);
        }
        const Vec3 hip = p.pelvis.apply(hipRest(side));
        const Vec3 ankle{-forward, kAnkleY + lift, side * 0.06};
        const Vec3 knee = twoBoneJoint(hip, ankle, kThigh, kShin, {-1, 0, 0});
        const Vec3 hr = hipRest(side), kr = hr - Vec3{0, kThigh, 0}, ar = kr - Vec3{0, kShin, 0};
        p.thigh[s] = boneTo(hr, kr, hip, knee);
        p.shin[s] = boneTo(kr, ar, knee, ankle);
        // Feet stay level in stance and tip the toe down a little in the swing.
        p.foot[s] = translate(ankle) * rotateZ(-toe) * translate(ar * -1.0);
        // Arms: shoulders ride with the chest, hands hold the gun.
        const Vec3 shoulder = p.chest.apply(shoulderRest(side));
        const Vec3 hand = p.chest.apply(side > 0 ? gunPoint(0.22, -0.012) : gunPoint(0.1, -0.045));
        const Vec3 elbow = twoBoneJoint(shoulder, hand, kUpperArm, kForearm, {0.5, -1.0, side * 0.5});
        const Vec3 sr = shoulderRest(side), er = sr - Vec3{0, kUpperArm, 0}, wr = er - Vec3{0, kForearm, 0};
        p.upperArm[s] = boneTo(sr, er, shoulder, elbow);
        p.forearm[s] = boneTo(er, wr, elbow, hand);
    }
    return p;
}

// A limb segment hanging down from `top` in the rest pose.
void limb(MeshBuilder& b, Vec3 top, double length, double rTop, double rBottom, const UvRect& rect) {
    b.push(translate(top - Vec3{0, length, 0}));
    b.cylinder(rBottom, rTop, 0, length, 8, rect, rect.sub(0.3, 0.3, 0.7, 0.7));
    b.pop();
}

// Half an ellipsoid from longitude phi0 to phi1 (degrees; 0 faces -x, +90
// is +z), s across the longitudes; t follows the latitude but reaches
// `tAtBrow` at 25 degrees up, so a face image keeps its eyes under the
// helmet's brim. Triangles that collapse at the poles are left out.
void headHalf(MeshBuilder& b, Vec3 c, Vec3 r, double phi0, double phi1, double tAtBrow, const UvRect& rect) {
    constexpr int kLongitudes = 8, kLatitudes = 8;
    constexpr double kBrow = 25.0;
    int row[kLatitudes + 1][kLongitudes + 1];
    Vec3 pos[kLatitudes + 1][kLongitudes + 1];
    b.beginPart(false);
    for (int k = 0; k <= kLatitudes; ++k) {
        const double lambda = -90.0 + 180.0 * k / kLatitudes;
        const double t = lambda <= kBrow ? tAtBrow * (lambda + 90.0) / (kBrow + 90.0)
                                         : tAtBrow + (1 - tAtBrow) * (lambda - kBrow) / (90.0 - kBrow);
        for (int i = 0; i <= kLongitudes; ++i) {
            const double phi = phi0 + (phi1 - phi0) * i / kLongitudes;
            const double cl = std::cos(radians(lambda));
            const Vec3 p{c.x - r.x * std::cos(radians(phi)) * cl, c.y + r.y * std::sin(radians(lambda)),
                         c.z + r.z * std::sin(radians(phi)) * cl};
            pos[k][i] = p;
            row[k][i] = b.vertex(p, double(i) / kLongitudes, t, rect);
        }
    }
    auto distinct = [](Vec3 a, Vec3 b2, Vec3 c2) {
        return length(a - b2) > 1e-9 && length(b2 - c2) > 1e-9 && length(a - c2) > 1e-9;
    };
    for (int k = 0; k < kLatitudes; ++k)
        for (int i = 0; i < kLongitudes; ++i) {
            if (distinct(pos[k][i], pos[k][i + 1], pos[k + 1][i + 1]))
                b.triangle(row[k][i], row[k][i + 1], row[k + 1][i + 1]);
            if (distinct(pos[k][i], pos[k + 1][i + 1], pos[k + 1][i]))
                b.triangle(row[k][i], row[k + 1][i + 1], row[k + 1][i]);
        }
    b.endPart();
}

// The helmet: a dome through the profile (radius, height) pairs, closed
// underneath by a ring round the head. The net is laid on by distance from
// the crown (s along z, t along x, the brim at half the image's width from
// its centre), so it runs over the crown without pinching and down the
// sides without stretching.
void helmet(MeshBuilder& b, Vec3 c, const UvRect& rect) {
    constexpr int kSides = 12;
    const double profile[][2] = {{0.046, 0.862}, {0.074, 0.853}, {0.072, 0.87},
                                 {0.064, 0.905}, {0.045, 0.935}, {0.0, 0.952}};
    constexpr int kRings = int(sizeof(profile) / sizeof(profile[0]));
    double fromCrown[kRings];
    fromCrown[kRings - 1] = 0;
    for (int j = kRings - 2; j >= 0; --j)
        fromCrown[j] = fromCrown[j + 1] + std::hypot(profile[j][0] - profile[j + 1][0], profile[j][1] - profile[j + 1][1]);
    const double brim = fromCrown[1];
    int ring[kRings][kSides];
    b.beginPart(false);
    for (int j = 0; j < kRings; ++j)
        for (int i = 0; i < kSides; ++i) {
            const double a = 2 * kPi * i / kSides;
            const Vec3 p{c.x + profile[j][0] * std::cos(a), profile[j][1], c.z + profile[j][0] * std::sin(a)};
            const double d = 0.48 * fromCrown[j] / brim;
            ring[j][i] = (j == kRings - 1 && i > 0) ? ring[j][0]
                                                    : b.vertex(p, 0.5 + d * std::sin(a), 0.5 + d * std::cos(a), rect);
        }
    // Going round with i turns from +x towards +z: seen from outside and
    // above, that is clockwise, so each quad runs up the profile first.
    for (int j = 0; j + 1 < kRings; ++j)
        for (int i = 0; i < kSides; ++i) {
            const int n = (i + 1) % kSides;
            if (j + 1 == kRings - 1) {
                b.triangle(ring[j][i], ring[j + 1][0], ring[j][n]);
            } else {
                b.triangle(ring[j][i], ring[j + 1][i], ring[j + 1][n]);
                b.triangle(ring[j][i], ring[j + 1][n], ring[j][n]);
            }
        }
    b.endPart();
}

Mesh buildFrame(int model, int k) {
    MeshBuilder b(model);
    const Pose p = poseFor(k);
    const UvRect whole = UvRect::whole();
    b.push(translate(kOffset));  // every part in raw model space
    b.setHiddenPoint(kOffset + Vec3{0, kRefHeight, 0});

    // Run 0: the body atlas - head, helmet, torso, belt; it ends with the
    // reference triangle the loader anchors on.
    b.beginRun("MAN-1.BMP");
    b.pushPose(translate(kOffset) * p.chest * translate(kOffset * -1.0));
    taperedBox(b, {0.0, 0.55, 0}, 0.065, 0.1, {0.0, 0.755, 0}, 0.07, 0.125, rectOf(L::kManJacketFront),
               rectOf(L::kManJacketBack), rectOf(L::kManSleeve));
    // Head: a rounded face in front, skin behind; the helmet sits over it.
    const Vec3 headCentre{-0.002, 0.845, 0}, headRadii{0.05, 0.06, 0.046};
    headHalf(b, headCentre, headRadii, -90, 90, 0.8, rectOf(L::kManFace));
    headHalf(b, headCentre, headRadii, 90, 270, 0.8, rectOf(L::kManSkin));
    helmet(b, {0.004, 0, 0}, rectOf(L::kManHelmet));
    b.popPose();
    b.pushPose(translate(kOffset) * p.pelvis * translate(kOffset * -1.0));
    taperedBox(b, {0.0, 0.45, 0}, 0.062, 0.095, {0.0, 0.56, 0}, 0.068, 0.102, rectOf(L::kManBelt), rectOf(L::kManBelt),
               rectOf(L::kManBelt));
    b.popPose();
    b.zeroTriangle(b.hiddenVertexAt(kOffset + Vec3{0, kRefHeight, 0}));

    // Run 1: jacket sleeves.
    b.beginRun("MAN-2.BMP");
    for (int s = 0; s < 2; ++s) {
        const double side = s == 0 ? 1.0 : -1.0;
        const Vec3 sr = shoulderRest(side);
        b.pushPose(translate(kOffset) * p.upperArm[s] * translate(kOffset * -1.0));
        limb(b, sr + Vec3{0, 0.02, 0}, kUpperArm + 0.03, 0.036, 0.03, whole);
        b.popPose();
        b.pushPose(translate(kOffset) * p.forearm[s] * translate(kOffset * -1.0));
        limb(b, sr - Vec3{0, kUpperArm - 0.01, 0}, kForearm - 0.01, 0.03, 0.025, whole);
        b.popPose();
    }
    // Run 2: trousers and boots (the boot band is the bottom quarter).
    b.beginRun("MAN-3.BMP");
    for (int s = 0; s < 2; ++s) {
        const double side = s == 0 ? 1.0 : -1.0;
        const Vec3 hr = hipRest(side);
        b.pushPose(translate(kOffset) * p.thigh[s] * translate(kOffset * -1.0));
        limb(b, hr + Vec3{0, 0.03, 0}, kThigh + 0.04, 0.05, 0.04, whole.sub(0, 0.4, 1, 1));
        b.popPose();
        b.pushPose(translate(kOffset) * p.shin[s] * translate(kOffset * -1.0));
        limb(b, hr - Vec3{0, kThigh - 0.01, 0}, kShin - 0.01, 0.038, 0.034, whole.sub(0, 0.0, 1, 0.6));
        b.popPose();
        b.pushPose(translate(kOffset) * p.foot[s] * translate(kOffset * -1.0));
        // A boot a little longer than the trouser leg is wide, its toe
        // forward (-x), the upper narrowing round the ankle.
        const double z = hr.z;
        taperedBox(b, {-0.022, 0.0, z}, 0.052, 0.03, {-0.008, 0.062, z}, 0.036, 0.03, whole.sub(0, 0, 1, 0.24),
                   whole.sub(0, 0, 1, 0.24), whole.sub(0, 0, 1, 0.24));
        b.popPose();
    }
    // Run 3: gloved hands, at the end of the forearms.
    b.beginRun("MAN-HAND.BMP");
    for (int s = 0; s < 2; ++s) {
        const double side = s == 0 ? 1.0 : -1.0;
        const Vec3 wr = shoulderRest(side) - Vec3{0, kUpperArm + kForearm, 0};
        b.pushPose(translate(kOffset) * p.forearm[s] * translate(kOffset * -1.0));
        taperedBox(b, wr + Vec3{0, -0.035, 0}, 0.022, 0.02, wr + Vec3{0, 0.01, 0}, 0.024, 0.022, whole, whole, whole);
        b.popPose();
    }
    // Run 4: skin - the neck.
    b.beginRun("MAN-HAN2.BMP");
    b.pushPose(translate(kOffset) * p.chest * translate(kOffset * -1.0));
    b.cylinder(0.032, 0.03, 0.74, 0.8, 6, whole, whole);
    b.popPose();

    // Runs 5..8: the machine gun, carried with the chest.
    const GunFrame g = gunFrame();
    const Affine gunSpace = frame(kButt, g.axis, g.up, g.side);
    b.pushPose(translate(kOffset) * p.chest * translate(kOffset * -1.0));
    b.push(gunSpace);
    b.beginRun("MGUN-1.BMP");  // barrel and bipod legs
    b.rod({0.21, 0.016, 0}, {0.345, 0.016, 0}, 0.01, 6, whole);
    b.rod({0.26, 0.0, 0.0}, {0.22, -0.06, 0.025}, 0.004, 4, whole);
    b.rod({0.26, 0.0, 0.0}, {0.22, -0.06, -0.025}, 0.004, 4, whole);
    b.beginRun("MGUN-2.BMP");  // receiver
    b.box({0.07, -0.008, -0.021}, {0.22, 0.04, 0.021});
    b.beginRun("MGUN-M.BMP");  // ammunition box under the receiver
    b.box({0.12, -0.075, -0.028}, {0.2, -0.008, 0.024});
    b.beginRun("MGUN-G.BMP");  // stock, grip, handguard and muzzle
    b.box({0.0, -0.018, -0.016}, {0.075, 0.03, 0.016});
    b.box({0.085, -0.05, -0.012}, {0.108, -0.008, 0.012});
    b.rod({0.345, 0.016, 0}, {0.375, 0.016, 0}, 0.013, 6, whole);
    b.pop();
    b.popPose();

    b.pop();
    return b.finish();
}

std::vector<Mesh> buildSoldier() {
    std::vector<Mesh> frames;
    for (int k = 0; k < 12; ++k) frames.push_back(buildFrame(34 + k, k));
    return frames;
}

const Registration soldier({34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}, buildSoldier, "marching soldier");

}  // namespace
}  // namespace art::mesh
