// Main battle tank, models 21, 48, 49: three key frames that traverse the
// turret 0, 45 and 90 degrees toward -x (front = +z).
//
// x and z are not centred by the loader, so the raw coordinates are the
// placement: everything stays at x >= 0.01 and z >= 0 in every frame. y is
// centred: anchors at y -0.05 and +0.05 pin the track bottoms to -0.05. The
// muzzle sits 0.20 from the turret centre (0.215, 0.017, 0.11) on the gun
// axis: (0.215, 0.017, 0.31), (0.074, 0.017, 0.251), (0.015, 0.017, 0.11).
#include <algorithm>
#include <cmath>

#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kHullX0 = 0.152, kHullX1 = 0.278;
constexpr double kTrackW = 0.032;
const Vec3 kTurret{0.215, 0.0, 0.11};
constexpr double kGunY = 0.017, kGunLength = 0.2;

// Side silhouette of the upper hull, (z, y), counter-clockwise seen from +x.
const std::vector<std::array<double, 2>> kHullOutline = {
    {0.004, -0.036}, {0.206, -0.036}, {0.222, -0.021}, {0.186, -0.005}, {0.012, -0.005}, {0.0, -0.013},
};

// Track loop (z, y), counter-clockwise seen from +x.
const std::vector<std::array<double, 2>> kTrackLoop = {
    {0.03, -0.05},  {0.19, -0.05},  {0.207, -0.044}, {0.217, -0.031}, {0.214, -0.02}, {0.203, -0.013},
    {0.12, -0.011}, {0.02, -0.013}, {0.007, -0.019}, {0.003, -0.03},  {0.012, -0.043},
};

// Faces of a prism along x from x0 to x1 over a (z, y) outline: the band of
// side faces goes to `bandRect` (each face maps s along its edge), the two
// end caps are left to the caller.
void outlineBand(MeshBuilder& b, const std::vector<std::array<double, 2>>& outline, double x0, double x1,
                 const UvRect& rect, int firstFace, int lastFace) {
    const size_t n = outline.size();
    for (int i = firstFace; i <= lastFace; ++i) {
        const auto& p = outline[size_t(i) % n];
        const auto& q = outline[size_t(i + 1) % n];
        const Vec3 a{x0, p[1], p[0]}, bb{x0, q[1], q[0]}, c{x1, q[1], q[0]}, d{x1, p[1], p[0]};
        const Vec3 mid = (a + c) * 0.5;
        // Outward: away from the outline's centre in the (z, y) plane.
        double cz = 0, cy = 0;
        for (const auto& o : outline) cz += o[0] / double(n), cy += o[1] / double(n);
        b.faceFacing({a, bb, c, d}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, mid.y - cy, mid.z - cz}, rect);
    }
}

// An end cap of such a prism at x, facing `sign` along x.
void outlineCap(MeshBuilder& b, const std::vector<std::array<double, 2>>& outline, double x, double sign,
                const UvRect& rect) {
    double z0 = 1e9, z1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& o : outline) z0 = std::min(z0, o[0]), z1 = std::max(z1, o[0]), y0 = std::min(y0, o[1]), y1 = std::max(y1, o[1]);
    std::vector<Vec3> pts;
    std::vector<std::array<double, 2>> st;
    for (const auto& o : outline) {
        pts.push_back({x, o[1], o[0]});
        const double s = (o[0] - z0) / (z1 - z0);
        st.push_back({sign > 0 ? 1 - s : s, (o[1] - y0) / (y1 - y0)});
    }
    b.faceFacing(pts, st, {sign, 0, 0}, rect);
}

// Turret plan ring at height y: a broad, wedge-nosed plan, counter-clockwise
// seen from above, scaled by k about the turret centre.
std::vector<Vec3> turretRing(double y, double k) {
    const double c = kTurret.x, z = kTurret.z;
    const std::vector<std::array<double, 2>> plan = {
        {0.0, 0.06},   {0.034, 0.05},  {0.053, 0.024},  {0.057, -0.008}, {0.048, -0.038},
        {0.0, -0.048}, {-0.048, -0.038}, {-0.057, -0.008}, {-0.053, 0.024}, {-0.034, 0.05},
    };
    std::vector<Vec3> r;
    for (const auto& p : plan) r.push_back({c + p[0] * k, y, z + p[1] * k});
    return r;
}

