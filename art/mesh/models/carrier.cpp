// Aircraft carrier, models 51..58 (slots 51..58): a large carrier with an
// angled flight deck, a tall island on the -z side, a heavily armed forward
// deck and a radar on the island that turns 45 degrees from frame to frame
// (the scene cycles the frames every 800 ms; nothing else moves).
//
// Bow toward +x (it sails +x). y is not centred: raw y 0 is the keel, which
// the scene puts at world -0.2, and the deck top is at y 0.095 (world
// -0.105), where the jet and the helicopter roll and lift off. The strip
// z +0.03..+0.17 stays clear and low from the stern to the bow (the jet's
// run along z +0.1), and x -0.35..+0.1, z -0.1..+0.1 stays free (helicopter
// lift-off, deck camera). The lowest 0.03 of the hull is the near-black
// KIEV_2 band so the unavoidable gap above the water reads as shadow.
// Anchors at x +-1.12, z +-0.30 pin the box in every frame. Run 20's
// texture is replaced by the first city atlas after loading, so that run is
// dead: exactly two zero-area triangles.
#include <functional>

#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kDeckY = 0.095, kDeckUnder = 0.085, kWaterband = 0.03;
constexpr Vec3 kRadarAxis{0.10, 0.0, -0.175};
// Hull length that one width of the hull strip image (KIEV_1) covers.
constexpr double kHullStrip = 0.36;

// Hull station: half beam at the waterband top and at the hull top.
struct Station {
    double x, low, high;
};
const std::vector<Station> kHull = {{-1.1, 0.13, 0.19},  {-0.95, 0.165, 0.2}, {-0.6, 0.18, 0.2}, {-0.2, 0.18, 0.2},
                                    {0.2, 0.18, 0.2},    {0.5, 0.17, 0.195},  {0.72, 0.14, 0.17}, {0.9, 0.095, 0.13},
                                    {1.02, 0.045, 0.08}, {1.1, 0.004, 0.02}};
// Deck outline: the z range of the flight deck (run 2) and forward deck (run 21).
struct DeckStation {
    double x, zl, zr;
};
const std::vector<DeckStation> kFlightDeck = {{-1.1, -0.19, 0.2},  {-0.95, -0.2, 0.24}, {-0.7, -0.21, 0.28},
                                              {-0.25, -0.22, 0.28}, {0.05, -0.22, 0.26}, {0.3, -0.22, 0.23},
                                              {0.55, -0.2, 0.2}};
const std::vector<DeckStation> kForeDeck = {{0.55, -0.2, 0.2}, {0.75, -0.17, 0.17}, {0.9, -0.13, 0.13},
                                            {1.02, -0.08, 0.08}, {1.1, -0.02, 0.02}};

// Hull side panels between stations i and i+1 from y0 to y1 on both sides,
// each panel at most `panel` long and mapping the next slice of the image:
// s runs on along the whole hull, one image width every `period` units from
// the stern, so the strip image and the lightmap continue from panel to
// panel (the images tile in s).
void hullSides(MeshBuilder& b, size_t from, size_t to, double y0, double y1, bool lower, double period, double panel) {
    for (size_t i = from; i < to; ++i) {
        const Station& p = kHull[i];
        const Station& q = kHull[i + 1];
        auto half = [&](const Station& s, double y) {
            return lower ? s.low * (0.85 + 0.15 * y / kWaterband) : s.low + (s.high - s.low) * (y - y0) / (y1 - y0);
        };
        for (const StripPiece& piece : stripPieces(p.x, q.x, kHull.front().x, period, panel)) {
            const double a = (piece.a - p.x) / (q.x - p.x), c = (piece.b - p.x) / (q.x - p.x);
            auto w = [&](double f, double y) { return half(p, y) + (half(q, y) - half(p, y)) * f; };
            for (double side : {-1.0, 1.0}) {
                const Vec3 p0{piece.a, y0, side * w(a, y0)}, p1{piece.b, y0, side * w(c, y0)};
                const Vec3 p2{piece.b, y1, side * w(c, y1)}, p3{piece.a, y1, side * w(a, y1)};
                panel4(b, p0, p1, p2, p3, UvRect::whole().sub(piece.sa, 0, piece.sb, 1), {0, 0, side});
            }
        }
    }
}

