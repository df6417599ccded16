// City street blocks, models 59..62 (slots 21..24), and their triangle
// orders 0..3: one 3.989 x 3.995 stretch of a night street with buildings
// on both sides. The show repeats blocks along x, alternating types 0 and 1
// (models 59 and 60); 61 and 62 are loaded but never seen.
//
// Block-local city units, centred on x and z by the loader (anchors pin the
// box to exactly +-1.9945 x +-1.9975), y not centred: street level is raw
// y 0. The road runs along x over z -0.23..+0.38 (centre line at +0.075),
// sidewalks 0.10 wide and 0.02 high, facades at z -0.33 and +0.48. Road,
// kerbs and sidewalks are cut into the same segments in every type so the
// street continues across block joints.
//
// Facades follow the city textures' grid: a texture covers 0.8 x 0.8 (one
// storey 0.1 high, eight storeys, the ground floor at t = 0), so a segment
// maps a part of the image and tall facades stack tiles that skip the
// ground-floor row. Every block is drawn with model 62's atlas, so each
// list is a prefix of the next (cells in catalogue order below); model 59
// may only use cells 0..8, model 60 and 61 cells 0..12.
//
// Painter's order: in part of the chase the city is drawn without a depth
// test, so each block's triangles are reordered (the triangle-order
// tables) into road and sidewalks first, then everything else from far to
// near as seen from beyond the block's +x end, then the two triangles that
// close the mesh. The triangle at T-2 carries, as its third corner, a
// vertex on a bright sign texel: the shell bursts that follow the city take
// their colour from it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kHalfX = 1.9945, kHalfZ = 1.9975;
constexpr double kRoadZ0 = -0.23, kRoadZ1 = 0.38;
constexpr double kNorthFacade = -0.33, kSouthFacade = 0.48;
constexpr double kKerb = 0.02;
constexpr double kTile = 0.8;  // a facade texture's width and height in city units

enum Cell {
    kRoad, kWalk, kOffice, kFlats, kGlass, kOld, kRoofs, kShopSign, kBankSign, kCasinoSign, kCinemaSign, kSideWall,
    kAwning, kMetal, kCellCount
};
const char* const kCellNames[kCellCount] = {"CITY_4.BMP",   "CITY_5.BMP",   "CITY_1.BMP",   "CITY_2.BMP",  "CITY_10.BMP",
                                            "CITY_12.BMP",  "CITY_3.BMP",   "CITY_SHO.BMP", "CITY_BAN.BMP", "CITY_CAS.BMP",
                                            "CITY_KIN.BMP", "CITY_6.BMP",   "CITY_7.BMP",   "CITY_8.BMP"};

struct Building {
    double x0, x1;  // along the street
    double height;
    Cell facade;
    double depth;
    double setbackAt = 0;  // > 0: the part above this height stands back
    Cell sign = kCellCount;  // a blade sign projecting over the sidewalk
    bool awning = false;
    int roofKit = 0;  // 0 none, 1 water tank, 2 antennas and boxes
    Cell roofSign = kCellCount;  // a lit billboard on the roof facing the street
};

struct Layout {
    std::vector<Building> north, south;
    int cells = 9;                // cells the list may use
    bool lampPostsMetal = false;  // lamp posts in cell 13 (model 62 only)
};

