// Warship, models 13..20: a grey destroyer sailing toward +z, in eight
// rocking poses (one every 100 ms).
//
// Pose k is the base ship turned rigidly about the waterline centre
// (0, -0.13, 0): roll 2.5 sin(2 pi k / 8) degrees about z, pitch 0.8 cos(...)
// about x, heave 0.004 sin(...). Anchors at (+-0.065, +-0.18, +-0.43) stay
// put in every pose, so the loader's centring never cancels the rocking
// (pitch and heave take the keel ends down to -0.175, hence 0.18).
// The scene hangs effects on fixed points: masthead lights at y 0.05 on the
// masts at z +0.105 and -0.225 (the poles are thin there), flags from y
// 0.073 to 0.100 trailing aft, searchlights at (0, 0.01, 0.12) facing
// forward and (0, -0.005, -0.25) facing aft.
#include <algorithm>
#include <functional>

#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kKeel = -0.165, kWater = -0.13, kDeck = -0.075;
constexpr double kStern = -0.41;
constexpr double kBeam = 0.055;  // half beam at the waterline

double smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Deck height along the ship: flat, rising toward the bow.
double deckY(double z) {
    const double f = std::max(0.0, (z - 0.18) / 0.24);
    return kDeck + 0.013 * f * f;
}

// Hull levels from keel to deck edge (the last one follows deckY).
constexpr int kLevels = 6;
const double kLevelY[kLevels - 1] = {kKeel, -0.152, kWater, -0.113, -0.094};
const double kLevelWidth[kLevels] = {0.32, 0.8, 1.0, 1.025, 1.045, 1.065};
// Texture t of each level within a hull strip of c11: red below, the black
// boot-top at the waterline (strip t 0.27..0.30), grey above.
const double kLevelT[kLevels] = {0.03, 0.16, 0.27, 0.42, 0.62, 0.97};

double stemZ(double y) { return 0.35 + (y - kKeel) / (kDeck - kKeel) * 0.065; }
double sternZ(double y) { return y < kWater ? kStern + 0.035 * (kWater - y) / (kWater - kKeel) : kStern; }

// Plan taper: full beam amidships, fine bow, slightly narrower stern.
double plan(double u) {
    if (u > 0.45) return std::pow(std::max(0.0, 1 - std::pow((u - 0.45) / 0.55, 2)), 0.65);
    return 0.84 + 0.16 * smooth(u / 0.3);
}

// Hull point at length parameter u (0 stern, 1 stem), level j, side +-1.
Vec3 hullPoint(double u, int j, double side) {
    const double zGuess = sternZ(j < kLevels - 1 ? kLevelY[j] : kDeck) +
                          u * (stemZ(j < kLevels - 1 ? kLevelY[j] : kDeck) - sternZ(j < kLevels - 1 ? kLevelY[j] : kDeck));
    const double y = j < kLevels - 1 ? kLevelY[j] : deckY(zGuess);
    const double z = sternZ(y) + u * (stemZ(y) - sternZ(y));
    return {side * kBeam * kLevelWidth[j] * plan(u), y, z};
}

// Station parameters of the hull, denser at the bow.
std::vector<double> stations() {
    std::vector<double> u;
    for (int i = 0; i <= 30; ++i) {
        const double x = i / 30.0;
        u.push_back(x < 0.6 ? x : 0.6 + (x - 0.6) * (1 - 0.25 * (x - 0.6)));
    }
    u.back() = 1.0;
    return u;
}

// The starboard deck edge at z: on the hull's top chords between stations
// (exactly the station points at stations), so deck and hull sides share
// their edge vertices.
Vec3 deckEdge(const std::vector<double>& u, double z) {
    Vec3 prev = hullPoint(u[0], kLevels - 1, 1);
    if (z <= prev.z) return prev;
    for (size_t i = 1; i < u.size(); ++i) {
        const Vec3 p = hullPoint(u[i], kLevels - 1, 1);
        if (z == p.z) return p;
        if (z < p.z) return lerp(prev, p, (z - prev.z) / (p.z - prev.z));
        prev = p;
    }
    return prev;
}

