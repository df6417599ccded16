// panels: modelling helpers for flat faces and boxes shared by the model families.
//
//   panel4(b, a, c, d, e, rect, {0, 0, -1});   // a quad facing -z, whatever the corner order
//   b.box(lo, hi, rectOf(tex::layouts::kManBoots));
#pragma once

#include <array>
#include <vector>

#include "mesh/kit.h"
#include "tex/layouts.h"

namespace art::mesh {

// A texture layout rectangle (tex layouts) as a kit UvRect.
inline UvRect rectOf(const tex::layouts::Rect& r) { return {r.s0, r.t0, r.s1, r.t1}; }

// A flat convex polygon wound to face `outward`; each corner keeps its
// (s, t) when the order is flipped, so the texture is never mirrored by the
// fix-up.
void panel(MeshBuilder& b, std::vector<Vec3> pts, std::vector<std::array<double, 2>> st, const UvRect& rect,
           Vec3 outward);
// A quad a, c, d, e (in order around its edge) facing `outward`, with
// (s, t) = (0,0), (1,0), (1,1), (0,1) at its corners.
void panel4(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 e, const UvRect& rect, Vec3 outward);

// A flat convex polygon facing `outward` whose texture is projected along
// its dominant axis: (s, t) = (p - origin) / unit on the two other axes, so
// neighbouring faces share a texel scale instead of each stretching the
// whole picture.
void planarFace(MeshBuilder& b, const std::vector<Vec3>& pts, const UvRect& rect, Vec3 origin, double unit, Vec3 outward);
// A closed box whose faces are projected like planarFace (origin at lo).
void planarBox(MeshBuilder& b, Vec3 lo, Vec3 hi, const UvRect& rect, double unit);

// One piece of a wall mapped as a slice of a strip image: positions a..b
// along the wall map s sa..sb, with 0 <= sa < sb <= 1.
struct StripPiece {
    double a, b, sa, sb;
};
// Cuts the wall span [from, to] into pieces at most `maxPiece` long that map
// the strip continuously, s = (x - origin) / period, breaking at every whole
// period so no piece wraps. A strip image that tiles in s (and the lightmap,
// which shares the coordinates and always tiles) then runs on along the whole
// wall instead of restarting at every panel.
//   stripPieces(0, 0.5, 0, 0.2, 0.1) -> 0..0.1 (s 0..0.5), 0.1..0.2 (0.5..1), 0.2..0.3 (0..0.5), ...
std::vector<StripPiece> stripPieces(double from, double to, double origin, double period, double maxPiece);

}  // namespace art::mesh
