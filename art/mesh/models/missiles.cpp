// Flat-slot missiles, nose toward +y, centred on the origin:
//   model 50 (display list 312): the small finned rocket, 0.30 long, nozzle
//     exit at y -0.15 where the trails start;
//   model 33 (display list 58): the big ballistic missile of the launch,
//     1.32 long, nozzle exit at y -0.66 where the exhaust stream starts,
//     three stages with joint rings and large swept fins.
// Flat meshes draw every triangle and keep per-vertex incidence lists, so
// vertices are shared (12 segments, apices named 12 times at most), thin
// fins are double-sided on shared vertices, and padding sits on distinct
// hidden vertices. Model 50's last vertex, which is also the last corner of
// its last triangle, carries the orange glow of MISSILE2 for the shell
// bursts that follow the rockets.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

struct MissileDesign {
    int model;
    double radius;
    double bodyBottom, bodyTop;        // MISSILE1 body from / to (y)
    std::vector<double> bodyRings;      // extra ring heights inside the body
    std::vector<ProfilePoint> nose;     // from the body top to the apex
    std::vector<ProfilePoint> tail;     // from the exit centre up to the body bottom
    double finLow, finHigh, finSpan;    // tail fins: root y range, outer edge radius
    double finTipLow, finTipHigh;       // outer edge y range
    double canardY, canardSpan;         // 0 span = no canards
    int sides;
};

void buildBody(MeshBuilder& b, const MissileDesign& d) {
    // Run 0: the body, shared rings.
    b.beginRun("MISSILE1.BMP", false);
    std::vector<ProfilePoint> body{{d.radius, d.bodyBottom}};
    for (double y : d.bodyRings) body.push_back({d.radius, y});
    body.push_back({d.radius, d.bodyTop});
    b.lathe(body, d.sides, UvRect::whole(), 0, false);

    // Run 1: nose, nozzle end, fins and canards.
    b.beginRun("MISSILE2.BMP", false);
    const int part = b.newPart(true);
    b.usePart(part);
    b.lathe(d.nose, d.sides, UvRect::whole().sub(0, 0.83, 1, 1), 0, false);
    b.lathe(d.tail, d.sides, UvRect::whole().sub(0, 0.03, 0.7, 0.45), 0, false);
    b.endPart();
    const UvRect finRect = UvRect::whole().sub(0.1, 0.55, 0.45, 0.75);
    for (int f = 0; f < 4; ++f) {
        b.push(rotateY(45 + 90 * f));
        b.sheetShared({d.radius * 0.98, d.finLow, 0}, {d.finSpan, d.finTipLow, 0}, {d.finSpan, d.finTipHigh, 0},
                      {d.radius * 0.98, d.finHigh, 0}, finRect);
        if (d.canardSpan > 0)
            b.sheetShared({d.radius * 0.98, d.canardY - 0.012, 0}, {d.canardSpan, d.canardY - 0.008, 0},
                          {d.canardSpan, d.canardY - 0.002, 0}, {d.radius * 0.98, d.canardY + 0.004, 0}, finRect);
        b.pop();
    }
}

std::vector<Mesh> buildSmallMissile() {
    MissileDesign d;
    d.model = 50;
    d.radius = 0.018;
    d.bodyBottom = -0.128;
    d.bodyTop = 0.07;
    d.bodyRings = {-0.08, -0.03, 0.02};
    d.nose = {{d.radius, 0.07}, {0.0155, 0.1}, {0.0095, 0.128}, {0.0, 0.15}};
    d.tail = {{0.0, -0.15}, {0.0105, -0.15}, {0.0145, -0.143}, {d.radius, -0.128}};
    // Broad tail fins and canards, so the rocket reads as finned from afar.
    d.finLow = -0.125;
    d.finHigh = -0.05;
    d.finSpan = 0.062;
    d.finTipLow = -0.132;
    d.finTipHigh = -0.09;
    d.canardY = 0.08;
    d.canardSpan = 0.037;
    d.sides = 12;
    MeshBuilder b(50);
    buildBody(b, d);
    const int glow = b.hiddenVertex(0.906, 0.094);  // the hot texel of MISSILE2
    b.expectPoint("nozzle exit", {0, -0.15, 0});
    b.expectPoint("nose", {0, 0.15, 0});
    MeshBuilder::FinishOptions options;
    options.finalCorner = glow;
    Mesh m = b.finish(options);
    moveVertexLast(m, glow);
    return {m};
}

// The ascent missile fills the frame, so it carries more than the small
// one: three stages, each its own lathe so that MISSILE1's grey joint row
// (t 0.05..0.08) lands just above every stage joint as a ring and the roll
// bands repeat per stage; fins of a real size, swept, reaching well past
// the body; an ogive nose and a dark nozzle cone closing the tail.
std::vector<Mesh> buildAscentMissile() {
    constexpr double radius = 0.06;
    constexpr int sides = 12;
    MeshBuilder b(33);
    // Run 0: the stages. The first stage's joint ring sits at the tail.
    b.beginRun("MISSILE1.BMP", false);
    const double joints[] = {-0.6, -0.3, 0.04, 0.34};
    for (int k = 0; k < 3; ++k)
        b.lathe({{radius, joints[k]}, {radius, joints[k + 1]}}, sides, UvRect::whole(), 0, false);

    // Run 1: nose, nozzle cone and fins.
    b.beginRun("MISSILE2.BMP", false);
    const int part = b.newPart(true);
    b.usePart(part);
    b.lathe({{radius, 0.34}, {0.042, 0.52}, {0.0, 0.66}}, sides, UvRect::whole().sub(0, 0.55, 1, 1), 0, false);
    b.lathe({{0.0, -0.655}, {radius, -0.6}}, sides, UvRect::whole().sub(0, 0.03, 0.7, 0.45), 0, false);
    b.endPart();
    // Fins: root from the tail up 0.26, the outer edge 0.10 out from the
    // body, swept back and reaching just below the tail.
    const UvRect finRect = UvRect::whole().sub(0.1, 0.55, 0.45, 0.75);
    for (int f = 0; f < 4; ++f) {
        b.push(rotateY(45 + 90 * f));
        b.sheetShared({radius * 0.98, -0.6, 0}, {0.16, -0.64, 0}, {0.16, -0.52, 0}, {radius * 0.98, -0.34, 0},
                      finRect);
        b.pop();
    }
    b.expectPoint("nozzle exit", {0, -0.655, 0});
    b.expectPoint("nose", {0, 0.66, 0});
    return {b.finish()};
}

const Registration smallMissile({50}, buildSmallMissile, "small missile");
const Registration ascentMissile({33}, buildAscentMissile, "ascent missile");

}  // namespace
}  // namespace art::mesh
