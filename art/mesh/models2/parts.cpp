// parts: small modelling helpers shared by the models in this folder.
#include "mesh/models2/parts.h"

#include <algorithm>

namespace art::mesh {

void panel(MeshBuilder& b, std::vector<Vec3> pts, std::vector<std::array<double, 2>> st, const UvRect& rect,
           Vec3 outward) {
    Vec3 n{};
    // Sums the cross products of the fan triangles around pts[0], giving a normal whose sign
    // follows the corner order, so it points the way this winding faces.
    for (size_t i = 1; i + 1 < pts.size(); ++i) n = n + cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    // Reversing both lists together keeps each corner paired with its own (s, t) while flipping
    // the winding to agree with outward.
    if (dot(n, outward) < 0) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(st.begin(), st.end());
    }
    b.face(pts, st, rect);
}

void panel4(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 e, const UvRect& rect, Vec3 outward) {
    panel(b, {a, c, d, e}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, rect, outward);
}

}  // namespace art::mesh
