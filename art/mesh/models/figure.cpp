// Figure, models 69 and 70..78: one person in a one-piece suit with boots,
// gloves, a back tank and a chest panel, built from 62 parts (one material
// run each, in the order the show's material list names them).
//
// Models 70..78 (slots 60..68): 70 and 71 stand at rest, arms down; 72..78
// bend the knees a little, bow the head and bring the forearms forward
// until, in 78, the hands are cupped together at world (0, 0.30, -0.45),
// just under the flower's base - the flower seems to grow from them. Each
// step turns a joint by well under 20 degrees, so the show's linear morphs
// keep the limbs' lengths. The figure faces -z (toward the flower); its
// right hand side is +x. Anchors pin every slot's box to world (+-0.40,
// +-0.84, +-0.55), so the body does not slide when the arms come forward.
//
// Model 69 (slot 59) is the same person floating in space, arms spread,
// one knee bent, inside a closed helmet with a dark visor (four more runs).
// It is drawn with the function that skips each run's first triangle, so
// every run starts with a zero-area head (the kit's run heads).
//
// Authored in world units (model units x 100, the lists' scale) and scaled
// down to model units; the 32-bit writer quantises them. All parts are
// modelled in the rest pose and posed rigidly per frame with pushPose.
#include <cmath>

#include "mesh/panels.h"
#include "mesh/posing.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kToModel = 0.01;

// Rest-pose joints (world units); side 0 is the figure's left (-x).
double sideX(int s) { return s == 0 ? -1.0 : 1.0; }
Vec3 shoulderJoint(int s) { return {sideX(s) * 0.19, 0.47, 0}; }
Vec3 elbowJoint(int s) { return {sideX(s) * 0.2, 0.17, 0}; }
Vec3 wristJoint(int s) { return {sideX(s) * 0.205, -0.1, 0}; }
Vec3 hipJoint(int s) { return {sideX(s) * 0.09, -0.04, 0}; }
Vec3 kneeJoint(int s) { return {sideX(s) * 0.09, -0.43, 0}; }
Vec3 ankleJoint(int s) { return {sideX(s) * 0.09, -0.76, 0}; }
const Vec3 kWaist{0, 0.05, 0}, kNeck{0, 0.56, 0};

struct FigurePose {
    Affine pelvis, chest, head;
    Affine upperArm[2], forearm[2], hand[2];
    Affine thigh[2], shin[2], foot[2];
};

// Arm by IK: shoulder (riding with the chest) to the wrist target, elbow
// toward `pole`; the hand follows the forearm, twisted by `twist` degrees.
void poseArm(FigurePose& p, int s, Vec3 wrist, Vec3 pole, double twist) {
    const Vec3 shoulder = p.chest.apply(shoulderJoint(s));
    const double l1 = length(elbowJoint(s) - shoulderJoint(s)), l2 = length(wristJoint(s) - elbowJoint(s));
    const Vec3 elbow = twoBoneJoint(shoulder, wrist, l1, l2, pole);
    p.upperArm[s] = boneTo(shoulderJoint(s), elbowJoint(s), shoulder, elbow);
    p.forearm[s] = boneTo(elbowJoint(s), wristJoint(s), elbow, wrist);
    const Vec3 w = p.forearm[s].apply(wristJoint(s));
    p.hand[s] = rotateAbout(w, wrist - elbow, twist) * p.forearm[s];
}

// Leg by IK from the hip (riding with the pelvis) to the ankle target, the
// knee bending forward (-z); the foot keeps its rest orientation.
void poseLeg(FigurePose& p, int s, Vec3 ankle, double footPitch) {
    const Vec3 hip = p.pelvis.apply(hipJoint(s));
    const Vec3 knee = twoBoneJoint(hip, ankle, length(kneeJoint(s) - hipJoint(s)), length(ankleJoint(s) - kneeJoint(s)),
                                   {0, 0, -1});
    p.thigh[s] = boneTo(hipJoint(s), kneeJoint(s), hip, knee);
    p.shin[s] = boneTo(kneeJoint(s), ankleJoint(s), knee, ankle);
    p.foot[s] = translate(ankle) * rotateX(footPitch) * translate(ankleJoint(s) * -1.0);
}

