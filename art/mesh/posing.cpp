// posing: helpers for the jointed figures of the model families.
#include "mesh/posing.h"

#include <algorithm>

#include "mesh/panels.h"

namespace art::mesh {

Affine rotationBetween(Vec3 a, Vec3 b) {
    // Both directions are normalised so that the cross length and dot below are the sine and
    // cosine of the angle between them.
    a = normalized(a);
    b = normalized(b);
    const Vec3 axis = cross(a, b);
    const double s = length(axis), c = dot(a, b);
    // A near-zero sine means the directions are parallel. When they point the same way the
    // identity is returned; when they are opposite the cross product gives no axis.
    if (s < 1e-9) {
        if (c > 0) return Affine{};
        // Opposite: any perpendicular axis.
        const Vec3 p = std::abs(a.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        return rotateAbout({}, cross(a, p), 180);
    }
    // atan2 of sine and cosine gives the angle in radians, between 0 and pi, which is converted to
    // the degrees rotateAbout is given here, as the 180 above also is.
    return rotateAbout({}, axis, std::atan2(s, c) * 180 / kPi);
}

Affine boneTo(Vec3 restFrom, Vec3 restTo, Vec3 from, Vec3 to) {
    // Applied right to left: restFrom moves to the origin, the rest direction turns onto the new
    // one, then the result moves to from.
    return translate(from) * rotationBetween(restTo - restFrom, to - from) * translate(restFrom * -1.0);
}

Vec3 twoBoneJoint(Vec3 root, Vec3 target, double l1, double l2, Vec3 pole) {
    Vec3 d = target - root;
    double dist = length(d);
    // With root and target coincident there is no chain direction, so the joint is put l1 along
    // the pole.
    if (dist < 1e-9) return root + normalized(pole) * l1;
    const Vec3 dir = d * (1.0 / dist);
    // Clamping just under full reach keeps the chain straight toward an unreachable target, with a
    // joint a little short of l1 along dir.
    dist = std::min(dist, (l1 + l2) * 0.9999);
    // Distance along the chain's line to the joint's foot, and its offset.
    const double a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
    const double h = std::sqrt(std::max(0.0, l1 * l1 - a * a));
    // Only the part of pole perpendicular to the chain sets the bend direction.
    Vec3 side = pole - dir * dot(pole, dir);
    // Falls back to a perpendicular taken from a world axis not nearly parallel to dir when pole
    // lies along the chain.
    if (length(side) < 1e-9) side = std::abs(dir.y) < 0.9 ? cross(dir, {0, 1, 0}) : cross(dir, {1, 0, 0});
    return root + dir * a + normalized(side) * h;
}

void taperedBox(MeshBuilder& b, Vec3 c0, double hx0, double hz0, Vec3 c1, double hx1, double hz1, const UvRect& front,
                const UvRect& back, const UvRect& side) {
    // sx and sz of plus or minus 1 pick one of the four corners; a bottom corner uses c0 with its
    // half sizes, a top corner c1 with its own, and y comes from that centre.
    auto corner = [&](bool top, double sx, double sz) {
        const Vec3 c = top ? c1 : c0;
        return Vec3{c.x + sx * (top ? hx1 : hx0), c.y, c.z + sz * (top ? hz1 : hz0)};
    };
    const Vec3 mid = (c0 + c1) * 0.5;
    // Each face's centre minus the box centre serves as the outward hint, which stays correct on
    // sloping tapered sides where a fixed axis could fail.
    auto out = [&](Vec3 a, Vec3 c, Vec3 d, Vec3 e) { return ((a + c + d + e) * 0.25) - mid; };
    b.beginPart(true);
    // Each face's s runs left to right as a viewer in front of that face sees it.
    const Vec3 f0 = corner(false, -1, -1), f1 = corner(false, -1, 1), f2 = corner(true, -1, 1), f3 = corner(true, -1, -1);
    panel4(b, f0, f1, f2, f3, front, out(f0, f1, f2, f3));
    const Vec3 k0 = corner(false, 1, 1), k1 = corner(false, 1, -1), k2 = corner(true, 1, -1), k3 = corner(true, 1, 1);
    panel4(b, k0, k1, k2, k3, back, out(k0, k1, k2, k3));
    const Vec3 l0 = corner(false, -1, 1), l1 = corner(false, 1, 1), l2 = corner(true, 1, 1), l3 = corner(true, -1, 1);
    panel4(b, l0, l1, l2, l3, side, out(l0, l1, l2, l3));
    const Vec3 r0 = corner(false, 1, -1), r1 = corner(false, -1, -1), r2 = corner(true, -1, -1), r3 = corner(true, 1, -1);
    panel4(b, r0, r1, r2, r3, side, out(r0, r1, r2, r3));
    const Vec3 t0 = corner(true, -1, -1), t1 = corner(true, 1, -1), t2 = corner(true, 1, 1), t3 = corner(true, -1, 1);
    // The top and bottom are level rectangles, so fixed plus and minus y serve as their outward
    // directions.
    panel4(b, t0, t1, t2, t3, side, {0, 1, 0});
    const Vec3 u0 = corner(false, -1, 1), u1 = corner(false, 1, 1), u2 = corner(false, 1, -1), u3 = corner(false, -1, -1);
    panel4(b, u0, u1, u2, u3, side, {0, -1, 0});
    b.endPart();
}

}  // namespace art::mesh
