// posing: helpers for the jointed figures of the model families (the marching
// soldier and the figure with the flower).
//
// A figure is modelled once in its rest pose and posed per frame by rigid
// bone transforms handed to MeshBuilder::pushPose, so every frame keeps the
// same triangles and texture coordinates and only positions move.
//
//   Affine shin = boneTo(kneeRest, ankleRest, kneeNow, ankleNow);
//   Vec3 knee = twoBoneJoint(hip, ankle, 0.22, 0.22, {-1, 0, 0});
#pragma once

#include "mesh/kit.h"

namespace art::mesh {

// The rotation by the smallest angle that turns direction a into b.
Affine rotationBetween(Vec3 a, Vec3 b);
// The rigid transform that moves the rest bone (restFrom -> restTo) so it
// starts at `from` and points at `to` (the bone's length is kept; the twist
// about the bone is the smallest one).
Affine boneTo(Vec3 restFrom, Vec3 restTo, Vec3 from, Vec3 to);
// The middle joint of a two-bone chain from `root` reaching for `target`
// with bone lengths l1 and l2, bending toward `pole`. An unreachable target
// straightens the chain toward it.
Vec3 twoBoneJoint(Vec3 root, Vec3 target, double l1, double l2, Vec3 pole);
// A closed, tapered box: bottom rectangle centred at c0 with half sizes
// (hx0, hz0), top at c1 with (hx1, hz1); the -x face maps `front`, +x
// `back`, the sides and ends `side`.
void taperedBox(MeshBuilder& b, Vec3 c0, double hx0, double hz0, Vec3 c1, double hx1, double hz1, const UvRect& front,
                const UvRect& back, const UvRect& side);

}  // namespace art::mesh