double ease(double w) { return w * w * (3 - 2 * w); }

// The offering pose at w = 0 (rest) .. 1 (hands cupped under the flower).
FigurePose offeringPose(double w) {
    FigurePose p;
    const double e = ease(w);
    p.pelvis = translate({0, -0.035 * e, -0.01 * e});
    p.chest = p.pelvis * rotateAbout(kWaist, {1, 0, 0}, -7 * e);
    p.head = p.chest * rotateAbout(kNeck, {1, 0, 0}, -20 * e);
    for (int s = 0; s < 2; ++s) {
        const Vec3 rest = p.chest.apply(wristJoint(s));
        const Vec3 target{sideX(s) * 0.045, 0.25, -0.40};
        // Along an arc: the wrist rises forward before it comes inward.
        Vec3 wrist = lerp(rest, target, e);
        wrist.z -= 0.12 * std::sin(kPi * e);
        poseArm(p, s, wrist, {sideX(s) * 0.6, -1.0, 0.4}, -sideX(s) * 80 * e);
        poseLeg(p, s, ankleJoint(s), 0);
    }
    return p;
}

// Floating in space: arms raised and spread, the left knee drawn up.
FigurePose floatingPose() {
    FigurePose p;
    p.pelvis = rotateAbout({0, 0, 0}, {0, 0, 1}, 4);
    p.chest = p.pelvis * rotateAbout(kWaist, {1, 0, 0}, 6);
    p.head = p.chest * rotateAbout(kNeck, {1, 0, 0}, 8);
    poseArm(p, 0, p.chest.apply({-0.62, 0.48, -0.08}), {-0.3, -1.0, 0.5}, 30);
    poseArm(p, 1, p.chest.apply({0.6, 0.56, 0.06}), {0.3, -1.0, 0.5}, -30);
    poseLeg(p, 0, p.pelvis.apply({-0.1, -0.56, -0.26}), -25);
    poseLeg(p, 1, p.pelvis.apply({0.12, -0.77, 0.1}), 15);
    return p;
}

// A ring of material around the y axis from y0 to y1 (a closed short tube).
void ring(MeshBuilder& b, Vec3 centre, double r0, double r1, double y0, double y1, int sides = 10) {
    b.push(translate(centre));
    b.cylinder(r0, r1, y0, y1, sides, UvRect::whole(), UvRect::whole());
    b.pop();
}
// A sphere-ish ball (closed lathe) at c.
void ball(MeshBuilder& b, Vec3 c, double r, int sides = 8) {
    b.push(translate(c));
    b.lathe({{0, -r}, {r * 0.7, -r * 0.7}, {r, 0}, {r * 0.7, r * 0.7}, {0, r}}, sides, UvRect::whole(), 0, false);
    b.pop();
}
// A limb segment hanging from `top` (rest pose) shaped like a limb rather
// than a tube: rBottom at the lower joint, swelling to rBelly at `bellyAt`
// (a fraction of the length up) and easing into rTop. Each of the `sides`
// columns takes the shade band of its horizontal facing, so the swelling
// changes the outline but never breaks a column into bands of different
// brightness; the column shares its vertices along the length. Both ends
// are rounded shut.
constexpr double kLimbDome = 0.35;  // how far a limb's rounded end bulges, in end radii