// Two types with clearly different skylines; 61 and 62 reuse them.
Layout layoutFor(int type) {
    Layout l;
    if (type == 0 || type == 3) {
        l.north = {{-kHalfX, -1.0, 1.8, kOffice, 1.2, 0, kShopSign, false, 1},
                   {-1.0, -0.2, 1.0, kOld, 1.0, 0, kBankSign, false, 2},
                   {-0.2, 1.0, 1.4, kFlats, 1.3, 0, kCellCount, false, 1},
                   {1.0, kHalfX, 2.6, kGlass, 1.5, 1.6, kCellCount, false, 2}};
        l.south = {{-kHalfX, -0.8, 2.2, kGlass, 1.4, 1.4, kCellCount, false, 2},
                   {-0.8, 0.1, 0.9, kOld, 1.0, 0, kShopSign, false, 0},
                   {0.1, 0.99, 1.6, kOffice, 1.2, 0, kBankSign, false, 1},
                   {0.99, kHalfX, 1.2, kFlats, 1.3, 0, kCellCount, false, 2}};
        l.north[2].roofSign = kShopSign;
        l.south[1].roofSign = kBankSign;
        l.cells = type == 0 ? 9 : 14;
        l.lampPostsMetal = type == 3;
        if (type == 3) {
            // The never-drawn variant uses every cell of the full list.
            l.north[1].sign = kCinemaSign;
            l.north[1].awning = true;
            l.south[2].sign = kCasinoSign;
        }
    } else {
        l.north = {{-kHalfX, -1.3, 1.1, kFlats, 1.1, 0, kCellCount, false, 1},
                   {-1.3, -0.2, 0.8, kOld, 1.0, 0, kCinemaSign, true, 2},
                   {-0.2, 1.1, 2.4, kOffice, 1.4, 1.5, kCellCount, false, 2},
                   {1.1, kHalfX, 1.3, kOld, 1.2, 0, kCasinoSign, true, 1}};
        l.south = {{-kHalfX, -1.1, 1.0, kOffice, 1.1, 0, kShopSign, false, 2},
                   {-1.1, 0.4, 1.9, kGlass, 1.4, 1.2, kCellCount, false, 1},
                   {0.4, 1.2, 1.5, kFlats, 1.2, 0, kCasinoSign, false, 2},
                   {1.2, kHalfX, 0.85, kOld, 1.0, 0, kShopSign, true, 0}};
        l.north[0].roofSign = kCinemaSign;
        l.south[3].roofSign = kCasinoSign;
        l.cells = 13;
    }
    return l;
}

// Geometry is collected per atlas cell and emitted in cell order.
using Emit = std::function<void(MeshBuilder&)>;
struct Collector {
    std::vector<Emit> cells[kCellCount];
    void add(Cell c, Emit e) { cells[c].push_back(std::move(e)); }
};

// A wall from (xa, za) to (xb, zb) between heights y0 and y1 facing
// `outward`, tiled like a facade; `ground` keeps the ground-floor row at the
// bottom tile.
void wall(Collector& out, Cell cell, double xa, double za, double xb, double zb, double y0, double y1, Vec3 outward,
          bool ground) {
    const double len = std::hypot(xb - xa, zb - za);
    const int nx = std::max(1, int(std::ceil(len / kTile - 1e-6)));
    const double span = len / nx / kTile;
    for (int i = 0; i < nx; ++i) {
        const double s0 = (i % 2) ? 1 - span : 0.0;
        const double fa = double(i) / nx, fb = double(i + 1) / nx;
        const double ax = xa + (xb - xa) * fa, az = za + (zb - za) * fa;
        const double bx = xa + (xb - xa) * fb, bz = za + (zb - za) * fb;
        double y = y0;
        bool first = ground;
        int level = 0;
        while (y < y1 - 1e-6) {
            // The ground tile shows the ground floor; the tiles above take five
            // storeys from a window that moves up and down the picture, so tall
            // facades do not repeat one pattern.
            const double t0 = first ? 0.0 : 0.125 * (1 + (level + i) % 3);
            const double h = std::min(y1 - y, first ? kTile : 0.5);
            const UvRect rect{s0, t0, s0 + span, t0 + h / kTile};
            const double yt = y + h;
            out.add(cell, [=](MeshBuilder& b) {
                panel4(b, {ax, y, az}, {bx, y, bz}, {bx, yt, bz}, {ax, yt, az}, rect, outward);
            });
            ++level;
            y = yt;
            first = false;
        }
    }
}

// A horizontal rectangle at height y facing up (or down), tiled every `tile`.
void flat(Collector& out, Cell cell, double x0, double x1, double z0, double z1, double y, double tile, bool up = true,
          UvRect rect = UvRect::whole()) {
    const int nx = std::max(1, int(std::round((x1 - x0) / tile))), nz = std::max(1, int(std::round((z1 - z0) / tile)));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const double a = x0 + (x1 - x0) * i / nx, c = x0 + (x1 - x0) * (i + 1) / nx;
            const double d = z0 + (z1 - z0) * j / nz, e = z0 + (z1 - z0) * (j + 1) / nz;
            out.add(cell, [=](MeshBuilder& b) {
                panel4(b, {a, y, d}, {c, y, d}, {c, y, e}, {a, y, e}, rect, {0, up ? 1.0 : -1.0, 0});
            });
        }
}