// Deck surface strips between the stations of `deck` at height y; the
// runway band z -0.05..+0.25 maps the texture's full height (centre line at
// z +0.1), the side bands a plain part of it. Along the ship each segment
// maps the next quarter of the texture's width, so the lightmap (which
// shares these coordinates) repeats only every four segments instead of
// stamping the same blotches on every one.
constexpr int kDeckQuarters = 4;

void deckTop(MeshBuilder& b, const std::vector<DeckStation>& deck, double y, double tileLength) {
    const UvRect plain = UvRect::whole().sub(0, 0.14, 1, 0.4);
    int segment = 0;
    for (size_t i = 0; i + 1 < deck.size(); ++i) {
        const DeckStation& p = deck[i];
        const DeckStation& q = deck[i + 1];
        const int tiles = std::max(1, int(std::round((q.x - p.x) / tileLength)));
        for (int k = 0; k < tiles; ++k, ++segment) {
            const double a = double(k) / tiles, c = double(k + 1) / tiles;
            const double xa = p.x + (q.x - p.x) * a, xc = p.x + (q.x - p.x) * c;
            const double s0 = double(segment % kDeckQuarters) / kDeckQuarters, s1 = s0 + 1.0 / kDeckQuarters;
            const double la = p.zl + (q.zl - p.zl) * a, lc = p.zl + (q.zl - p.zl) * c;
            const double ra = p.zr + (q.zr - p.zr) * a, rc = p.zr + (q.zr - p.zr) * c;
            const double bands[4] = {-1e9, -0.05, 0.25, 1e9};
            for (int j = 0; j < 3; ++j) {
                const double z0a = std::clamp(bands[j], la, ra), z1a = std::clamp(bands[j + 1], la, ra);
                const double z0c = std::clamp(bands[j], lc, rc), z1c = std::clamp(bands[j + 1], lc, rc);
                if (z1a - z0a < 1e-4 && z1c - z0c < 1e-4) continue;
                const UvRect rect = j == 1 ? UvRect::whole() : plain;
                auto t = [&](double z) { return j == 1 ? (z + 0.05) / 0.3 : (z - z0a) / std::max(1e-6, z1a - z0a); };
                panel(b, {{xa, y, z0a}, {xc, y, z0c}, {xc, y, z1c}, {xa, y, z1a}},
                      {{{s0, t(z0a)}}, {{s1, j == 1 ? t(z0c) : 0}}, {{s1, j == 1 ? t(z1c) : 1}}, {{s0, t(z1a)}}}, rect,
                      {0, 1, 0});
            }
        }
    }
}

// The deck slab's edges and underside overhang.
void deckEdges(MeshBuilder& b, const std::vector<DeckStation>& deck, const UvRect& rect) {
    for (size_t i = 0; i + 1 < deck.size(); ++i) {
        const DeckStation& p = deck[i];
        const DeckStation& q = deck[i + 1];
        panel4(b, {p.x, kDeckUnder, p.zl}, {q.x, kDeckUnder, q.zl}, {q.x, kDeckY, q.zl}, {p.x, kDeckY, p.zl}, rect,
               {0, 0, -1});
        panel4(b, {p.x, kDeckUnder, p.zr}, {q.x, kDeckUnder, q.zr}, {q.x, kDeckY, q.zr}, {p.x, kDeckY, p.zr}, rect,
               {0, 0, 1});
    }
}