// The turret is low and flat: it flares out from the hull roof to its
// widest edge just below the gun axis, then slopes in to a flat roof.
constexpr double kTurretBaseY = -0.005, kTurretEdgeY = 0.009, kTurretRoofY = 0.025;
constexpr double kTurretBaseK = 0.86, kTurretEdgeK = 0.97, kTurretRoofK = 0.78;

// The loop inset by d toward its inside (a convex (z, y) loop).
std::vector<std::array<double, 2>> insetLoop(const std::vector<std::array<double, 2>>& loop, double d) {
    const size_t n = loop.size();
    double cz = 0, cy = 0;
    for (const auto& o : loop) cz += o[0] / double(n), cy += o[1] / double(n);
    // Unit inward normal of edge i (from point i to i + 1).
    auto inward = [&](size_t i) {
        const auto& p = loop[i % n];
        const auto& q = loop[(i + 1) % n];
        double nz = -(q[1] - p[1]), ny = q[0] - p[0];
        const double len = std::sqrt(nz * nz + ny * ny);
        nz /= len, ny /= len;
        if (nz * (cz - (p[0] + q[0]) / 2) + ny * (cy - (p[1] + q[1]) / 2) < 0) nz = -nz, ny = -ny;
        return std::array<double, 2>{nz, ny};
    };
    std::vector<std::array<double, 2>> out;
    for (size_t i = 0; i < n; ++i) {
        const auto a = inward(i + n - 1), b = inward(i);
        const double k = d / (1 + a[0] * b[0] + a[1] * b[1]);
        out.push_back({loop[i][0] + k * (a[0] + b[0]), loop[i][1] + k * (a[1] + b[1])});
    }
    return out;
}

// The link ends along the outer face of a track at x, facing `sign`: a band
// between the loop and its inset, cut into pieces at most kLinkSpan long so
// the tread's links (eight to the image) keep one pitch all round.
constexpr double kLinkBand = 0.0055, kLinkSpan = 0.036;
void trackLinkBand(MeshBuilder& b, const std::vector<std::array<double, 2>>& loop,
                   const std::vector<std::array<double, 2>>& inner, double x, double sign) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p0 = loop[i];
        const auto& p1 = loop[(i + 1) % n];
        const auto& q0 = inner[i];
        const auto& q1 = inner[(i + 1) % n];
        const double len = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
        const int pieces = std::max(1, int(std::ceil(len / kLinkSpan)));
        const double span = len / pieces / kLinkSpan;
        for (int j = 0; j < pieces; ++j) {
            const double f0 = double(j) / pieces, f1 = double(j + 1) / pieces;
            auto at = [&](const std::array<double, 2>& a, const std::array<double, 2>& c, double f) {
                return Vec3{x, a[1] + (c[1] - a[1]) * f, a[0] + (c[0] - a[0]) * f};
            };
            b.faceFacing({at(p0, p1, f0), at(p0, p1, f1), at(q0, q1, f1), at(q0, q1, f0)},
                         {{{0, 0.04}}, {{span, 0.04}}, {{span, 0.3}}, {{0, 0.3}}}, {sign, 0, 0});
        }
    }
}