// Road, kerbs and sidewalks, cut into the same segments in every block.
void street(Collector& out) {
    const int roadSegments = 7, walkSegments = 10;
    for (int i = 0; i < roadSegments; ++i) {
        const double a = -kHalfX + 2 * kHalfX * i / roadSegments, c = -kHalfX + 2 * kHalfX * (i + 1) / roadSegments;
        out.add(kRoad, [=](MeshBuilder& b) {
            panel4(b, {a, 0, kRoadZ0}, {c, 0, kRoadZ0}, {c, 0, kRoadZ1}, {a, 0, kRoadZ1}, UvRect::whole(), {0, 1, 0});
        });
    }
    for (int i = 0; i < walkSegments; ++i) {
        const double a = -kHalfX + 2 * kHalfX * i / walkSegments, c = -kHalfX + 2 * kHalfX * (i + 1) / walkSegments;
        out.add(kWalk, [=](MeshBuilder& b) {
            // Sidewalk tops: t = 0 (the kerb stone) at the road edge.
            panel(b, {{a, kKerb, kRoadZ0}, {c, kKerb, kRoadZ0}, {c, kKerb, kNorthFacade}, {a, kKerb, kNorthFacade}},
                  {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, UvRect::whole(), {0, 1, 0});
            panel(b, {{a, kKerb, kRoadZ1}, {c, kKerb, kRoadZ1}, {c, kKerb, kSouthFacade}, {a, kKerb, kSouthFacade}},
                  {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, UvRect::whole(), {0, 1, 0});
            // Kerb faces toward the road.
            const UvRect kerb = UvRect::whole().sub(0, 0, 1, 0.09);
            panel4(b, {a, 0, kRoadZ0}, {c, 0, kRoadZ0}, {c, kKerb, kRoadZ0}, {a, kKerb, kRoadZ0}, kerb, {0, 0, 1});
            panel4(b, {a, 0, kRoadZ1}, {c, 0, kRoadZ1}, {c, kKerb, kRoadZ1}, {a, kKerb, kRoadZ1}, kerb, {0, 0, -1});
        });
    }
}

// A pedestrian crossing at x: light stripes along the traffic, painted a
// hair above the road with the sidewalk's kerb-stone texels.
void crossing(Collector& out, double x) {
    const UvRect paint = UvRect::whole().sub(0.1, 0.01, 0.9, 0.08);
    for (double z = kRoadZ0 + 0.03; z + 0.035 < kRoadZ1 - 0.02; z += 0.07)
        out.add(kWalk, [=](MeshBuilder& b) {
            panel4(b, {x - 0.09, 0.0015, z}, {x + 0.09, 0.0015, z}, {x + 0.09, 0.0015, z + 0.035},
                   {x - 0.09, 0.0015, z + 0.035}, paint, {0, 1, 0});
        });
}

// A closed box in one cell, every face mapping `rect`.
void block(Collector& out, Cell cell, Vec3 lo, Vec3 hi, UvRect rect = UvRect::whole()) {
    out.add(cell, [=](MeshBuilder& b) { b.box(lo, hi, rect); });
}

// A side wall at x from the facade (z = face) back to z = back, facing
// `outward`, with the part a neighbour of height `coverTop` and depth
// `coverDepth` stands against left out: no viewpoint in the street sees it,
// and leaving it out spares the rasteriser the biggest overdraw of the
// street views, which look straight at the side walls.
void sideWall(Collector& out, Cell cell, double x, double face, double back, double dir, double top, Vec3 outward,
              double coverTop, double coverDepth) {
    const bool towardFace = outward.x > 0;  // keeps the wall's winding: +x walls run face -> back
    const double depth = std::fabs(back - face);
    const double hidden = std::min(coverTop, top), covered = std::min(coverDepth, depth);
    auto segment = [&](double za, double zb, double y0) {
        if (y0 >= top - 1e-6 || std::fabs(zb - za) < 1e-6) return;
        if (towardFace)
            wall(out, cell, x, za, x, zb, y0, top, outward, false);
        else
            wall(out, cell, x, zb, x, za, y0, top, outward, false);
    };
    const double split = face + dir * covered;
    segment(face, split, hidden);
    segment(split, back, 0.0);
}

void building(Collector& out, const Building& k, bool north, const Layout& l, const Building* left,
              const Building* right) {
    const double face = north ? kNorthFacade : kSouthFacade;
    const double dir = north ? -1.0 : 1.0;  // from the street into the block
    const double back = face + dir * k.depth;
    const Vec3 toStreet{0, 0, -dir};
    const Cell side = l.cells > kSideWall ? kSideWall : k.facade;
    const bool ground = k.facade != kGlass;
    const double lowTop = k.setbackAt > 0 ? k.setbackAt : k.height;

    // Street facade, side walls, back wall and roof of the main mass.
    wall(out, k.facade, north ? k.x0 : k.x1, face, north ? k.x1 : k.x0, face, 0, lowTop, toStreet, ground);
    auto lowTopOf = [](const Building* n) { return n ? (n->setbackAt > 0 ? n->setbackAt : n->height) : 0.0; };
    sideWall(out, side, k.x0, face, back, dir, lowTop, {-1, 0, 0}, lowTopOf(left), left ? left->depth : 0.0);
    sideWall(out, side, k.x1, face, back, dir, lowTop, {1, 0, 0}, lowTopOf(right), right ? right->depth : 0.0);
    wall(out, side, k.x0, back, k.x1, back, 0, lowTop, {0, 0, dir}, false);
    flat(out, kRoofs, k.x0, k.x1, std::min(face, back), std::max(face, back), lowTop, 0.5);
    // Parapet along the street edge of the roof.
    {
        const double z0 = north ? face - 0.025 : face, z1 = north ? face : face + 0.025;
        block(out, kRoofs, {k.x0, lowTop, z0}, {k.x1, lowTop + 0.03, z1}, UvRect::whole().sub(0, 0, 1, 0.2));
    }
    // The set-back upper part.
    if (k.setbackAt > 0) {
        const double f2 = face + dir * 0.18, b2 = back - dir * 0.1;
        const double x0 = k.x0 + 0.08, x1 = k.x1 - 0.08;
        wall(out, k.facade, north ? x0 : x1, f2, north ? x1 : x0, f2, lowTop, k.height, toStreet, false);
        wall(out, side, x0, b2, x0, f2, lowTop, k.height, {-1, 0, 0}, false);
        wall(out, side, x1, f2, x1, b2, lowTop, k.height, {1, 0, 0}, false);
        wall(out, side, x0, b2, x1, b2, lowTop, k.height, {0, 0, dir}, false);
        flat(out, kRoofs, x0, x1, std::min(f2, b2), std::max(f2, b2), k.height, 0.5);
    }
    const double roofY = k.height;
    const double rx0 = k.x0 + 0.2, rz = face + dir * (k.setbackAt > 0 ? 0.5 : 0.35);
    // Roof kit: a water tank on legs, or antennas and plant boxes.
    if (k.roofKit == 1) {
        const Cell tankCell = kRoofs;  // the side walls' texture has windows
        out.add(tankCell, [=](MeshBuilder& b) {
            b.setCompactCaps(true);
            b.push(translate({rx0 + 0.08, roofY, rz}));
            b.cylinder(0.07, 0.07, 0.06, 0.2, 8, UvRect::whole(), UvRect::whole(), true, false);
            b.lathe({{0.075, 0.2}, {0.0, 0.26}}, 8, UvRect::whole(), 0, true);
            for (int i = 0; i < 4; ++i) {
                const double a = kPi / 4 + i * kPi / 2;
                b.box({0.05 * std::cos(a) - 0.006, 0, 0.05 * std::sin(a) - 0.006},
                      {0.05 * std::cos(a) + 0.006, 0.06, 0.05 * std::sin(a) + 0.006});
            }
            b.pop();
            b.setCompactCaps(false);
        });
    } else if (k.roofKit == 2) {
        block(out, kRoofs, {rx0, roofY, rz - 0.08}, {rx0 + 0.22, roofY + 0.08, rz + 0.08});
        block(out, kRoofs, {rx0 + 0.32, roofY, rz - 0.05}, {rx0 + 0.42, roofY + 0.05, rz + 0.05});
        out.add(kRoofs, [=](MeshBuilder& b) {
            b.rod({rx0 + 0.1, roofY + 0.08, rz}, {rx0 + 0.1, roofY + 0.45, rz}, 0.006, 4, UvRect::whole().sub(0, 0, 0.3, 1));
            b.rod({rx0 + 0.03, roofY + 0.3, rz}, {rx0 + 0.17, roofY + 0.3, rz}, 0.004, 4, UvRect::whole().sub(0, 0, 0.3, 1));
        });
    }
    // A lit billboard on the (lower) roof, facing the street.
    if (k.roofSign < l.cells) {
        const double cx = (k.x0 + k.x1) / 2, z = face + dir * 0.12, baseY = lowTop;
        out.add(k.roofSign, [=](MeshBuilder& b) {
            b.push(translate({cx, baseY, z}));
            b.box({-0.17, 0.08, -0.006}, {0.17, 0.42, 0.006});
            b.pop();
        });
        for (double lx : {-0.12, 0.12})
            block(out, kRoofs, {cx + lx - 0.01, baseY, z - 0.01}, {cx + lx + 0.01, baseY + 0.08, z + 0.01},
                  UvRect::whole().sub(0, 0, 0.3, 1));
    }
    // A blade sign over the sidewalk, readable along the street.
    if (k.sign < kCellCount && k.sign < l.cells) {
        const double z0 = north ? face : face - 0.16, z1 = north ? face + 0.16 : face;
        for (double x : {k.x0 + 0.12, k.x1 - 0.12}) block(out, k.sign, {x - 0.008, 0.18, z0}, {x + 0.008, 0.42, z1});
    }
    // A striped awning over the shopfront.
    if (k.awning && l.cells > kAwning) {
        const double x0 = k.x0 + 0.05, x1 = k.x1 - 0.05;
        out.add(kAwning, [=](MeshBuilder& b) {
            const UvRect canvas = UvRect::whole().sub(0, 0.55, 1, 1);
            const double zf = face - dir * 0.09;
            panel4(b, {x0, 0.13, face}, {x1, 0.13, face}, {x1, 0.105, zf}, {x0, 0.105, zf}, canvas, {0, 1, -dir});
            panel4(b, {x0, 0.13, face}, {x1, 0.13, face}, {x1, 0.105, zf}, {x0, 0.105, zf}, canvas, {0, -1, dir});
            panel4(b, {x0, 0.085, zf}, {x1, 0.085, zf}, {x1, 0.105, zf}, {x0, 0.105, zf}, canvas, {0, 0, -dir});
        });
    }
}

// Street lamps along both sidewalks: a post, an arm over the kerb and a
// bright lamp head (the office texture's lit entrance).
void lampPosts(Collector& out, const Layout& l) {
    // Posts in dark metal: cell 13 where the list has it, else the dark
    // grey door frame of the awnings' image, else the roofs' grey.
    const Cell post = l.lampPostsMetal ? kMetal : (l.cells > kAwning ? kAwning : kRoofs);
    const UvRect postRect = post == kAwning ? UvRect::whole().sub(0.02, 0.02, 0.2, 0.45) : UvRect::whole();
    const UvRect lit = UvRect::whole().sub(0.4, 0.01, 0.6, 0.09);
    for (double x : {-1.5, -0.5, 0.5, 1.5})
        for (bool north : {true, false}) {
            const double z = north ? kRoadZ0 - 0.03 : kRoadZ1 + 0.03, dz = north ? 0.1 : -0.1;
            block(out, post, {x - 0.008, kKerb, z - 0.008}, {x + 0.008, 0.5, z + 0.008}, postRect);
            block(out, post, {x - 0.006, 0.49, std::min(z, z + dz)}, {x + 0.006, 0.5, std::max(z, z + dz)}, postRect);
            block(out, kOffice, {x - 0.02, 0.47, z + dz - 0.015}, {x + 0.02, 0.49, z + dz + 0.015}, lit);
        }
}

Mesh buildBlock(int model, int type) {
    MeshBuilder b(model);
    const Layout l = layoutFor(type);
    Collector out;
    street(out);
    crossing(out, type % 2 == 0 ? -0.6 : 0.75);
    // Neighbours within the block only: the blocks' end walls stay whole,
    // since the side view draws a single block.
    for (bool north : {true, false}) {
        const std::vector<Building>& side = north ? l.north : l.south;
        for (size_t n = 0; n < side.size(); ++n)
            building(out, side[n], north, l, n > 0 ? &side[n - 1] : nullptr, n + 1 < side.size() ? &side[n + 1] : nullptr);
    }
    lampPosts(out, l);

    int burstCorner = -1;
    for (int c = 0; c < l.cells; ++c) {
        b.beginRun(kCellNames[c]);
        for (const Emit& e : out.cells[c]) e(b);
        // The padding after the last run walks this run's cell: its hidden
        // burst-colour vertex sits on a bright white or lit texel of it.
        if (c == l.cells - 1) {
            const Cell last = Cell(c);
            if (last == kBankSign)
                burstCorner = b.hiddenVertex(13.5 / 32, 7.5 / 32);  // the white emblem
            else if (last == kAwning)
                burstCorner = b.hiddenVertex(2.5 / 16, 12.5 / 16);  // a white canvas stripe
            else
                burstCorner = b.hiddenVertex(0.5, 0.5);
        }
    }
    for (double x : {-kHalfX, kHalfX})
        for (double z : {-kHalfZ, kHalfZ}) b.anchor({x, 0.01, z});
    b.setHiddenPoint({0, 0.01, 0});
    double top = 0;
    for (const auto* side : {&l.north, &l.south})
        for (const Building& k : *side) top = std::max(top, k.height + (k.roofKit == 1 ? 0.26 : k.roofKit == 2 ? 0.45 : 0.03));
    b.expectBox({-kHalfX, 0, -kHalfZ}, {kHalfX, top, kHalfZ});
    MeshBuilder::FinishOptions options;
    options.lastDrawnCorner = burstCorner;
    Mesh mesh = b.finish(options);
    // Painter's order for the drawing without depth test.
    const int count = int(mesh.triangles.size());
    const Vec3 eye{2.9, 0.67, 0.08};
    std::vector<int> zero, ground, rest;
    for (int i = 0; i < count - 2; ++i) {
        const Triangle& t = mesh.triangles[size_t(i)];
        if (t.kind != TriangleKind::Real)
            zero.push_back(i);
        else if (i < mesh.runs[2].first)
            ground.push_back(i);
        else
            rest.push_back(i);
    }
    std::vector<double> distance(size_t(count), 0.0);
    for (int i : rest) {
        const Triangle& t = mesh.triangles[size_t(i)];
        const Vec3 c = (mesh.vertices[size_t(t.a)].p + mesh.vertices[size_t(t.b)].p + mesh.vertices[size_t(t.c)].p) *
                       (1.0 / 3.0);
        distance[size_t(i)] = length(c - eye);
    }
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int c) { return distance[size_t(a)] > distance[size_t(c)]; });
    mesh.drawOrder = zero;
    mesh.drawOrder.insert(mesh.drawOrder.end(), ground.begin(), ground.end());
    mesh.drawOrder.insert(mesh.drawOrder.end(), rest.begin(), rest.end());
    mesh.drawOrder.push_back(count - 2);
    mesh.drawOrder.push_back(count - 1);
    return mesh;
}

std::vector<Mesh> buildType0() { return {buildBlock(59, 0)}; }
std::vector<Mesh> buildType1() { return {buildBlock(60, 1)}; }
std::vector<Mesh> buildType2() { return {buildBlock(61, 2)}; }
std::vector<Mesh> buildType3() { return {buildBlock(62, 3)}; }

const Registration city0({59}, buildType0, "city block type 0");
const Registration city1({60}, buildType1, "city block type 1");
const Registration city2({61}, buildType2, "city block type 2");
const Registration city3({62}, buildType3, "city block type 3");

}  // namespace
}  // namespace art::mesh