void limb(MeshBuilder& b, Vec3 top, double len, double rTop, double rBelly, double bellyAt, double rBottom,
          int sides = 12) {
    const double rLow = rBottom + (rBelly - rBottom) * 0.6;
    const ProfilePoint profile[4] = {{rBottom, 0}, {rLow, len * bellyAt * 0.45}, {rBelly, len * bellyAt}, {rTop, len}};
    b.push(translate(top - Vec3{0, len, 0}));
    b.beginPart(false);
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides, mid = (a0 + a1) / 2;
        const int band = b.bandFor({std::cos(mid), 0, -std::sin(mid)});
        int column[2][4];
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < 4; ++k) {
                const double a = e == 0 ? a0 : a1;
                const ProfilePoint& q = profile[k];
                column[e][k] = b.vertex({q.r * std::cos(a), q.y, -q.r * std::sin(a)}, double(i + e) / sides, q.y / len,
                                        UvRect::whole(), band);
            }
        for (int k = 0; k < 3; ++k) b.quad(column[0][k], column[1][k], column[1][k + 1], column[0][k + 1]);
        // Rounded ends: each column closes on a point of the axis a little
        // beyond the end rings, so no open end shows where a joint bends.
        const int low = b.vertex({0, -kLimbDome * rBottom, 0}, (i + 0.5) / sides, 0, UvRect::whole(), band);
        const int high = b.vertex({0, len + kLimbDome * rTop, 0}, (i + 0.5) / sides, 1, UvRect::whole(), band);
        b.triangle(low, column[1][0], column[0][0]);
        b.triangle(column[0][3], column[1][3], high);
    }
    b.endPart();
    b.pop();
}

// The torso's cross-section at height y: half width, half depth.
struct Section {
    double y, hx, hz;
};
const Section kTorso[] = {{0.0, 0.15, 0.1}, {0.15, 0.158, 0.108}, {0.32, 0.178, 0.118}, {0.45, 0.2, 0.108}, {0.535, 0.12, 0.075}};

Vec3 torsoPoint(const Section& s, double a) { return {s.hx * std::cos(a), s.y, -s.hz * std::sin(a)}; }

// Front (z < 0) or back half of the torso shell, cut into faceted quads.
void torsoHalf(MeshBuilder& b, bool front) {
    const int n = 6;  // quads across each half
    b.beginPart(false);
    for (size_t k = 0; k + 1 < std::size(kTorso); ++k)
        for (int i = 0; i < n; ++i) {
            double a0 = kPi * i / n, a1 = kPi * (i + 1) / n;
            if (!front) {
                a0 = -a0;
                a1 = -a1;
            }
            const Vec3 p0 = torsoPoint(kTorso[k], a0), p1 = torsoPoint(kTorso[k], a1);
            const Vec3 p2 = torsoPoint(kTorso[k + 1], a1), p3 = torsoPoint(kTorso[k + 1], a0);
            const Vec3 out = (p0 + p1 + p2 + p3) * 0.25 - Vec3{0, (kTorso[k].y + kTorso[k + 1].y) / 2, 0};
            const double s0 = double(i) / n, s1 = double(i + 1) / n;
            const double t0 = kTorso[k].y / 0.535, t1 = kTorso[k + 1].y / 0.535;
            panel(b, {p0, p1, p2, p3}, {{{s0, t0}}, {{s1, t0}}, {{s1, t1}}, {{s0, t1}}}, UvRect::whole(), out);
        }
    // Shoulder top cap, half of it on each side.
    const Section& top = kTorso[std::size(kTorso) - 1];
    const Vec3 c{0, top.y + 0.01, 0};
    for (int i = 0; i < n; ++i) {
        double a0 = kPi * i / n, a1 = kPi * (i + 1) / n;
        if (!front) {
            a0 = -a0;
            a1 = -a1;
        }
        panel(b, {torsoPoint(top, a0), torsoPoint(top, a1), c}, {{{0, 0}}, {{1, 0}}, {{0.5, 1}}}, UvRect::whole(), {0, 1, 0});
    }
    b.endPart();
}