// Walls of an axis-aligned block, walked round from its (lo.x, lo.z)
// corner: s runs on round the corners, one image width every `period`
// units, in panels of a quarter period, so the strip image and the lightmap
// continue along each wall and round the block.
void walls(MeshBuilder& b, Vec3 lo, Vec3 hi, const UvRect& rect, double period) {
    double walked = 0;
    auto wall = [&](Vec3 a, Vec3 c, Vec3 out) {
        const double len = length(c - a);
        for (const StripPiece& piece : stripPieces(walked, walked + len, 0, period, period / 4)) {
            const Vec3 p = lerp(a, c, (piece.a - walked) / len), q = lerp(a, c, (piece.b - walked) / len);
            panel4(b, p, q, {q.x, hi.y, q.z}, {p.x, hi.y, p.z}, rect.sub(piece.sa, 0, piece.sb, 1), out);
        }
        walked += len;
    };
    wall({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1});
    wall({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {1, 0, 0});
    wall({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, 0, 1});
    wall({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {-1, 0, 0});
}
void roof(MeshBuilder& b, Vec3 lo, Vec3 hi) {
    panel4(b, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, UvRect::whole(), {0, 1, 0});
}

// The island's blocks: walls (run 4), window bands (5), upper parts (6), roofs (7).
struct Block {
    Vec3 lo, hi;
};
const Block kIslandBase{{-0.15, kDeckY, -0.222}, {0.35, 0.2, -0.128}};
const Block kBridge{{-0.04, 0.2, -0.216}, {0.24, 0.245, -0.134}};
const Block kUpper{{0.02, 0.245, -0.205}, {0.18, 0.29, -0.145}};
const Block kFunnel{{-0.13, 0.2, -0.212}, {-0.05, 0.27, -0.138}};
const Block kAftHouse{{0.24, 0.2, -0.21}, {0.33, 0.23, -0.14}};

Mesh buildFrame(int model, int frame) {
    MeshBuilder b(model);
    b.setKeyLight({0.3, 1.0, -0.5});
    const UvRect whole = UvRect::whole();
    const double radarAngle = 45.0 * frame;
    const size_t bowFrom = 7;  // hull segments from station 7 on belong to the bow run

    // Run 0: hull sides above the waterband, midships.
    b.beginRun("KIEV_1.BMP");
    hullSides(b, 0, bowFrom, kWaterband, kDeckUnder, false, kHullStrip, 0.09);
    // Run 1: the dark waterband and the flat bottom.
    b.beginRun("KIEV_2.BMP");
    hullSides(b, 0, kHull.size() - 1, 0.0, kWaterband, true, 0.8, 0.2);
    for (size_t i = 0; i + 1 < kHull.size(); ++i) {
        const Station& p = kHull[i];
        const Station& q = kHull[i + 1];
        panel4(b, {p.x, 0, -p.low * 0.85}, {q.x, 0, -q.low * 0.85}, {q.x, 0, q.low * 0.85}, {p.x, 0, p.low * 0.85},
               whole.sub(0, 0, 1, 0.1), {0, -1, 0});
    }
    // Run 2: the flight deck, tiled in 0.25-unit segments.
    b.beginRun("KIEV_VZ.BMP");
    deckTop(b, kFlightDeck, kDeckY, 0.25);
    // Run 3: deck markings and the two lifts, a hair above the deck.
    b.beginRun("KIEV_VZ2.BMP");
    const double mark = kDeckY + 0.0008;
    for (const auto& [x0, x1, z0, z1] : {std::array<double, 4>{-0.8, -0.66, -0.2, -0.08},
                                         std::array<double, 4>{0.36, 0.5, -0.2, -0.08}}) {
        // Lift outline as four stripes.
        const double w = 0.008;
        roof(b, {x0, 0, z0}, {x1, mark, z0 + w});
        roof(b, {x0, 0, z1 - w}, {x1, mark, z1});
        roof(b, {x0, 0, z0}, {x0 + w, mark, z1});
        roof(b, {x1 - w, 0, z0}, {x1, mark, z1});
    }
    // Landing spots along the island side and a hazard stripe at the bow end.
    for (int k = 0; k < 4; ++k) {
        const double x = -0.95 + 0.22 * k;
        roof(b, {x, 0, -0.17}, {x + 0.05, mark, -0.16});
        roof(b, {x + 0.02, 0, -0.19}, {x + 0.03, mark, -0.14});
    }
    roof(b, {0.53, 0, -0.2}, {0.55, mark, 0.2});

    // Run 4: island walls.
    b.beginRun("KIEV_3.BMP");
    walls(b, kIslandBase.lo, kIslandBase.hi, whole, 0.24);
    walls(b, kAftHouse.lo, kAftHouse.hi, whole, 0.24);
    // Run 5: the bridge's window band.
    b.beginRun("KIEV_31.BMP");
    walls(b, kBridge.lo, kBridge.hi, whole, 0.2);
    // Run 6: upper island and funnel.
    b.beginRun("KIEV_32.BMP");
    walls(b, kUpper.lo, kUpper.hi, whole, 0.24);
    walls(b, kFunnel.lo, kFunnel.hi, whole, 0.24);
    // Run 7: island roofs.
    b.beginRun("KIEV_33.BMP");
    for (const Block& k : {kIslandBase, kBridge, kUpper, kFunnel, kAftHouse}) roof(b, k.lo, k.hi);

    // Run 8: the rotating radar - a flat array on a short yoke at the mast top.
    b.beginRun("KIEV_4.BMP");
    b.pushPose(rotateAbout(kRadarAxis, {0, 1, 0}, radarAngle));
    b.box({kRadarAxis.x - 0.004, 0.40, kRadarAxis.z - 0.06}, {kRadarAxis.x + 0.004, 0.45, kRadarAxis.z + 0.06});
    b.popPose();

    // Run 9: uptakes and pipes on the funnel.
    b.beginRun("KIEV_TR.BMP");
    b.setCompactCaps(true);
    for (double x : {-0.11, -0.07}) {
        b.push(translate({x, 0, -0.175}));
        b.cylinder(0.016, 0.016, 0.27, 0.295, 8, whole, whole.sub(0.3, 0.3, 0.7, 0.7));
        b.pop();
    }
    // Run 10: masts - the main lattice mast carrying the radar, a second on the funnel.
    b.beginRun("KIEV_TR2.BMP");
    b.push(translate({kRadarAxis.x, 0, kRadarAxis.z}));
    b.cylinder(0.024, 0.009, 0.29, 0.40, 4, whole, whole, false, true, kPi / 4);
    b.pop();
    b.push(translate({-0.02, 0, -0.175}));
    b.cylinder(0.012, 0.005, 0.245, 0.36, 4, whole, whole, false, true, kPi / 4);
    b.pop();
    b.rod({-0.02, 0.34, -0.205}, {-0.02, 0.34, -0.145}, 0.003, 4, whole);  // yard
    // Run 11: railings and catwalks - around the forward deck and the island's gallery.
    b.beginRun("KIEV_TR3.BMP");
    const UvRect railFront = whole, railBack = whole;
    for (size_t i = 0; i + 1 < kForeDeck.size(); ++i) {
        const DeckStation& p = kForeDeck[i];
        const DeckStation& q = kForeDeck[i + 1];
        b.sheet({p.x, kDeckY, p.zr}, {q.x, kDeckY, q.zr}, {q.x, kDeckY + 0.012, q.zr}, {p.x, kDeckY + 0.012, p.zr},
                railFront, railBack, 0.001);
        b.sheet({q.x, kDeckY, q.zl}, {p.x, kDeckY, p.zl}, {p.x, kDeckY + 0.012, p.zl}, {q.x, kDeckY + 0.012, q.zl},
                railFront, railBack, 0.001);
    }
    b.box({-0.04, 0.24, -0.225}, {0.24, 0.246, -0.125});  // bridge wing gallery
    // Run 12: small dark fittings - radomes, sensors, anchors.
    b.beginRun("KIEV_TR4.BMP");
    for (const Vec3& p : {Vec3{0.05, 0.29, -0.19}, Vec3{0.15, 0.29, -0.16}, Vec3{-0.02, 0.36, -0.175}}) {
        b.push(translate(p));
        b.lathe({{0.0, 0.0}, {0.014, 0.004}, {0.014, 0.014}, {0.0, 0.026}}, 8, whole, 0, false);
        b.pop();
    }
    for (double side : {-1.0, 1.0}) b.box({0.93, 0.05, side * 0.075 - 0.008}, {0.97, 0.065, side * 0.075 + 0.008});

    // Run 13: the forward missile launchers, four pairs of long tubes raised
    // a little, outside the jet's strip or below its height there.
    b.beginRun("p1.BMP");
    for (int k = 0; k < 4; ++k) {
        const double z = (k < 2 ? -1.0 : 1.0) * (k % 2 ? 0.06 : 0.105);
        b.push(translate({0.6, kDeckY, z}) * rotateZ(6));
        b.box({0.0, 0.0, -0.018}, {0.24, 0.03, 0.018});
        b.pop();
    }
    // Run 14: small fittings - close-in weapons on the deck edges.
    b.beginRun("p2.BMP");
    for (const Vec3& p : {Vec3{0.5, kDeckY, -0.19}, Vec3{0.5, kDeckY, 0.19}, Vec3{-1.05, kDeckY, -0.17},
                          Vec3{-1.05, kDeckY, 0.186}, Vec3{0.3, 0.245, -0.14}}) {
        b.push(translate(p));
        b.cylinder(0.012, 0.01, 0.0, 0.016, 8, whole, whole);
        b.lathe({{0.011, 0.016}, {0.008, 0.028}, {0.0, 0.032}}, 8, whole, 0, false);
        b.pop();
    }
    // Run 15: gun mounts - two twin turrets on the forecastle.
    b.beginRun("p3.BMP");
    for (double z : {-0.045, 0.045}) {
        b.push(translate({0.9, kDeckY, z}));
        b.cylinder(0.028, 0.024, 0.0, 0.024, 10, whole, whole);
        b.pop();
        for (double dz : {-0.008, 0.008}) b.rod({0.915, kDeckY + 0.012, z + dz}, {0.99, kDeckY + 0.016, z + dz}, 0.003, 4, whole);
    }
    // Run 16: deck-edge structures - catwalks and the supports under the
    // angled deck's overhang.
    b.beginRun("p4.BMP");
    for (double side : {-1.0, 1.0})
        for (int k = 0; k < 6; ++k) {
            const double x = -0.95 + 0.28 * k;
            const double edge = side < 0 ? -0.2 : (x < 0.2 && x > -0.8 ? 0.27 : 0.2);
            b.box({x, kDeckY - 0.012, side < 0 ? edge - 0.02 : edge}, {x + 0.16, kDeckY - 0.008, side < 0 ? edge : edge + 0.02});
        }
    for (int k = 0; k < 5; ++k) {
        const double x = -0.75 + 0.22 * k;
        b.push(translate({x, kDeckUnder - 0.03, 0}));
        b.extrude({{-0.005, 0.03}, {-0.005, 0.0}, {0.005, 0.0}, {0.005, 0.03}}, 0.195, 0.27, whole, whole);
        b.pop();
    }
    // Run 17: boats stowed in recesses along the hull sides: sunk into the
    // hull, only their outer sides 2 mm proud of the dark recess.
    b.beginRun("p5.BMP");
    for (double side : {-1.0, 1.0})
        for (double x : {-0.5, -0.3, 0.1}) {
            const double inner = side * 0.186, outer = side * 0.201;
            b.box({x + 0.005, 0.055, std::min(inner, outer)}, {x + 0.085, 0.071, std::max(inner, outer)});
        }
    // Run 18: dark recesses, the deck's underside and the hangar openings.
    b.beginRun("p6.BMP");
    deckEdges(b, kFlightDeck, whole);
    {
        const DeckStation& s = kFlightDeck.front();
        panel4(b, {s.x, kDeckUnder, s.zl}, {s.x, kDeckUnder, s.zr}, {s.x, kDeckY, s.zr}, {s.x, kDeckY, s.zl}, whole,
               {-1, 0, 0});
    }
    for (size_t i = 0; i + 1 < kFlightDeck.size(); ++i) {
        // Underside of the deck where it overhangs the hull.
        const DeckStation& p = kFlightDeck[i];
        const DeckStation& q = kFlightDeck[i + 1];
        panel4(b, {p.x, kDeckUnder, p.zr}, {q.x, kDeckUnder, q.zr}, {q.x, kDeckUnder, 0.19}, {p.x, kDeckUnder, 0.19},
               whole, {0, -1, 0});
        panel4(b, {p.x, kDeckUnder, -0.19}, {q.x, kDeckUnder, -0.19}, {q.x, kDeckUnder, q.zl}, {p.x, kDeckUnder, p.zl},
               whole, {0, -1, 0});
    }
    for (double side : {-1.0, 1.0})
        for (double x : {-0.5, -0.3, 0.1})
            panel4(b, {x - 0.005, 0.05, side * 0.199}, {x + 0.095, 0.05, side * 0.199}, {x + 0.095, 0.077, side * 0.199},
                   {x - 0.005, 0.077, side * 0.199}, whole, {0, 0, side});

    // Run 19: bow and stern hull (and the transom).
    b.beginRun("KIEV_1.BMP");
    hullSides(b, bowFrom, kHull.size() - 1, kWaterband, kDeckUnder, false, kHullStrip, 0.09);
    {
        const Station& s = kHull.front();
        panel4(b, {s.x, kWaterband, -s.low}, {s.x, kWaterband, s.low}, {s.x, kDeckUnder, s.high}, {s.x, kDeckUnder, -s.high},
               whole, {-1, 0, 0});
        panel4(b, {s.x, 0, -s.low * 0.85}, {s.x, 0, s.low * 0.85}, {s.x, kWaterband, s.low}, {s.x, kWaterband, -s.low},
               whole.sub(0, 0, 1, 0.15), {-1, 0, 0});
        // The stem: the narrow bow end closed up to the deck.
        const Station& e = kHull.back();
        panel4(b, {e.x, 0, -e.low * 0.85}, {e.x, 0, e.low * 0.85}, {e.x, kDeckUnder, e.high}, {e.x, kDeckUnder, -e.high},
               whole, {1, 0, 0});
        const DeckStation& d = kForeDeck.back();
        panel4(b, {d.x, kDeckUnder, d.zl}, {d.x, kDeckUnder, d.zr}, {d.x, kDeckY, d.zr}, {d.x, kDeckY, d.zl}, whole,
               {1, 0, 0});
    }
    // Run 20: dead - its texture number is taken over by the city atlas.
    b.beginRun("KIEV_2.BMP");
    b.zeroTriangle(b.hiddenVertex(0.5, 0.5));
    // Run 21: the forward deck and its slab edges.
    b.beginRun("KIEV_VZ.BMP");
    deckTop(b, kForeDeck, kDeckY, 0.25);
    deckEdges(b, kForeDeck, whole.sub(0, 0.0, 1, 0.05));

    for (double x : {-1.12, 1.12})
        for (double z : {-0.3, 0.3}) b.anchor({x, 0.1, z});
    b.setHiddenPoint({0, 0.05, 0});
    return b.finish();
}

std::vector<Mesh> buildCarrier() {
    std::vector<Mesh> frames;
    for (int k = 0; k < 8; ++k) frames.push_back(buildFrame(51 + k, k));
    return frames;
}

const Registration carrier({51, 52, 53, 54, 55, 56, 57, 58}, buildCarrier, "aircraft carrier");

}  // namespace
}  // namespace art::mesh
