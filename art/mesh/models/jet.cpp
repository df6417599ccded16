// Jet fighter, model 22 (display list 310): twin engines, twin canted fins,
// nose toward -x, wings along z, fuselage axis at y -0.03.
//
// The scenes start the exhaust trails at the nozzle exits (+0.22, -0.03,
// +-0.015) and put the belly at y -0.07 (the carrier take-off). The atlas
// loader transposes texture coordinates; the writer handles that, so parts
// here map each image the natural way.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kAxisY = -0.03;

struct Section {
    double x, w, top, bottom;  // half width, height above / depth below the axis
};

// Fuselage sections from the nose point to the tail.
const Section kBody[] = {
    {-0.25, 0.0, 0.0, 0.0},      {-0.238, 0.007, 0.007, 0.0065}, {-0.22, 0.0115, 0.0115, 0.011},
    {-0.195, 0.0155, 0.0155, 0.0145}, {-0.165, 0.019, 0.0185, 0.018}, {-0.13, 0.021, 0.0205, 0.021},
    {-0.095, 0.024, 0.021, 0.023}, {-0.06, 0.028, 0.02, 0.024},  {-0.02, 0.032, 0.018, 0.024},
    {0.03, 0.034, 0.017, 0.024},   {0.08, 0.033, 0.016, 0.023},  {0.12, 0.031, 0.015, 0.021},
    {0.155, 0.03, 0.0145, 0.019},  {0.178, 0.029, 0.014, 0.017},
};

// Point of a section at angle a (0 = +z side, 90 = top), superelliptic.
Vec3 bodyPoint(const Section& s, double deg) {
    const double a = radians(deg), c = std::cos(a), sn = std::sin(a);
    const double e = 2.0 / 2.6;
    const double z = s.w * (c < 0 ? -1 : 1) * std::pow(std::abs(c), e);
    const double y = (sn >= 0 ? s.top : s.bottom) * (sn < 0 ? -1 : 1) * std::pow(std::abs(sn), e);
    return {s.x, kAxisY + y, z};
}

// Fuselage rows between two angles (inclusive), one row per section.
std::vector<std::vector<Vec3>> bodyArc(double a0, double a1, int steps) {
    std::vector<std::vector<Vec3>> rows;
    for (const Section& s : kBody) {
        rows.emplace_back();
        for (int i = 0; i <= steps; ++i) rows.back().push_back(bodyPoint(s, a0 + (a1 - a0) * i / steps));
    }
    return rows;
}

// Wing planform: leading and trailing edge x at span z (z >= root).
double wingLE(double z) { return z < 0.06 ? -0.125 + (z - 0.029) / 0.031 * 0.09 : -0.035 + (z - 0.06) / 0.12 * 0.12; }
double wingTE(double z) { return 0.165 - (z - 0.029) / 0.151 * 0.035; }
double wingY(double z) { return kAxisY + 0.002 - (z - 0.029) * 0.03; }
double wingThick(double z) { return 0.0065 * (1 - (z - 0.029) / 0.151); }

// Upper (sign +1) or lower (-1) surface of the wing on side `side`.
std::vector<std::vector<Vec3>> wingSurface(double side, double sign) {
    std::vector<std::vector<Vec3>> rows;
    const int spans = 7, chords = 7;
    for (int k = 0; k <= spans; ++k) {
        const double z = 0.029 + (0.18 - 0.029) * k / spans;
        rows.emplace_back();
        for (int i = 0; i <= chords; ++i) {
            const double f = double(i) / chords;
            const double x = wingLE(z) + (wingTE(z) - wingLE(z)) * f;
            const double th = wingThick(z) * std::pow(std::sin(kPi * std::pow(f, 0.7)), 0.8) * (sign > 0 ? 0.6 : 0.4);
            rows.back().push_back({x, wingY(z) + sign * th, side * z});
        }
    }
    return rows;
}

