// Flower, models 79..85 (slots 69..75): one flower in seven growth stages,
// from a closed green bud on a short stem (79) to an open eight-petal cup
// with a yellow centre (85).
//
// The stages are morph targets of each other, so one function builds every
// stage from a growth value g = 0..1 with identical triangles and texture
// coordinates; only positions change (stem length, leaf and sepal opening,
// petal length and opening, about 9 degrees a stage). y is not centred: raw
// y 0 is the stem base, which the scene puts in the figure's cupped hands;
// anchors at x, z = +-0.07 keep every stage's box centred on the stem.
// Thin parts are double-sided: the back faces reuse the front's vertices
// with reversed winding (the vertex budget is 135).
#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

double mixd(double a, double b, double g) { return a + (b - a) * g; }

// A direction tilted `tilt` degrees from +y toward the azimuth `azimuth`
// (degrees about y, 0 = +x).
Vec3 tiltedDir(double azimuth, double tilt) {
    const double a = radians(azimuth), t = radians(tilt);
    return {std::sin(t) * std::cos(a), std::cos(t), -std::sin(t) * std::sin(a)};
}
Vec3 sideDir(double azimuth) {
    const double a = radians(azimuth);
    return {std::sin(a), 0, std::cos(a)};
}

// A cupped, double-sided blade (petal or leaf): base, two mid-edge points,
// the midrib point and the tip. Front faces go to the current run; when
// backRun is given the back faces are emitted after switching to it.
struct Blade {
    int base, left, right, rib, tip;
};
Blade bladeVertices(MeshBuilder& b, Vec3 base, Vec3 dir, Vec3 side, double length, double halfWidth, double cup,
                    const UvRect& rect) {
    const Vec3 normal = normalized(cross(side, dir));  // the concave (front) side
    Blade k;
    k.base = b.vertex(base, 0.5, 0.0, rect);
    k.left = b.vertex(base + dir * (0.5 * length) - side * halfWidth + normal * cup, 0.05, 0.5, rect);
    k.right = b.vertex(base + dir * (0.5 * length) + side * halfWidth + normal * cup, 0.95, 0.5, rect);
    k.rib = b.vertex(base + dir * (0.55 * length), 0.5, 0.55, rect);
    k.tip = b.vertex(base + dir * length + normal * (cup * 0.5), 0.5, 1.0, rect);
    return k;
}
// A triangle wound for the front side, or reversed for the back.
void sidedTriangle(MeshBuilder& b, bool front, int p, int q, int r) {
    if (front)
        b.triangle(p, q, r);
    else
        b.triangle(p, r, q);
}

void bladeFaces(MeshBuilder& b, const Blade& k, bool front) {
    sidedTriangle(b, front, k.base, k.rib, k.left);
    sidedTriangle(b, front, k.base, k.right, k.rib);
    sidedTriangle(b, front, k.left, k.rib, k.tip);
    sidedTriangle(b, front, k.rib, k.right, k.tip);
}

// A rounded, cupped petal: narrow at the base, widest a third of the way
// out, still broad near the tip and closed by a rounded end; the edges rise
// toward the front side so the bloom reads as a cup.
struct Petal {
    int base, left, right, leftTip, rightTip, tip;
};
Petal petalVertices(MeshBuilder& b, Vec3 base, Vec3 dir, Vec3 side, double length, double halfWidth, double cup) {
    const UvRect rect = UvRect::whole();
    const Vec3 normal = normalized(cross(side, dir));
    Petal k;
    k.base = b.vertex(base, 0.5, 0.0, rect);
    const Vec3 mid = base + dir * (0.38 * length) + normal * (0.6 * cup);
    k.left = b.vertex(mid - side * halfWidth + normal * cup, 0.0, 0.38, rect);
    k.right = b.vertex(mid + side * halfWidth + normal * cup, 1.0, 0.38, rect);
    const Vec3 near = base + dir * (0.82 * length) + normal * (0.9 * cup);
    k.leftTip = b.vertex(near - side * (0.8 * halfWidth) + normal * cup, 0.1, 0.82, rect);
    k.rightTip = b.vertex(near + side * (0.8 * halfWidth) + normal * cup, 0.9, 0.82, rect);
    k.tip = b.vertex(base + dir * length + normal * (1.3 * cup), 0.5, 1.0, rect);
    return k;
}
void petalFaces(MeshBuilder& b, const Petal& k, bool front) {
    sidedTriangle(b, front, k.base, k.right, k.left);
    sidedTriangle(b, front, k.left, k.right, k.rightTip);
    sidedTriangle(b, front, k.left, k.rightTip, k.leftTip);
    sidedTriangle(b, front, k.leftTip, k.rightTip, k.tip);
}