// Tile borders of a deck from z0 to z1 (tiles `tile` long from z0),
// including both ends.
std::vector<double> tileCuts(double z0, double z1, double tile) {
    std::vector<double> cuts{z0};
    for (double z = z0 + tile; z < z1 - 1e-6; z += tile) cuts.push_back(z);
    cuts.push_back(z1);
    return cuts;
}

// A deck from z0 to z1 in strips cut at every hull station and every tile
// border (each tile maps t 0..1 of `rect`). The hull sides take the same
// tile borders into their top edge (see hullSides), so the deck's edge
// vertices are theirs and no crack opens when the file rounds positions.
void deck(MeshBuilder& b, const std::vector<double>& u, double z0, double z1, double tile, const UvRect& rect) {
    std::vector<double> cuts = tileCuts(z0, z1, tile);
    for (double st : u) {
        const double z = hullPoint(st, kLevels - 1, 1).z;
        if (z > z0 + 1e-6 && z < z1 - 1e-6) cuts.push_back(z);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double za = cuts[i], zb = cuts[i + 1];
        if (zb - za < 1e-7) continue;
        const double k = std::floor((za - z0) / tile + 1e-6);
        const double ta = (za - z0) / tile - k, tb = std::min(1.0, (zb - z0) / tile - k);
        const Vec3 a = deckEdge(u, za), c = deckEdge(u, zb);
        const Vec3 ap{-a.x, a.y, a.z}, cp{-c.x, c.y, c.z};
        if (c.x < 1e-9)
            b.faceFacing({ap, a, c}, {{{0, ta}}, {{1, ta}}, {{0.5, tb}}}, {0, 1, 0}, rect);
        else
            b.faceFacing({ap, a, c, cp}, {{{0, ta}}, {{1, ta}}, {{1, tb}}, {{0, tb}}}, {0, 1, 0}, rect);
    }
}

// c11 holds two hull strips of the same rows (red, boot-top, grey): the
// plain strip below (t 0..0.5), tiling in s, and the bow strip with the
// hull number and hawse above (t 0.5..1), whose s 0 continues the plain
// strip. The hull maps them continuously, so the plating and the lightmap
// run on along the whole side: the bow strip once over the bow section,
// the plain strip aft of it in segments of kPlainStations stations, each
// the next quarter of the strip going aft.
const UvRect kPlainStrip = UvRect::whole().sub(0, 0, 1, 0.5), kBowStrip = UvRect::whole().sub(0, 0.5, 1, 1);
constexpr size_t kPlainStations = 2;

// The slice of the strip a hull segment maps, s at its aft and forward
// ends as the port side sees it (starboard mirrors it, so s always grows
// to the viewer's right and the number reads on both sides).
struct HullSlice {
    double aft, fwd;
};