// A thin tapered plate (fin or tailplane) from a root line to a tip line;
// `side` surfaces: +1 the face toward `normal`, -1 the opposite face.
std::vector<std::vector<Vec3>> plate(Vec3 rootLE, Vec3 rootTE, Vec3 tipLE, Vec3 tipTE, Vec3 normal, double thick,
                                     double sign) {
    std::vector<std::vector<Vec3>> rows;
    const int spans = 4, chords = 4;
    for (int k = 0; k <= spans; ++k) {
        const double g = double(k) / spans;
        const Vec3 le = lerp(rootLE, tipLE, g), te = lerp(rootTE, tipTE, g);
        rows.emplace_back();
        for (int i = 0; i <= chords; ++i) {
            const double f = double(i) / chords;
            const double th = thick * (1 - g) * std::sin(kPi * std::pow(f, 0.7)) * 0.5;
            rows.back().push_back(lerp(le, te, f) + normal * (sign * th));
        }
    }
    return rows;
}

// The root face closing a thin surface whose two skins meet at the leading
// and trailing edges: the root rows of both skins, facing `outward`.
void rootCap(MeshBuilder& b, const std::vector<Vec3>& upper, const std::vector<Vec3>& lower, Vec3 outward,
             const UvRect& rect) {
    std::vector<Vec3> pts(upper.begin(), upper.end());
    for (size_t i = lower.size() - 2; i >= 1; --i) pts.push_back(lower[i]);
    std::vector<std::array<double, 2>> st;
    const double x0 = upper.front().x, x1 = upper.back().x;
    for (size_t i = 0; i < pts.size(); ++i) st.push_back({(pts[i].x - x0) / (x1 - x0), i < upper.size() ? 1.0 : 0.0});
    b.faceFacing(pts, st, outward, rect);
}

// Angles of the fuselage rim, in the order the body arcs use them, so the
// tail plate meets every arc vertex.
std::vector<double> rimAngles() {
    std::vector<double> a;
    for (int i = 0; i < 4; ++i) a.push_back(-38 + 76.0 * i / 4);
    for (int i = 0; i < 6; ++i) a.push_back(38 + 104.0 * i / 6);
    for (int i = 0; i < 4; ++i) a.push_back(142 + 76.0 * i / 4);
    for (int i = 0; i < 6; ++i) a.push_back(218 + 104.0 * i / 6);
    return a;
}