Mesh buildStage(int model, double g) {
    MeshBuilder b(model);
    const UvRect whole = UvRect::whole();
    const UvRect centre = rectOf(tex::layouts::kFlowerCentre), sepal = rectOf(tex::layouts::kFlowerSepal);
    const double stem = mixd(0.08, 0.12, g);
    const double stemR = 0.004;
    const Vec3 top{0, stem, 0};

    // Runs 0, 1: the stem, a hexagonal tube in three segments; no run heads
    // (the flower is drawn by immediate functions that draw every triangle).
    b.setCompactCaps(true);
    b.beginRun("FLOWER~1.BMP", false);
    // The stem wraps the green right half of FLOWER~1.
    const UvRect green = whole.sub(0.56, 0, 0.97, 1);  // clear of the yellow under filtering
    b.cylinder(stemR * 1.15, stemR, 0.0, stem / 3, 6, green.sub(0, 0, 1, 0.33), green, true, false);
    b.cylinder(stemR, stemR, stem / 3, 2 * stem / 3, 6, green.sub(0, 0.33, 1, 0.66), green, false, false);
    b.beginRun("FLOWER~1.BMP", false);
    b.cylinder(stemR, stemR * 1.3, 2 * stem / 3, stem, 6, green.sub(0, 0.66, 1, 1), green, false, true);

    // Runs 2, 3: two leaves, folded along the midrib against the stem in the
    // bud, unfolding and leaning out as the flower grows.
    for (int i = 0; i < 2; ++i) {
        b.beginRun("FLOWER~2.BMP", false);
        b.beginPart(false);
        const double az = i == 0 ? 20.0 : 200.0;
        const double y = stem * (i == 0 ? 0.3 : 0.5);
        const double len = mixd(0.032, 0.055, g), tilt = mixd(18, 62, g);
        const Vec3 dir = tiltedDir(az, tilt), side = sideDir(az);
        const double fold = radians(mixd(70, 15, g));
        const double w = mixd(0.01, 0.014, g);
        const double half = w * std::cos(fold) + 0.002, cup = w * std::sin(fold);
        const Blade leaf = bladeVertices(b, Vec3{0, y, 0} + dir * stemR, dir, side, len, half, cup, whole);
        bladeFaces(b, leaf, true);
        bladeFaces(b, leaf, false);
        b.endPart();
    }

    // Run 4: five sepals around the top of the stem: closed around the bud,
    // then opening out and down.
    b.beginRun("FLOWER~3.BMP", false);
    b.beginPart(false);
    {
        // In the bud the five sepals lean together into a closed pentagonal
        // cone; they open first, before the petals grow.
        const double ringR = 0.0075, len = mixd(0.03, 0.022, g);
        const double tilt = mixd(-14, 100, std::min(1.0, g * 1.6));
        int ring[5], tip[5];
        for (int i = 0; i < 5; ++i) {
            const double a = radians(72.0 * i);
            ring[i] = b.vertex(top + Vec3{ringR * std::cos(a), 0, -ringR * std::sin(a)}, (i % 2) ? 0.1 : 0.9, 0.05, sepal);
        }
        for (int i = 0; i < 5; ++i) {
            const double az = 72.0 * i + 36.0;
            const double a = radians(az);
            tip[i] = b.vertex(top + Vec3{ringR * std::cos(a), 0, -ringR * std::sin(a)} + tiltedDir(az, tilt) * len, 0.5,
                              0.95, sepal);
        }
        for (int i = 0; i < 5; ++i) {
            const int p = ring[i], q = ring[(i + 1) % 5], r = tip[i];
            b.triangle(p, r, q);
            b.triangle(p, q, r);
        }
    }
    b.endPart();

    // Runs 5..8: four inner and four outer petals, front faces then back
    // faces. In the bud they are short and upright inside the sepals.
    for (int ring = 0; ring < 2; ++ring) {
        const bool inner = ring == 0;
        const double len = inner ? mixd(0.012, 0.05, g) : mixd(0.013, 0.06, g);
        const double tilt = inner ? mixd(0, 40, g) : mixd(2, 56, g);
        const double half = inner ? mixd(0.0025, 0.02, g) : mixd(0.0025, 0.024, g);
        const double baseR = mixd(0.002, 0.005, g);
        std::vector<Petal> petals;
        b.beginRun("FLOWER.BMP", false);
        b.beginPart(false);
        for (int i = 0; i < 4; ++i) {
            const double az = 90.0 * i + (inner ? 45.0 : 0.0);
            const double a = radians(az);
            const Vec3 base = top + Vec3{baseR * std::cos(a), 0.001, -baseR * std::sin(a)};
            // Cupped most when open: the edges curl up by a third of the width.
            const double cup = mixd(0.001, 0.35 * half, g);
            petals.push_back(petalVertices(b, base, tiltedDir(az, tilt), sideDir(az), len, half, cup));
            petalFaces(b, petals.back(), true);
        }
        b.endPart();
        b.beginRun("FLOWER.BMP", false);
        b.beginPart(false);
        for (const Petal& p : petals) petalFaces(b, p, false);
        b.endPart();
    }

    // Run 9: the centre disc, a flat hexagonal cushion.
    b.beginRun("FLOWER~3.BMP", false);
    int disc[6], discTop;
    Vec3 discAt[6];
    {
        const double r = mixd(0.004, 0.011, g), y = stem + 0.003;
        discTop = b.vertex({0, y + 0.002, 0}, 0.5, 0.5, centre);
        for (int i = 0; i < 6; ++i) {
            const double a = radians(60.0 * i);
            discAt[i] = {r * std::cos(a), y, -r * std::sin(a)};
            disc[i] = b.vertex(discAt[i], 0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a), centre);
        }
        const int under = b.vertex({0, y - 0.003, 0}, 0.5, 0.5, centre);
        b.beginPart(true);
        for (int i = 0; i < 6; ++i) {
            b.triangle(discTop, disc[i], disc[(i + 1) % 6]);
            b.triangle(under, disc[(i + 1) % 6], disc[i]);
        }
        b.endPart();
    }

    // Run 10: six stamens standing on the disc rim. FLOWER~1's left half
    // is pollen yellow, and the disc's texture coordinates all fall in it,
    // so the stamens are yellow from foot to tip.
    b.beginRun("FLOWER~1.BMP", false);
    b.beginPart(false);
    for (int i = 0; i < 6; ++i) {
        const double az = 60.0 * i + 30.0;
        const Vec3 rim = discAt[i];
        const int tip = b.vertex(rim + tiltedDir(az, 25) * mixd(0.004, 0.016, g), 0.25, 0.5);
        b.triangle(disc[i], tip, disc[(i + 1) % 6]);
        b.triangle(disc[i], disc[(i + 1) % 6], tip);
    }
    b.endPart();

    // Run 11: the pistil, a small three-sided spike in the middle.
    b.beginRun("FLOWER~3.BMP", false);
    {
        const double y = stem + 0.005, r = 0.0025;
        int base[3];
        for (int i = 0; i < 3; ++i) {
            const double a = radians(120.0 * i);
            base[i] = b.vertex({r * std::cos(a), y, -r * std::sin(a)}, 0.3 + 0.2 * i, 0.2, centre);
        }
        const int apex = b.vertex({0, y + mixd(0.004, 0.018, g), 0}, 0.5, 0.9, centre);
        b.beginPart(true);
        for (int i = 0; i < 3; ++i) b.triangle(base[i], base[(i + 1) % 3], apex);
        b.triangle(base[0], base[2], base[1]);
        b.endPart();
    }

    b.anchor({-0.07, 0.02, -0.07});
    b.anchor({0.07, 0.02, 0.07});
    b.setHiddenPoint({0, 0.02, 0});
    return b.finish();
}

std::vector<Mesh> buildFlower() {
    std::vector<Mesh> stages;
    for (int k = 0; k < 7; ++k) stages.push_back(buildStage(79 + k, k / 6.0));
    return stages;
}

const Registration flower({79, 80, 81, 82, 83, 84, 85}, buildFlower, "flower");

}  // namespace
}  // namespace art::mesh