// Hull sides between station indices [i0, i1) in segments of `per`
// stations counted back from i1; segment k (0 just aft of i1) maps
// slice(k). The top band's upper edge is also cut at `deckCuts` (z of the
// deck's tile borders), fanned from its lower corner.
void hullSides(MeshBuilder& b, const std::vector<double>& u, size_t i0, size_t i1, size_t per, const UvRect& rect,
               const std::vector<double>& deckCuts, const std::function<HullSlice(size_t)>& slice) {
    for (double side : {-1.0, 1.0}) {
        for (size_t k = 0, e = i1; e > i0; ++k, e = e > i0 + per ? e - per : i0) {
            const size_t a = e > i0 + per ? e - per : i0;
            const double z0 = hullPoint(u[a], 2, 1).z, z1 = hullPoint(u[e], 2, 1).z;
            const HullSlice sl = slice(k);
            for (size_t i = a; i < e; ++i)
                for (int j = 0; j + 1 < kLevels; ++j) {
                    auto sOf = [&](size_t m) {
                        const double f = (hullPoint(u[m], 2, 1).z - z0) / (z1 - z0);
                        const double sPort = sl.aft + (sl.fwd - sl.aft) * f;
                        return side < 0 ? sPort : 1 - sPort;  // port: right is forward; starboard: right is aft
                    };
                    const Vec3 p00 = hullPoint(u[i], j, side), p10 = hullPoint(u[i + 1], j, side);
                    const Vec3 p11 = hullPoint(u[i + 1], j + 1, side), p01 = hullPoint(u[i], j + 1, side);
                    if (length(p00 - p10) < 1e-9 && length(p01 - p11) < 1e-9) continue;
                    const std::array<double, 2> s00{sOf(i), kLevelT[j]}, s10{sOf(i + 1), kLevelT[j]};
                    const std::array<double, 2> s11{sOf(i + 1), kLevelT[j + 1]}, s01{sOf(i), kLevelT[j + 1]};
                    std::vector<double> cuts;
                    if (j + 2 == kLevels)
                        for (double z : deckCuts)
                            if (z > p01.z + 1e-6 && z < p11.z - 1e-6) cuts.push_back(z);
                    if (cuts.empty()) {
                        b.faceFacing({p00, p10, p11, p01}, {s00, s10, s11, s01}, {side, 0, 0}, rect);
                        continue;
                    }
                    // Top edge from p11 back to p01 through the cuts, fanned from p00.
                    std::sort(cuts.begin(), cuts.end(), std::greater<double>());
                    std::vector<Vec3> edge{p11};
                    std::vector<std::array<double, 2>> est{s11};
                    for (double z : cuts) {
                        Vec3 c = deckEdge(u, z);
                        c.x *= side;
                        const double f = (z - p01.z) / (p11.z - p01.z);
                        edge.push_back(c);
                        est.push_back({s01[0] + (s11[0] - s01[0]) * f, kLevelT[j + 1]});
                    }
                    edge.push_back(p01);
                    est.push_back(s01);
                    b.faceFacing({p00, p10, p11}, {s00, s10, s11}, {side, 0, 0}, rect);
                    for (size_t k = 0; k + 1 < edge.size(); ++k)
                        b.faceFacing({p00, edge[k], edge[k + 1]}, {s00, est[k], est[k + 1]}, {side, 0, 0}, rect);
                }
        }
    }
}

// The plain strip's slices going aft from the bow section: quarter k
// counted back from s 1, so the first one meets the bow strip's s 0.
HullSlice plainSlice(size_t k) {
    const double q = double(3 - k % 4) / 4;
    return {q, q + 0.25};
}

// Deckhouse walls are cut in tiles of about `tile` and map the wall image as
// a strip: tile j (counted from the viewer's left) maps the slice
// (j mod kStripTiles) / kStripTiles of its width, so the picture and the
// lightmap (same coordinates) run on along the wall instead of restarting
// at every tile; the images tile in s. Roof and floor cells map `plain`
// spread once over the whole roof, cut at the wall tiles so their edges
// share every wall vertex (no cracks once the pose turns the ship and the
// file rounds the coordinates).
constexpr int kStripTiles = 4;

UvRect stripSlice(int j) {
    const int k = j % kStripTiles;
    return UvRect::whole().sub(double(k) / kStripTiles, 0, double(k + 1) / kStripTiles, 1);
}