Mesh buildFigure(int model, const FigurePose& p, bool helmet) {
    MeshBuilder b(model);
    b.setKeyLight({-0.3, 1.0, -0.5});
    b.push(scale(kToModel));
    auto withPose = [&](const Affine& a, const std::function<void()>& f) {
        b.pushPose(scale(kToModel) * a * scale(1 / kToModel));
        f();
        b.popPose();
    };
    const double headScaleX = 0.78;

    // 0: face front - a curved patch over the front of the head.
    b.beginRun("FACE.BMP");
    withPose(p.head, [&] {
        b.beginPart(false);
        const int nx = 4, ny = 4;
        // The patch lies just outside the faceted head, and its rim dips
        // inside it (the head's facets come in to 0.95 of the radius), so
        // no edge stands free to be seen from behind.
        auto at = [&](double s, double t) {
            const double a = radians(-50 + 100 * s), y = 0.6 + 0.18 * t;
            const double edge = std::pow(std::max(std::fabs(2 * s - 1), std::fabs(2 * t - 1)), 4.0);
            const double lift = 0.003 * (1 - edge) - 0.006 * edge;
            const double r = 0.1 * std::sqrt(std::max(0.0, 1 - std::pow((y - 0.7) / 0.12, 2))) * (1 - 0.04 * edge) + lift;
            return Vec3{-r * headScaleX * std::sin(a), y, -r * std::cos(a)};
        };
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const double s0 = double(i) / nx, s1 = double(i + 1) / nx, t0 = double(j) / ny, t1 = double(j + 1) / ny;
                panel(b, {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)}, {{{s0, t0}}, {{s1, t0}}, {{s1, t1}}, {{s0, t1}}},
                      UvRect::whole(), {0, 0, -1});
            }
        b.endPart();
    });
    // 1: head sides and back.
    b.beginRun("SKIN.BMP");
    withPose(p.head, [&] {
        b.push(scale({headScaleX, 1, 1}));
        b.lathe({{0, 0.585}, {0.06, 0.6}, {0.09, 0.635}, {0.1, 0.7}, {0.095, 0.76}, {0.07, 0.8}, {0, 0.815}}, 10,
                UvRect::whole(), radians(90));
        b.pop();
    });
    // 2: hair cap.
    b.beginRun("HAIR.BMP");
    withPose(p.head, [&] {
        b.push(translate({0, 0, 0.006}) * scale({headScaleX, 1, 1}));
        b.lathe({{0.104, 0.7}, {0.1, 0.765}, {0.074, 0.808}, {0, 0.826}}, 10, UvRect::whole(), 0, true);
        b.pop();
    });
    // 3, 4: ears.
    for (int s = 0; s < 2; ++s) {
        b.beginRun("SKIN.BMP");
        withPose(p.head, [&] { b.box({sideX(s) * 0.074 - 0.012, 0.675, -0.012}, {sideX(s) * 0.074 + 0.012, 0.725, 0.022}); });
    }
    // 5: neck.
    b.beginRun("SKIN.BMP");
    withPose(p.chest, [&] { ring(b, {0, 0, 0}, 0.05, 0.046, 0.53, 0.62); });
    // 6: collar.
    b.beginRun("GREY_R~3.BMP");
    withPose(p.chest, [&] { ring(b, {0, 0, 0}, 0.078, 0.064, 0.51, 0.565, 12); });
    // 7, 8: torso front and back.
    b.beginRun("KOMBIN~1.BMP");
    withPose(p.chest, [&] { torsoHalf(b, true); });
    b.beginRun("KOMBIN~1.BMP");
    withPose(p.chest, [&] { torsoHalf(b, false); });
    // 9: chest panel.
    b.beginRun("UKAZATEL.BMP");
    withPose(p.chest, [&] { b.box({-0.1, 0.27, -0.135}, {-0.02, 0.35, -0.11}); });
    // 10: belt; 11: buckle (sampled at the grey image's centre only); 12: pelvis.
    b.beginRun("GREY_R~2.BMP");
    withPose(p.pelvis, [&] {
        b.push(scale({1, 1, 0.7}));
        ring(b, {0, 0, 0}, 0.157, 0.157, -0.01, 0.05, 12);
        b.pop();
    });
    b.beginRun("GREY.BMP");
    withPose(p.pelvis, [&] { b.box({-0.025, 0.0, -0.122}, {0.025, 0.042, -0.105}, UvRect{0.45, 0.45, 0.55, 0.55}); });
    b.beginRun("KOMBIN~1.BMP");
    withPose(p.pelvis, [&] {
        b.push(scale({1, 1, 0.66}));
        b.lathe({{0.0, -0.15}, {0.1, -0.14}, {0.145, -0.08}, {0.152, 0.0}, {0.0, 0.005}}, 10, UvRect::whole(), 0, false);
        b.pop();
    });
    // 13: back tank; 14: its valve and cap.
    b.beginRun("BALLON~1.BMP");
    withPose(p.chest, [&] {
        b.push(translate({0, 0, 0.2}));
        b.lathe({{0, 0.08}, {0.055, 0.088}, {0.075, 0.12}, {0.075, 0.44}, {0.055, 0.472}, {0, 0.48}}, 10, UvRect::whole(), 0,
                false);
        b.pop();
    });
    b.beginRun("GREY_R~3.BMP");
    withPose(p.chest, [&] {
        ring(b, {0, 0, 0.2}, 0.02, 0.02, 0.47, 0.52, 8);
        b.box({-0.03, 0.505, 0.19}, {0.03, 0.52, 0.21});
    });
    // 15, 16: harness straps over the shoulders.
    for (int s = 0; s < 2; ++s) {
        b.beginRun("RUBBER.BMP");
        withPose(p.chest, [&] {
            const double x = sideX(s) * 0.1;
            const Vec3 pts[] = {{x, 0.04, -0.108}, {x, 0.3, -0.126}, {x, 0.47, -0.1}, {x, 0.55, -0.02},
                                {x, 0.55, 0.05},   {x, 0.47, 0.115}, {x, 0.25, 0.126}};
            for (size_t i = 0; i + 1 < std::size(pts); ++i) b.rod(pts[i], pts[i + 1], 0.01, 4, UvRect::whole());
        });
    }
    // 17: hose from the tank over the right shoulder to the chest panel.
    b.beginRun("RUBBER.BMP");
    withPose(p.chest, [&] {
        const Vec3 pts[] = {{0.03, 0.52, 0.2}, {0.12, 0.6, 0.08}, {0.15, 0.58, -0.06}, {0.1, 0.42, -0.14}, {-0.02, 0.33, -0.14}};
        for (size_t i = 0; i + 1 < std::size(pts); ++i) b.rod(pts[i], pts[i + 1], 0.012, 6, UvRect::whole());
    });
    // 18..29 left arm, 30..41 right arm.
    for (int s = 0; s < 2; ++s) {
        const double sx = sideX(s);
        const Vec3 sh = shoulderJoint(s), el = elbowJoint(s), wr = wristJoint(s);
        b.beginRun("KOMBIN~1.BMP");  // shoulder
        withPose(p.upperArm[s], [&] { ball(b, sh, 0.068, 10); });
        b.beginRun("KOMBIN~1.BMP");  // upper arm
        withPose(p.upperArm[s], [&] { limb(b, sh, sh.y - el.y + 0.02, 0.056, 0.058, 0.62, 0.046); });
        b.beginRun("KOMBIN~1.BMP");  // forearm with the rounded elbow
        withPose(p.forearm[s], [&] {
            ball(b, el, 0.049, 6);
            limb(b, el + Vec3{0, 0.02, 0}, el.y - wr.y - 0.01, 0.047, 0.05, 0.72, 0.037);
        });
        b.beginRun("GREY_R~3.BMP");  // elbow pad
        withPose(p.forearm[s], [&] { b.box({el.x - 0.032, el.y - 0.035, 0.03}, {el.x + 0.032, el.y + 0.04, 0.058}); });
        b.beginRun("GREY_R~2.BMP");  // cuff
        withPose(p.forearm[s], [&] { ring(b, wr, 0.046, 0.046, 0.005, 0.045); });
        b.beginRun("SKIN.BMP");  // wrist
        withPose(p.hand[s], [&] { ring(b, wr, 0.03, 0.032, -0.03, 0.01, 8); });
        b.beginRun("RUBBER.BMP");  // palm, the flat of the hand facing the body in the rest pose
        withPose(p.hand[s], [&] { b.box({wr.x - 0.014, wr.y - 0.115, -0.042}, {wr.x + 0.014, wr.y - 0.025, 0.036}); });
        b.beginRun("RUBBER.BMP");  // thumb, in front
        withPose(p.hand[s], [&] {
            b.rod({wr.x - sx * 0.006, wr.y - 0.045, -0.04}, {wr.x - sx * 0.02, wr.y - 0.1, -0.06}, 0.011, 6, UvRect::whole());
        });
        for (int f = 0; f < 4; ++f) {
            b.beginRun("RUBBER.BMP");  // fingers
            withPose(p.hand[s], [&] {
                const double z = -0.03 + 0.02 * f;
                b.rod({wr.x, wr.y - 0.11, z}, {wr.x - sx * 0.006, wr.y - 0.175 + 0.008 * std::abs(f - 1.5), z}, 0.0095, 6,
                      UvRect::whole());
            });
        }
    }
    // 42..49 left leg, 50..57 right leg.
    for (int s = 0; s < 2; ++s) {
        const Vec3 hp = hipJoint(s), kn = kneeJoint(s), an = ankleJoint(s);
        b.beginRun("KOMBIN~1.BMP");  // hip
        withPose(p.thigh[s], [&] { ball(b, hp, 0.085, 10); });
        b.beginRun("KOMBIN~1.BMP");  // thigh
        withPose(p.thigh[s], [&] { limb(b, hp, hp.y - kn.y + 0.02, 0.08, 0.078, 0.7, 0.058); });
        b.beginRun("KOMBIN~1.BMP");  // shin with the rounded knee
        withPose(p.shin[s], [&] {
            ball(b, kn, 0.061, 6);
            limb(b, kn + Vec3{0, 0.02, 0}, kn.y + 0.62 + 0.02, 0.058, 0.063, 0.7, 0.046);
        });
        b.beginRun("GREY_R~3.BMP");  // knee pad
        withPose(p.shin[s], [&] { b.box({kn.x - 0.045, kn.y - 0.05, -0.072}, {kn.x + 0.045, kn.y + 0.04, -0.05}); });
        b.beginRun("SAPOG.BMP");  // boot upper
        withPose(p.foot[s], [&] { ring(b, {an.x, 0, 0}, 0.062, 0.058, -0.795, -0.61); });
        b.beginRun("SAPOG.BMP");  // toe
        withPose(p.foot[s], [&] { b.box({an.x - 0.052, -0.8, -0.175}, {an.x + 0.052, -0.72, -0.04}); });
        b.beginRun("RUBBER.BMP");  // sole
        withPose(p.foot[s], [&] { b.box({an.x - 0.06, -0.82, -0.185}, {an.x + 0.06, -0.795, 0.07}); });
        b.beginRun("GREY_R~2.BMP");  // boot cuff
        withPose(p.foot[s], [&] { ring(b, {an.x, 0, 0}, 0.066, 0.066, -0.64, -0.6); });
    }
    // 58: nose; 59: eyebrows.
    b.beginRun("SKIN.BMP");
    withPose(p.head, [&] {
        b.lathe({{0.0, 0.655}, {0.018, 0.665}, {0.0, 0.715}}, 4, UvRect::whole(), 0, false);
    });
    b.beginRun("HAIR.BMP");
    withPose(p.head, [&] {
        for (double x : {-0.035, 0.035}) b.box({x - 0.022, 0.728, -0.104}, {x + 0.022, 0.738, -0.094});
    });
    // 60: sleeve badge on the left upper arm.
    b.beginRun("UKAZATEL.BMP");
    withPose(p.upperArm[0], [&] {
        const Vec3 sh = shoulderJoint(0);
        b.box({sh.x - 0.062, sh.y - 0.12, -0.025}, {sh.x - 0.048, sh.y - 0.07, 0.025});
    });
    // 61: suit collar flaps.
    b.beginRun("KOMBIN~1.BMP");
    withPose(p.chest, [&] {
        // Outlines counter-clockwise seen from +z, so the left flap lists its corners the other way.
        b.extrude({{0.0, 0.0}, {0.06, 0.0}, {0.035, 0.05}}, -0.085, -0.075, UvRect::whole(), UvRect::whole());
        b.extrude({{0.0, 0.0}, {-0.035, 0.05}, {-0.06, 0.0}}, -0.085, -0.075, UvRect::whole(), UvRect::whole());
    });

    if (helmet) {
        // 62: helmet shell; 63: visor; 64: neck ring; 65: helmet lamp.
        const Vec3 hc{0, 0.7, 0};
        b.beginRun("GREY_R~2.BMP");
        withPose(p.head, [&] {
            b.push(translate(hc));
            std::vector<ProfilePoint> shell;
            for (int i = 0; i <= 8; ++i) {
                const double a = -kPi / 2 + kPi * i / 8;
                shell.push_back({0.16 * std::cos(a), 0.16 * std::sin(a)});
            }
            shell.front().r = 0;
            shell.back().r = 0;
            b.lathe(shell, 12, UvRect::whole(), 0, false);
            b.pop();
        });
        b.beginRun("c7.BMP");
        withPose(p.head, [&] {
            b.beginPart(false);
            const int nx = 6, ny = 4;
            // Just outside the shell, the rim tucked under it (its facets
            // come in to 0.947 of 0.16), so the visor shows no free edge.
            auto at = [&](double s, double t) {
                const double a = radians(-62 + 124 * s), e = radians(-38 + 70 * t);
                const double edge = std::pow(std::max(std::fabs(2 * s - 1), std::fabs(2 * t - 1)), 4.0);
                const double r = 0.1635 - 0.0145 * edge;
                return hc + Vec3{-r * std::cos(e) * std::sin(a), r * std::sin(e), -r * std::cos(e) * std::cos(a)};
            };
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < ny; ++j) {
                    const double s0 = double(i) / nx, s1 = double(i + 1) / nx, t0 = double(j) / ny, t1 = double(j + 1) / ny;
                    panel(b, {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)},
                          {{{s0, t0}}, {{s1, t0}}, {{s1, t1}}, {{s0, t1}}}, UvRect::whole(), at((s0 + s1) / 2, (t0 + t1) / 2) - hc);
                }
            b.endPart();
        });
        b.beginRun("GREY_R~3.BMP");
        withPose(p.chest, [&] { ring(b, {0, 0, 0}, 0.13, 0.12, 0.53, 0.575, 12); });
        b.beginRun("UKAZATEL.BMP");
        withPose(p.head, [&] { b.box({0.128, 0.755, -0.06}, {0.158, 0.785, -0.025}); });  // on the right side
    } else {
        for (double x : {-0.40, 0.40})
            for (double y : {-0.84, 0.84})
                for (double z : {-0.55, 0.55}) b.anchor(Vec3{x, y, z} * kToModel);
        b.expectBox(Vec3{-0.4, -0.84, -0.55} * kToModel, Vec3{0.4, 0.84, 0.55} * kToModel);
    }
    b.setHiddenPoint({0, 0, 0});
    b.pop();
    return b.finish();
}

std::vector<Mesh> buildSpaceFigure() { return {buildFigure(69, floatingPose(), true)}; }

std::vector<Mesh> buildOfferingFigure() {
    std::vector<Mesh> frames;
    frames.push_back(buildFigure(70, offeringPose(0), false));
    for (int k = 0; k < 8; ++k) frames.push_back(buildFigure(71 + k, offeringPose(k / 7.0), false));
    return frames;
}

const Registration spaceFigure({69}, buildSpaceFigure, "figure in space");
const Registration figure({70, 71, 72, 73, 74, 75, 76, 77, 78}, buildOfferingFigure, "figure with the flower");

}  // namespace
}  // namespace art::mesh
