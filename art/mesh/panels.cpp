// panels: modelling helpers for flat faces and boxes shared by the model families.
#include "mesh/panels.h"

#include <algorithm>
#include <cmath>

namespace art::mesh {

void panel(MeshBuilder& b, std::vector<Vec3> pts, std::vector<std::array<double, 2>> st, const UvRect& rect,
           Vec3 outward) {
    Vec3 n{};
    // Fan of cross products from pts[0]; its direction follows the winding, and for a convex
    // polygon every term points the same way.
    for (size_t i = 1; i + 1 < pts.size(); ++i) n = n + cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    // A negative dot means the given order faces away from outward, so points and coordinates are
    // both reversed, which keeps the corner-to-(s, t) pairing.
    if (dot(n, outward) < 0) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(st.begin(), st.end());
    }
    b.face(pts, st, rect);
}

void panel4(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 e, const UvRect& rect, Vec3 outward) {
    panel(b, {a, c, d, e}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, rect, outward);
}

void planarFace(MeshBuilder& b, const std::vector<Vec3>& pts, const UvRect& rect, Vec3 origin, double unit, Vec3 outward) {
    // Absolute components pick the dominant axis. Ties go to x before y and y before z. For
    // example, outward {0, 0, -1} gives n = (0, 0, 1), so z dominates and (s, t) = (x, y).
    const Vec3 n{std::abs(outward.x), std::abs(outward.y), std::abs(outward.z)};
    std::vector<std::array<double, 2>> st;
    for (const Vec3& p : pts) {
        // Offsets are measured in units from origin, so a point at origin + (2 * unit, 0, 0) maps
        // to 2 on x; unit must not be zero.
        const Vec3 d = (p - origin) * (1.0 / unit);
        if (n.x >= n.y && n.x >= n.z)
            st.push_back({{d.z, d.y}});
        else if (n.y >= n.z)
            st.push_back({{d.x, d.z}});
        else
            st.push_back({{d.x, d.y}});
    }
    panel(b, pts, st, rect, outward);
}

// The box is one part opened with beginPart(true) and ended after all six faces.
void planarBox(MeshBuilder& b, Vec3 lo, Vec3 hi, const UvRect& rect, double unit) {
    b.beginPart(true);
    // Corners 0 to 3 are the lo-z square and 4 to 7 repeat it at hi z; a corner's x is hi for
    // index 1, 2, 5, 6 and its y is hi for index 2, 3, 6, 7.
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // The corner orders below are not all wound correctly; planarFace and panel flip each one to
    // its outward normal, and every face projects from lo so texels line up across edges.
    planarFace(b, {c[0], c[1], c[2], c[3]}, rect, lo, unit, {0, 0, -1});
    planarFace(b, {c[4], c[5], c[6], c[7]}, rect, lo, unit, {0, 0, 1});
    planarFace(b, {c[0], c[4], c[7], c[3]}, rect, lo, unit, {-1, 0, 0});
    planarFace(b, {c[1], c[5], c[6], c[2]}, rect, lo, unit, {1, 0, 0});
    planarFace(b, {c[3], c[2], c[6], c[7]}, rect, lo, unit, {0, 1, 0});
    planarFace(b, {c[0], c[1], c[5], c[4]}, rect, lo, unit, {0, -1, 0});
    b.endPart();
}

std::vector<StripPiece> stripPieces(double from, double to, double origin, double period, double maxPiece) {
    std::vector<double> cuts{from};
    // Starts at the first whole period strictly after from, with the 1e-9 tolerance keeping a
    // period boundary equal to from from becoming a cut. It stops before one within 1e-9 of to, so
    // no zero-length span is made at either end.
    for (double k = std::ceil((from - origin) / period + 1e-9); origin + k * period < to - 1e-9; k += 1)
        cuts.push_back(origin + k * period);
    cuts.push_back(to);
    std::vector<StripPiece> pieces;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double len = cuts[i + 1] - cuts[i];
        if (len < 1e-9) continue;
        // Splits a span into the fewest equal pieces no longer than maxPiece, with at least one.
        const int n = std::max(1, int(std::ceil(len / maxPiece - 1e-9)));
        // whole is the period index containing the span's start; subtracting it keeps s within
        // 0..1. For example, from 0, to 0.5, origin 0, period 0.2 and maxPiece 0.1 give a last
        // span of 0.4..0.5 with whole 2, mapping s 0..0.5.
        const double whole = std::floor((cuts[i] - origin) / period + 1e-9);
        for (int k = 0; k < n; ++k) {
            const double a = cuts[i] + len * k / n, b = cuts[i] + len * (k + 1) / n;
            pieces.push_back({a, b, (a - origin) / period - whole, (b - origin) / period - whole});
        }
    }
    return pieces;
}

}  // namespace art::mesh