void stripBlock(MeshBuilder& b, Vec3 lo, Vec3 hi, double tile, const UvRect& plain) {
    b.beginPart();
    const int nz = std::max(1, int(std::lround((hi.z - lo.z) / tile)));
    for (int i = 0; i < nz; ++i) {
        const double z0 = lo.z + (hi.z - lo.z) * i / nz, z1 = lo.z + (hi.z - lo.z) * (i + 1) / nz;
        b.quadFace({hi.x, lo.y, z1}, {hi.x, lo.y, z0}, {hi.x, hi.y, z0}, {hi.x, hi.y, z1}, stripSlice(nz - 1 - i));
        b.quadFace({lo.x, lo.y, z0}, {lo.x, lo.y, z1}, {lo.x, hi.y, z1}, {lo.x, hi.y, z0}, stripSlice(i));
    }
    const int nx = std::max(1, int(std::lround((hi.x - lo.x) / tile)));
    for (int i = 0; i < nx; ++i) {
        const double x0 = lo.x + (hi.x - lo.x) * i / nx, x1 = lo.x + (hi.x - lo.x) * (i + 1) / nx;
        b.quadFace({x0, lo.y, hi.z}, {x1, lo.y, hi.z}, {x1, hi.y, hi.z}, {x0, hi.y, hi.z}, stripSlice(i));
        b.quadFace({x1, lo.y, lo.z}, {x0, lo.y, lo.z}, {x0, hi.y, lo.z}, {x1, hi.y, lo.z}, stripSlice(nx - 1 - i));
    }
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const double x0 = lo.x + (hi.x - lo.x) * i / nx, x1 = lo.x + (hi.x - lo.x) * (i + 1) / nx;
            const double z0 = lo.z + (hi.z - lo.z) * k / nz, z1 = lo.z + (hi.z - lo.z) * (k + 1) / nz;
            const UvRect cell = plain.sub(double(i) / nx, double(k) / nz, double(i + 1) / nx, double(k + 1) / nz);
            b.quadFace({x0, hi.y, z1}, {x1, hi.y, z1}, {x1, hi.y, z0}, {x0, hi.y, z0}, cell);
            b.quadFace({x0, lo.y, z0}, {x1, lo.y, z0}, {x1, lo.y, z1}, {x0, lo.y, z1}, cell);
        }
    b.endPart();
}

// Superstructure walls (c0): door and porthole bays, roofs on the plain
// lower plating strip of each band.
void tiledBlock(MeshBuilder& b, Vec3 lo, Vec3 hi, double tile) {
    stripBlock(b, lo, hi, tile, UvRect::whole().sub(0, 0.02, 1, 0.2));
}

// Wall block whose sides carry the window band image (c9); roof and floor
// use its plain upper strip.
void windowBlock(MeshBuilder& b, Vec3 lo, Vec3 hi, double tile) {
    stripBlock(b, lo, hi, tile, UvRect::whole().sub(0, 0.85, 1, 1));
}

// A gun turret: a faceted, front-sloped house with its barrel separately.
void turret(MeshBuilder& b, Vec3 at, double size) {
    const UvRect wall = UvRect::whole().sub(0, 0, 1, 0.72), roof = UvRect::whole().sub(0, 0.78, 1, 1);
    const double w = 0.5 * size, f = 0.6 * size, r = 0.55 * size, h = 0.55 * size;
    // Plan outline (x, z), counter-clockwise seen from above; loft from base to roof.
    auto ring = [&](double k, double y) {
        return std::vector<Vec3>{{at.x - w * k, y, at.z - r},      {at.x - w * k, y, at.z + f * 0.45},
                                 {at.x - w * 0.45 * k, y, at.z + f * k}, {at.x + w * 0.45 * k, y, at.z + f * k},
                                 {at.x + w * k, y, at.z + f * 0.45}, {at.x + w * k, y, at.z - r}};
    };
    b.loft({ring(1.0, at.y), ring(0.82, at.y + h)}, wall, true, true, roof);
}