Mesh buildFrame(int model, double traverse) {
    MeshBuilder b(model);
    b.setKeyLight({-0.4, 0.85, 0.35});
    const Affine turretPose = rotateAbout(kTurret, {0, 1, 0}, -traverse);
    const int hull = b.newPart(true), turret = b.newPart(true);
    int track[2] = {b.newPart(true), b.newPart(true)};
    const double trackX[2] = {kHullX0, kHullX1 - kTrackW};
    const double lowerX0 = kHullX0 + kTrackW, lowerX1 = kHullX1 - kTrackW;

    // Run 0: hull deck and turret roof (banded camouflage).
    b.beginRun("T90_1.BMP");
    b.usePart(hull);
    outlineBand(b, kHullOutline, kHullX0, kHullX1, UvRect::whole(), 3, 3);
    b.pushPose(turretPose);
    b.usePart(turret);
    {
        std::vector<Vec3> roof = turretRing(kTurretRoofY, kTurretRoofK);
        std::vector<std::array<double, 2>> st;
        for (const Vec3& p : roof) st.push_back({0.5 + (p.x - kTurret.x) / 0.1, 0.5 + (p.z - kTurret.z) / 0.12});
        b.faceFacing(roof, st, {0, 1, 0});
    }
    b.endPart();
    b.popPose();

    // Run 1: hull and turret sides, side skirts, lower hull, rear stowage.
    b.beginRun("T90_2.BMP");
    b.usePart(hull);
    outlineCap(b, kHullOutline, kHullX0, -1, UvRect::whole().sub(0, 0.5, 1, 1));
    outlineCap(b, kHullOutline, kHullX1, 1, UvRect::whole().sub(0, 0.5, 1, 1));
    outlineBand(b, kHullOutline, kHullX0, kHullX1, UvRect::whole().sub(0, 0, 1, 0.4), 0, 0);
    b.endPart();
    b.box({lowerX0, -0.046, 0.02}, {lowerX1, -0.036, 0.2}, UvRect::whole().sub(0, 0, 1, 0.3));
    for (double x : {kHullX0 - 0.003, kHullX1}) {
        b.box({x, -0.03, 0.018}, {x + 0.003, -0.008, 0.205}, UvRect::whole().sub(0, 0.6, 1, 1), 1, 1, 3);
    }
    for (int i = 0; i < 2; ++i) {
        b.push(translate({0.19 + 0.05 * i, -0.002, 0.008}) * rotateZ(90));
        b.cylinder(0.008, 0.008, -0.018, 0.018, 8, UvRect::whole().sub(0, 0, 1, 0.5), UvRect::whole().sub(0.2, 0.2, 0.4, 0.4));
        b.pop();
    }
    b.pushPose(turretPose);
    b.usePart(turret);
    b.loft({turretRing(kTurretBaseY, kTurretBaseK), turretRing(kTurretEdgeY, kTurretEdgeK),
            turretRing(kTurretRoofY, kTurretRoofK)},
           UvRect::whole().sub(0, 0.3, 1, 0.8), false, false);
    b.endPart();
    // Stowage box on the turret rear.
    b.box({kTurret.x - 0.03, 0.0, kTurret.z - 0.058}, {kTurret.x + 0.03, 0.015, kTurret.z - 0.045},
          UvRect::whole().sub(0, 0, 0.5, 0.5));
    b.popPose();

    // Run 2: tracks, the tread tiled along the loop, and the link ends
    // round the rim of each track's outer face.
    b.beginRun("T90_3.BMP");
    const std::vector<std::array<double, 2>> trackInner = insetLoop(kTrackLoop, kLinkBand);
    const double outerX[2] = {trackX[0], trackX[1] + kTrackW}, outerSign[2] = {-1, 1};
    for (int t = 0; t < 2; ++t) {
        b.usePart(track[t]);
        outlineBand(b, kTrackLoop, trackX[t], trackX[t] + kTrackW, UvRect::whole(), 0, int(kTrackLoop.size()) - 1);
        trackLinkBand(b, kTrackLoop, trackInner, outerX[t], outerSign[t]);
        b.endPart();
    }

    // Run 3: road wheels on the outer faces, plus drive sprockets and idlers.
    b.beginRun("T90_5.BMP");
    for (int t = 0; t < 2; ++t) {
        const double side = t == 0 ? -1 : 1;
        const double face = t == 0 ? kHullX0 : kHullX1;
        for (int w = 0; w < 7; ++w) {
            const double z = 0.03 + 0.16 * w / 6.0;
            const double r = (w == 0 || w == 6) ? 0.0115 : 0.0135;
            const double y = (w == 0 || w == 6) ? -0.029 : -0.036;
            b.push(translate({face, y, z}) * rotateZ(side > 0 ? -90 : 90));
            b.cylinder(r, r, -0.002, 0.0025, 10, UvRect::whole().sub(0, 0, 1, 0.15), UvRect::whole());
            b.pop();
        }
        // Track caps (the loop's sides) between the wheels: dark rubber ring area.
        b.usePart(track[t]);
        // Track sides: the outer one inside its rim of link ends.
        const UvRect rubber = UvRect::whole().sub(0.02, 0.02, 0.12, 0.98);
        outlineCap(b, t == 0 ? trackInner : kTrackLoop, trackX[t], -1, rubber);
        outlineCap(b, t == 1 ? trackInner : kTrackLoop, trackX[t] + kTrackW, 1, rubber);
        b.endPart();
    }

    // Run 4: reactive armour on the turret front and the glacis.
    b.beginRun("T90_6.BMP");
    b.pushPose(turretPose);
    for (double side : {-1.0, 1.0}) {
        b.push(translate({kTurret.x + side * 0.028, 0.0, kTurret.z + 0.048}) * rotateY(side * 34));
        b.box({-0.021, -0.003, -0.006}, {0.021, 0.019, 0.006}, UvRect::whole(), 2, 1, 1);
        b.pop();
    }
    b.popPose();
    b.push(translate({(kHullX0 + kHullX1) / 2, -0.013, 0.204}) * rotateX(-24));
    // Narrower than the hull: the headlights sit on the glacis corners.
    b.box({-0.044, -0.004, -0.012}, {0.044, 0.0, 0.012}, UvRect::whole(), 3, 1, 1);
    b.pop();

    // Run 5: glacis and rear plates with lights and hooks.
    b.beginRun("T90_TEL.BMP");
    b.usePart(hull);
    outlineBand(b, kHullOutline, kHullX0, kHullX1, UvRect::whole(), 1, 2);
    outlineBand(b, kHullOutline, kHullX0, kHullX1, UvRect::whole(), 4, 5);
    b.endPart();

    // Run 6: the gun, mantlet to muzzle.
    b.beginRun("T90_STV.BMP");
    b.pushPose(turretPose);
    b.push(translate({kTurret.x, kGunY, kTurret.z + 0.04}) * rotateX(90));
    b.lathe({{0.0075, 0.0}, {0.0075, 0.012}, {0.0042, 0.016}, {0.0038, 0.08}, {0.0055, 0.085}, {0.0055, 0.1},
             {0.0036, 0.104}, {0.0034, kGunLength - 0.04}, {0.0, kGunLength - 0.04}},
            10, UvRect::whole());
    b.pop();
    b.popPose();
    const Vec3 muzzle = turretPose.apply({kTurret.x, kGunY, kTurret.z + kGunLength});
    b.expectPoint("muzzle", muzzle);

    // Run 7: commander's cupola and roof machine gun.
    b.beginRun("T90_MGUN.BMP");
    b.pushPose(turretPose);
    b.push(translate({kTurret.x + 0.022, kTurretRoofY - 0.001, kTurret.z - 0.012}));
    b.cylinder(0.011, 0.009, 0.0, 0.008, 10, UvRect::whole(), UvRect::whole());
    b.pop();
    b.rod({kTurret.x + 0.022, kTurretRoofY + 0.0095, kTurret.z - 0.004},
          {kTurret.x + 0.022, kTurretRoofY + 0.0105, kTurret.z + 0.028}, 0.0012, 4, UvRect::whole());
    b.box({kTurret.x - 0.026, kTurretRoofY - 0.001, kTurret.z + 0.008},
          {kTurret.x - 0.014, kTurretRoofY + 0.006, kTurret.z + 0.022}, UvRect::whole());  // gunner's sight
    b.popPose();

    b.anchor({0.2, -0.05, 0.1});
    b.anchor({0.2, 0.05, 0.1});
    b.setHiddenPoint({0.215, 0.0, 0.11});
    return b.finish();
}

std::vector<Mesh> buildTank() { return {buildFrame(21, 0), buildFrame(48, 45), buildFrame(49, 90)}; }

const Registration tank({21, 48, 49}, buildTank, "main battle tank");

}  // namespace
}  // namespace art::mesh