Mesh buildJet() {
    MeshBuilder b(22);
    b.setKeyLight({-0.3, 0.9, 0.3});
    const int body = b.newPart(true);
    // Wings, tailplanes and fins are closed shells whose faces come in two runs.
    int wing[2], tail[2], finPart[2];
    for (int i = 0; i < 2; ++i) {
        wing[i] = b.newPart(true);
        tail[i] = b.newPart(true);
        finPart[i] = b.newPart(true);
    }
    auto sideIndex = [](double side) { return side < 0 ? 0 : 1; };

    // Run 0: upper surfaces - fuselage top, wing and tailplane tops, inner fin sides.
    b.beginRun("PLANE.BMP");
    b.usePart(body);
    b.gridFacing(bodyArc(38, 142, 6), UvRect::whole(), {0, 1, 0});
    b.endPart();
    for (double side : {-1.0, 1.0}) {
        b.usePart(wing[sideIndex(side)]);
        b.gridFacing(wingSurface(side, 1), UvRect::whole(), {0, 1, 0});
        b.usePart(tail[sideIndex(side)]);
        b.gridFacing(plate({0.128, kAxisY - 0.002, side * 0.03}, {0.2, kAxisY - 0.002, side * 0.03},
                           {0.17, kAxisY - 0.005, side * 0.105}, {0.198, kAxisY - 0.005, side * 0.105}, {0, 1, 0}, 0.004, 1),
                     UvRect::whole().sub(0, 0, 0.5, 0.5), {0, 1, 0});
        b.endPart();
    }
    // Fins: canted 18 degrees outward; the inner faces here, the outer faces
    // carry the emblem (run 4).
    // The fin root sits a little inside the fuselage skin so no gap shows.
    auto finRoot = [](double side) { return Vec3{0.085, kAxisY + 0.010, side * 0.024}; };
    auto finDir = [](double side) { return normalized(Vec3{0, std::cos(radians(18)), side * std::sin(radians(18))}); };
    auto finNormal = [&](double side) { return normalized(cross(Vec3{1, 0, 0}, finDir(side))) * -side; };
    auto fin = [&](double side, double sign) {
        const Vec3 r = finRoot(side), d = finDir(side);
        return plate(r, r + Vec3{0.1, 0, 0}, r + d * 0.085 + Vec3{0.065, 0, 0}, r + d * 0.085 + Vec3{0.1, 0, 0},
                     finNormal(side), 0.004, sign);
    };
    for (double side : {-1.0, 1.0}) {
        b.usePart(finPart[sideIndex(side)]);
        b.gridFacing(fin(side, -1), UvRect::whole().sub(0.5, 0, 1, 1), finNormal(side) * -1);
        b.endPart();
    }

    // Run 1: undersides - fuselage belly, wing and tailplane bottoms, pylons.
    b.beginRun("PLANE_2.BMP");
    b.usePart(body);
    b.gridFacing(bodyArc(218, 322, 6), UvRect::whole(), {0, -1, 0});
    b.endPart();
    for (double side : {-1.0, 1.0}) {
        b.usePart(wing[sideIndex(side)]);
        b.gridFacing(wingSurface(side, -1), UvRect::whole(), {0, -1, 0});
        b.usePart(tail[sideIndex(side)]);
        b.gridFacing(plate({0.128, kAxisY - 0.002, side * 0.03}, {0.2, kAxisY - 0.002, side * 0.03},
                           {0.17, kAxisY - 0.005, side * 0.105}, {0.198, kAxisY - 0.005, side * 0.105}, {0, 1, 0}, 0.004, -1),
                     UvRect::whole().sub(0, 0, 0.5, 0.5), {0, -1, 0});
        b.endPart();
        b.box({0.02, wingY(0.11) - 0.012, side * 0.11 - 0.0015}, {0.06, wingY(0.11) - 0.001, side * 0.11 + 0.0015},
              UvRect::whole().sub(0.3, 0.3, 0.5, 0.7));
    }
    // Root faces of wings, tailplanes and fins: where a root runs out of the
    // fuselage (wing fronts, tail ends) it would otherwise be open.
    for (double side : {-1.0, 1.0}) {
        const UvRect capRect = UvRect::whole().sub(0.3, 0.3, 0.5, 0.7);
        b.usePart(wing[sideIndex(side)]);
        rootCap(b, wingSurface(side, 1)[0], wingSurface(side, -1)[0], {0, 0, -side}, capRect);
        b.usePart(tail[sideIndex(side)]);
        const Vec3 tr0{0.128, kAxisY - 0.002, side * 0.03}, tr1{0.2, kAxisY - 0.002, side * 0.03};
        const Vec3 tt0{0.17, kAxisY - 0.005, side * 0.105}, tt1{0.198, kAxisY - 0.005, side * 0.105};
        rootCap(b, plate(tr0, tr1, tt0, tt1, {0, 1, 0}, 0.004, 1)[0], plate(tr0, tr1, tt0, tt1, {0, 1, 0}, 0.004, -1)[0],
                {0, 0, -side}, capRect);
        b.usePart(finPart[sideIndex(side)]);
        rootCap(b, fin(side, 1)[0], fin(side, -1)[0], finDir(side) * -1, capRect);
        b.endPart();
    }

    // Run 2: fuselage sides and the intakes under the wing roots.
    b.beginRun("PLANE_3.BMP");
    const UvRect camo = UvRect::whole().sub(0, 0.45, 1, 1);
    b.usePart(body);
    b.gridFacing(bodyArc(-38, 38, 4), camo, {0, 0, 1});
    b.gridFacing(bodyArc(142, 218, 4), camo, {0, 0, -1});
    // Tail plate between the nacelles.
    {
        const Section& s = kBody[std::size(kBody) - 1];
        std::vector<Vec3> ring;
        std::vector<std::array<double, 2>> st;
        for (double a : rimAngles()) {
            const Vec3 p = bodyPoint(s, a);
            ring.push_back(p);
            st.push_back({0.5 + 0.5 * (p.z / s.w), 0.5 + 0.5 * (p.y - kAxisY) / s.top});
        }
        b.faceFacing(ring, st, {1, 0, 0}, camo);
    }
    b.endPart();
    for (double side : {-1.0, 1.0}) {
        // Intake trunk: raked mouth at the front, fairing into the wing root.
        auto section = [&](double x, double rake) {
            const double zi = side * 0.021, zo = side * 0.047, yb = -0.07, yt = -0.046;
            std::vector<Vec3> r{{x + rake, yb, zi}, {x + rake, yb, zo}, {x, yt, zo}, {x, yt, zi}};
            if (side > 0) std::reverse(r.begin(), r.end());
            return r;
        };
        // The mouth shows the dark duct; the rear end, seen from behind in
        // the chases, is closed with camouflaged skin.
        b.beginPart(true);
        b.loft({section(-0.08, 0.012), section(0.0, 0.0), section(0.07, 0.0)}, camo, true, false,
               UvRect::whole().sub(0.03, 0.05, 0.42, 0.4));
        const std::vector<Vec3> rear = section(0.07, 0.0);
        std::vector<std::array<double, 2>> st;
        for (const Vec3& p : rear) st.push_back({(std::fabs(p.z) - 0.021) / 0.026, (p.y + 0.07) / 0.024});
        b.faceFacing(rear, st, {1, 0, 0}, camo);
        b.endPart();
    }

    // Run 3: nozzles, exits exactly on the trail origins.
    b.beginRun("PLANE_TU.BMP");
    for (double z : {-0.015, 0.015}) {
        b.push(translate({0.172, kAxisY, z}) * rotateZ(-90));
        b.lathe({{0.0135, 0.0}, {0.0128, 0.03}, {0.012, 0.048}}, 12, UvRect::whole().sub(0, 0.9, 1, 1));
        b.pop();
        b.expectPoint(z < 0 ? "left nozzle exit" : "right nozzle exit", {0.22, kAxisY, z});
    }

    // Run 4: emblem panels on the outer fin faces.
    b.beginRun("PLANE_ZV.BMP");
    for (double side : {-1.0, 1.0}) {
        b.usePart(finPart[sideIndex(side)]);
        b.gridFacing(fin(side, 1), UvRect::whole().sub(0, 0.25, 1, 1), finNormal(side));
        b.endPart();
    }

    // Run 5: missile bodies under the wings.
    b.beginRun("MISSILE1.BMP");
    for (double side : {-1.0, 1.0}) {
        b.push(translate({-0.02, wingY(0.11) - 0.018, side * 0.11}) * rotateZ(-90));
        b.cylinder(0.005, 0.005, 0.012, 0.11, 8, UvRect::whole(), UvRect::whole(), false, false);
        b.pop();
    }

    // Run 6: missile noses, fins and motor ends.
    b.beginRun("MISSILE2.BMP");
    for (double side : {-1.0, 1.0}) {
        b.push(translate({-0.02, wingY(0.11) - 0.018, side * 0.11}) * rotateZ(-90));
        b.lathe({{0.0, 0.0}, {0.0035, 0.004}, {0.005, 0.012}}, 8, UvRect::whole().sub(0, 0.7, 1, 1), 0, false);
        b.lathe({{0.005, 0.11}, {0.0, 0.11}}, 8, UvRect::whole().sub(0, 0, 0.5, 0.3), 0, false);
        for (int f = 0; f < 4; ++f) {
            b.push(rotateY(45 + 90 * f));
            b.sheet({0.005, 0.09, 0}, {0.005, 0.108, 0}, {0.013, 0.106, 0}, {0.013, 0.097, 0},
                    UvRect::whole().sub(0, 0.55, 1, 0.75), UvRect::whole().sub(0, 0.55, 1, 0.75), 0.0008);
            b.pop();
        }
        b.pop();
    }

    // Run 7: canopy glass.
    b.beginRun("c7.BMP");
    {
        std::vector<ProfilePoint> dome;
        for (int i = 0; i <= 6; ++i) {
            const double a = -kPi / 2 + kPi * i / 6;
            dome.push_back({std::cos(a), std::sin(a)});
        }
        b.push(translate({-0.138, kAxisY + 0.015, 0}) * scale(Vec3{0.055, 0.019, 0.0125}));
        b.lathe(dome, 12, UvRect::whole());
        b.pop();
    }

    // Anchors centre the box on the design: nose -0.25, tail +0.25, belly -0.07.
    b.anchorBox({-0.25, -0.07, -0.18}, {0.25, 0.07, 0.18});
    return b.finish();
}

std::vector<Mesh> buildJetFamily() { return {buildJet()}; }

const Registration jet({22}, buildJetFamily, "jet fighter");

}  // namespace
}  // namespace art::mesh