Mesh buildPose(int model, int k) {
    MeshBuilder b(model);
    b.setKeyLight({-0.45, 0.85, 0.35});
    const double ph = 2 * kPi * k / 8;
    b.pushPose(translate({0, 0.004 * std::sin(ph), 0}) *
               rotateAbout({0, kWater, 0}, {0, 0, 1}, 2.5 * std::sin(ph)) *
               rotateAbout({0, kWater, 0}, {1, 0, 0}, 0.8 * std::cos(ph)));
    const std::vector<double> u = stations();
    // Stations where the bow and stern sections (run 11) take over.
    size_t iAft = 0, iBow = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        if (hullPoint(u[i], 2, 1).z <= -0.30) iAft = i;
        if (hullPoint(u[i], 2, 1).z <= 0.22) iBow = i;
    }
    // The stern section starts on a plain segment border, so the strip runs
    // on from run 0 into it.
    iAft = iBow - (iBow - iAft + kPlainStations - 1) / kPlainStations * kPlainStations;

    // The decks' tile borders, which the hull's top edge shares.
    const double heloFront = -0.335, mainTile = 0.05, heloTile = (heloFront - kStern) / 3;
    const double stemTop = hullPoint(1, kLevels - 1, 1).z;
    std::vector<double> deckCuts = tileCuts(heloFront, stemTop, mainTile);
    for (double z : tileCuts(kStern, heloFront, heloTile)) deckCuts.push_back(z);

    // Run 0: hull sides amidships on the plain strip of c11.
    b.beginRun("c11.BMP");
    hullSides(b, u, iAft, iBow, kPlainStations, kPlainStrip, deckCuts, plainSlice);
    // Flat bottom between the keel lines.
    for (size_t i = 0; i + 1 < u.size(); ++i) {
        const Vec3 a = hullPoint(u[i], 0, -1), c = hullPoint(u[i + 1], 0, -1);
        const Vec3 bb = hullPoint(u[i], 0, 1), d = hullPoint(u[i + 1], 0, 1);
        const UvRect red = kPlainStrip.sub(0.1, 0.04, 0.9, 0.24);
        if (u[i + 1] >= 1.0 - 1e-9)
            b.faceFacing({a, bb, c}, {{{0, 0}}, {{1, 0}}, {{0.5, 1}}}, {0, -1, 0}, red);
        else
            b.faceFacing({a, bb, d, c}, {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, {0, -1, 0}, red);
    }

    // Run 1: main deck from the helicopter deck to the bow, tiles 0.05 long.
    b.beginRun("c10.BMP");
    deck(b, u, heloFront, stemTop, mainTile, UvRect::whole().sub(0, 0, 0.5, 1));

    // Run 2: superstructure walls (c0, banded).
    b.beginRun("c0.BMP");
    tiledBlock(b, {-0.041, kDeck, 0.035}, {0.041, -0.043, 0.17}, 0.03);    // forward deckhouse
    tiledBlock(b, {-0.038, kDeck, -0.165}, {0.038, -0.037, 0.035}, 0.03);  // midships deckhouse
    tiledBlock(b, {-0.02, -0.037, -0.14}, {0.02, -0.028, 0.02}, 0.03);     // funnel casing
    tiledBlock(b, {-0.012, -0.005, 0.125}, {0.012, 0.004, 0.15}, 0.02);    // director base on the bridge roof
    tiledBlock(b, {-0.03, kDeck, 0.185}, {0.03, -0.066, 0.215}, 0.03);     // launcher plinth
    tiledBlock(b, {-0.004, -0.005, 0.108}, {0.004, 0.004, 0.116}, 0.01);   // fore searchlight pedestal
    tiledBlock(b, {-0.004, -0.02, -0.244}, {0.004, -0.011, -0.236}, 0.01);  // aft searchlight pedestal

    // Run 3: bridge with its window band and wings.
    b.beginRun("c9.BMP");
    windowBlock(b, {-0.036, -0.043, 0.065}, {0.036, -0.005, 0.16}, 0.03);
    windowBlock(b, {-0.056, -0.02, 0.135}, {0.056, -0.012, 0.155}, 0.03);  // bridge wings

    // Run 4: gun turrets and the close-in weapon domes.
    b.beginRun("c12.BMP");
    turret(b, {0, deckY(0.28), 0.28}, 0.034);
    turret(b, {0, -0.04, -0.292}, 0.022);
    for (double x : {-0.028, 0.028}) {
        b.push(translate({x, -0.043, 0.05}));
        b.lathe({{0.0075, 0.0}, {0.0075, 0.006}, {0.0055, 0.012}, {0.0, 0.0145}}, 10, UvRect::whole().sub(0, 0, 1, 0.72));
        b.pop();
    }

    // Run 5: gun barrels.
    b.beginRun("c16.BMP");
    b.rod({0, deckY(0.28) + 0.0095, 0.295}, {0, deckY(0.28) + 0.0115, 0.345}, 0.0018, 6, UvRect::whole());
    b.rod({0, -0.0335, -0.282}, {0, -0.032, -0.25}, 0.0012, 6, UvRect::whole());
    for (double x : {-0.028, 0.028}) b.rod({x, -0.033, 0.055}, {x, -0.031, 0.068}, 0.0012, 4, UvRect::whole());

    // Run 6: missile launchers - forward box launcher, canisters, aft launcher.
    b.beginRun("c14.BMP");
    b.push(translate({0, -0.066, 0.2}) * rotateX(-12));
    b.box({-0.022, 0, -0.012}, {0.022, 0.012, 0.014}, UvRect::whole(), 2, 1, 1);
    b.pop();
    for (double x : {-0.024, 0.024})
        for (int i = 0; i < 2; ++i) {
            b.push(translate({x, -0.026 + 0.006 * i, -0.06}) * rotateY(x > 0 ? 35 : -35) * rotateX(-8));
            b.box({-0.004, 0, -0.014}, {0.004, 0.006, 0.014}, UvRect::whole().sub(0, 0, 0.5, 1));
            b.pop();
        }
    b.box({-0.014, -0.04, -0.325}, {0.014, -0.03, -0.305}, UvRect::whole(), 2, 1, 2);

    // Run 7: masts, yards and railings (lattice texture).
    b.beginRun("c17.BMP");
    const UvRect lattice = UvRect::whole();
    for (double zMast : {0.105, -0.225}) {
        const double base = zMast > 0 ? -0.005 : -0.02;
        const double top = zMast > 0 ? 0.125 : 0.115;
        // Tripod legs up to y 0.04, then a thin pole (the masthead light at
        // y 0.05 must not be hidden, the flag hoists at 0.073..0.100).
        // Every rod is capped: the slanted leg ends poke out of the roof and
        // the platform, and the pole narrows at y 0.086.
        const Vec3 head{0, 0.04, zMast};
        b.rod({-0.016, base, zMast - 0.012}, head, 0.0022, 4, lattice);
        b.rod({0.016, base, zMast - 0.012}, head, 0.0022, 4, lattice);
        b.rod({0, base, zMast + 0.016}, head, 0.0022, 4, lattice);
        b.rod({0, 0.036, zMast}, {0, 0.05, zMast}, 0.0015, 4, lattice, false);
        b.rod({0, 0.05, zMast}, {0, 0.086, zMast}, 0.0015, 4, lattice);
        b.rod({0, 0.086, zMast}, {0, top, zMast}, 0.0012, 4, lattice);
        // Yard across the mast, forward of the flag's sweep.
        b.rod({-0.03, 0.068, zMast + 0.003}, {0.03, 0.068, zMast + 0.003}, 0.0009, 4, lattice);
        // Platform at the tripod head.
        b.box({-0.01, 0.036, zMast - 0.008}, {0.01, 0.04, zMast + 0.008}, lattice);
    }
    // Deck-edge railings: thin double-sided strips following the deck edge.
    for (double side : {-1.0, 1.0}) {
        const double z0 = -0.405, z1 = 0.36;
        const int n = 26;
        for (int i = 0; i < n; ++i) {
            const double za = z0 + (z1 - z0) * i / n, zb = z0 + (z1 - z0) * (i + 1) / n;
            const Vec3 ea = deckEdge(u, za), eb = deckEdge(u, zb);
            const Vec3 a{side * (ea.x - 0.001), ea.y, za}, bb{side * (eb.x - 0.001), eb.y, zb};
            const Vec3 up{0, 0.007, 0};
            b.sheet(a, bb, bb + up, a + up, UvRect::whole().sub(0, 0, 1, 0.5), UvRect::whole().sub(0, 0, 1, 0.5));
        }
    }

    // Run 8: radars - rotating array on the foremast, dish on the mainmast.
    b.beginRun("c8.BMP");
    b.box({-0.022, 0.104, 0.102}, {0.022, 0.116, 0.106}, UvRect::whole(), 2, 1, 1);
    b.box({-0.003, 0.099, 0.1}, {0.003, 0.104, 0.108}, UvRect::whole());
    b.push(translate({0, 0.033, -0.212}) * rotateX(75));
    b.lathe({{0.0, 0.0}, {0.007, 0.002}, {0.013, 0.006}}, 10, UvRect::whole(), 0, false);
    b.lathe({{0.013, 0.006}, {0.007, 0.0025}, {0.0, 0.0005}}, 10, UvRect::whole(), 0, false);  // back shares the rim
    b.pop();
    b.box({-0.006, 0.11, -0.229}, {0.006, 0.114, -0.221}, UvRect::whole());
    // Fire-control director on the bridge roof.
    b.push(translate({0, 0.004, 0.138}));
    b.lathe({{0.008, 0.0}, {0.008, 0.008}, {0.0, 0.012}}, 10, UvRect::whole());
    b.pop();

    // Run 9: funnels, raked aft, with their dished grate caps (the sides use
    // the left three quarters of c4, the caps its grate quarter: the dark
    // glass of run 10 is shared with the aircraft canopies).
    b.beginRun("c4.BMP");
    for (double zf : {-0.02, -0.1}) {
        b.push(translate({0, -0.03, zf}) * Affine{{1, 0, 0, 0, 1, 0, 0, -0.25, 1}, {}} * scale(Vec3{0.8, 1, 1.25}));
        b.lathe({{0.016, 0.0}, {0.015, 0.042}, {0.014, 0.05}}, 12, UvRect::whole().sub(0, 0, 0.75, 1), 0, false);
        b.lathe({{0.014, 0.05}, {0.0, 0.046}}, 12, UvRect::whole().sub(0.75, 0, 1, 0.86), 0, false);
        b.pop();
    }

    // Run 10: searchlight lenses, dark openings.
    b.beginRun("c7.BMP");
    // Searchlight drums: lens centres exactly on the beam origins.
    b.push(translate({0, 0.01, 0.12}) * rotateX(90) * rotateX(-20));
    b.cylinder(0.005, 0.0055, -0.009, 0.0, 10, UvRect::whole(), UvRect::whole());
    b.pop();
    b.push(translate({0, -0.005, -0.25}) * rotateX(-90) * rotateX(20));
    b.cylinder(0.005, 0.0055, -0.009, 0.0, 10, UvRect::whole(), UvRect::whole());
    b.pop();
    // Hawse pipes and the hangar door recess.
    b.box({-0.03, -0.075, -0.3355}, {0.03, -0.044, -0.333}, UvRect::whole());

    // Run 11: bow and stern sections of the hull with the number and hawse.
    b.beginRun("c11.BMP");
    hullSides(b, u, iBow, u.size() - 1, u.size(), kBowStrip, deckCuts, [](size_t) { return HullSlice{0, 1}; });
    const size_t plainSegments = (iBow - iAft) / kPlainStations;
    hullSides(b, u, 0, iAft, kPlainStations, kPlainStrip, deckCuts,
              [&](size_t k) { return plainSlice(k + plainSegments); });
    {
        // Transom: a fan across the stern at u = 0.
        std::vector<Vec3> pts;
        std::vector<std::array<double, 2>> st;
        for (int j = 0; j < kLevels; ++j) {
            pts.push_back(hullPoint(0, j, 1));
            st.push_back({1, kLevelT[j]});
        }
        for (int j = kLevels - 1; j >= 0; --j) {
            pts.push_back(hullPoint(0, j, -1));
            st.push_back({0, kLevelT[j]});
        }
        // Split into quads level by level so the face stays convex.
        for (int j = 0; j + 1 < kLevels; ++j) {
            const Vec3 a = hullPoint(0, j, -1), bb = hullPoint(0, j, 1);
            const Vec3 c = hullPoint(0, j + 1, 1), d = hullPoint(0, j + 1, -1);
            b.faceFacing({a, bb, c, d}, {{{0, kLevelT[j]}}, {{1, kLevelT[j]}}, {{1, kLevelT[j + 1]}}, {{0, kLevelT[j + 1]}}},
                   {0, 0, -1}, kPlainStrip.sub(0.275, 0, 0.725, 1));
        }
    }

    // Run 12: helicopter deck with its landing circle (three tiles).
    b.beginRun("c10.BMP");
    deck(b, u, kStern, heloFront, heloTile, UvRect::whole().sub(0.5, 0.5, 1, 1));

    // Run 13: hangar, boats and davits.
    b.beginRun("c0.BMP");
    tiledBlock(b, {-0.04, kDeck, -0.335}, {0.04, -0.044, -0.262}, 0.03);
    for (double side : {-1.0, 1.0}) {
        // Boat: a small lofted hull hanging outboard of the midships house.
        std::vector<std::vector<Vec3>> secs;
        for (int i = 0; i <= 4; ++i) {
            const double z = -0.095 + 0.042 * i / 4.0;
            const double w = 0.0055 * std::sqrt(std::max(0.05, 1 - std::pow((i - 2) / 2.0, 2)));
            const double x = side * 0.047;
            secs.push_back({{x - w, -0.047, z}, {x - w * 0.5, -0.055, z}, {x + w * 0.5, -0.055, z}, {x + w, -0.047, z},
                            {x + w * 0.8, -0.044, z}, {x - w * 0.8, -0.044, z}});
        }
        b.loft(secs, UvRect::whole().sub(0, 0.5, 0.45, 1));
        for (double z : {-0.09, -0.058}) {
            b.rod({side * 0.036, -0.037, z}, {side * 0.045, -0.03, z}, 0.0009, 4, UvRect::whole());
            b.rod({side * 0.045, -0.03, z}, {side * 0.047, -0.044, z}, 0.0009, 4, UvRect::whole());
        }
    }

    // Run 14: aft superstructure with windows.
    b.beginRun("c9.BMP");
    windowBlock(b, {-0.036, kDeck, -0.255}, {0.036, -0.02, -0.165}, 0.03);
    b.popPose();

    b.anchorBox({-0.065, -0.18, -0.43}, {0.065, 0.18, 0.43});
    if (k == 0) {
        b.expectPoint("fore masthead light", {0, 0.05, 0.105});
        b.expectPoint("main masthead light", {0, 0.05, -0.225});
        b.expectPoint("fore searchlight", {0, 0.01, 0.12});
        b.expectPoint("aft searchlight", {0, -0.005, -0.25});
        b.expectPoint("fore flag hoist", {0, 0.086, 0.103});
        b.expectPoint("main flag hoist", {0, 0.086, -0.23});
    }
    return b.finish();
}

std::vector<Mesh> buildWarship() {
    std::vector<Mesh> poses;
    for (int k = 0; k < 8; ++k) poses.push_back(buildPose(13 + k, k));
    return poses;
}

const Registration warship({13, 14, 15, 16, 17, 18, 19, 20}, buildWarship, "warship");

}  // namespace
}  // namespace art::mesh
