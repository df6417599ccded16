// layouts: where the multi-part textures keep their parts, for the mesh
// builders that map onto them.
//
// A few catalogue images hold several materials side by side. The painters
// in tex/families draw each part inside the rectangle named here, and a mesh
// builder maps a part by the same rectangle, so the two never drift apart.
// Rectangles are in texture coordinates of the image itself: s to the
// right, t up, t = 0 at the image's bottom row (first BMP row).
//
//   #include "tex/layouts.h"
//   const auto r = art::tex::layouts::kManHelmet;
//   builder.box(lo, hi, UvRect{r.s0, r.t0, r.s1, r.t1});
//
// Each part is painted right up to its rectangle's edge with no bleed of
// its neighbour, so uvs kept half a texel inside the rectangle are safe
// under linear filtering.
#pragma once

namespace art::tex::layouts {

struct Rect {
    double s0, t0, s1, t1;
};

// "MAN-1.BMP" (256 x 256), the soldier's body atlas, also worn by the
// sentry figures of the tunnel hall. Top row: helmet, face (front of the
// head: brow, eyes, nose, mouth, chin; the helmet's shadow at the top),
// plain skin (head sides and back, neck, ears). Middle: jacket front (camo
// with webbing straps and pouches, collar at the top), jacket back (with a
// small pack), sleeve camo, dark stone (plinths, bases). Bottom: trousers
// (camo, knees in the middle), boots (black leather, sole at t0), belt
// (webbing belt with a buckle at the rectangle's centre and pouches).
inline constexpr Rect kManHelmet{0.00, 0.75, 0.50, 1.00};
inline constexpr Rect kManFace{0.50, 0.75, 0.75, 1.00};
inline constexpr Rect kManSkin{0.75, 0.75, 1.00, 1.00};
inline constexpr Rect kManJacketFront{0.00, 0.25, 0.50, 0.75};
inline constexpr Rect kManJacketBack{0.50, 0.50, 1.00, 0.75};
inline constexpr Rect kManSleeve{0.50, 0.25, 0.75, 0.50};
inline constexpr Rect kManStone{0.75, 0.25, 1.00, 0.50};
inline constexpr Rect kManTrousers{0.00, 0.00, 0.50, 0.25};
inline constexpr Rect kManBoots{0.50, 0.00, 0.75, 0.25};
inline constexpr Rect kManBelt{0.75, 0.00, 1.00, 0.25};

// "FLOWER~3.BMP" (64 x 64): the flower's centre (yellow-orange dots, for the
// centre disc and the pistil) in the left half, the green sepal/bud
// gradient (darker at t = 0, the base) in the right half.
inline constexpr Rect kFlowerCentre{0.00, 0.00, 0.50, 1.00};
inline constexpr Rect kFlowerSepal{0.50, 0.00, 1.00, 1.00};

// "VINT_TXT.BMP" (64 x 64), the ceiling fan: dark motor/hub metal in the
// left quarter, brushed blade metal with darkened edges in the rest.
inline constexpr Rect kFanHub{0.00, 0.00, 0.25, 1.00};
inline constexpr Rect kFanBlade{0.25, 0.00, 1.00, 1.00};

}  // namespace art::tex::layouts
