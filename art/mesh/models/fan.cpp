// Ceiling fan, model 46 (flat slot 0): four pitched blades on a motor drum
// hanging from a rod, seen from below in the tunnel hall.
//
// The fan is drawn at y 1.35, above the vault's apex (1.30), so it hangs on
// a rod whose top disappears in the vault and its blades sit low (y -0.215,
// world 1.135) where the vault still clears their tips. A flat mesh's box
// is taken over triangle corners only, so the design itself is symmetric:
// rod top +0.23 against the finial tip -0.23, blade tips +-0.35 on x and z.
//
// VINT_TXT.BMP holds the blade metal and the dark hub metal side by side
// (tex layouts): blades map s from root to tip and t across the chord.
#include "mesh/panels.h"
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kBladeY = -0.215;
constexpr double kBladeRoot = 0.075, kBladeTip = 0.35;
constexpr double kBladeHalfChord = 0.035, kBladeHalfThick = 0.003;
constexpr double kPitch = 12;

Mesh buildFan() {
    MeshBuilder b(46);
    b.setKeyLight({0.2, -1.0, 0.3});  // seen from below: the undersides are the lit ones
    b.beginRun("VINT_TXT.BMP", false);  // flat meshes draw every triangle: no run head
    b.setCompactCaps(true);
    const UvRect hub = rectOf(tex::layouts::kFanHub), blade = rectOf(tex::layouts::kFanBlade);

    // Rod (hexagonal) from inside the vault down to the drum.
    b.cylinder(0.008, 0.008, -0.155, 0.23, 6, hub, hub, false, true);
    // Motor drum with a slight taper and the finial under it.
    b.cylinder(0.05, 0.044, -0.19, -0.15, 12, hub, hub, true, true);
    b.lathe({{0.0, -0.23}, {0.014, -0.205}, {0.03, -0.19}}, 6, hub, 0, false);

    for (int k = 0; k < 4; ++k) {
        b.push(rotateY(90.0 * k));
        // Bracket from the drum to the blade root.
        b.box({0.035, -0.204, -0.008}, {kBladeRoot + 0.03, -0.196, 0.008}, hub);
        // The blade: a thin closed box along +x, pitched about its long axis.
        b.push(translate({0, kBladeY, 0}) * rotateX(kPitch));
        const Vec3 lo{kBladeRoot, -kBladeHalfThick, -kBladeHalfChord}, hi{kBladeTip, kBladeHalfThick, kBladeHalfChord};
        b.beginPart(true);
        // Underside and top map the whole picture, s along the blade.
        b.quadFace({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, blade);
        b.quadFace({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, blade);
        // Edges sample the picture's dark border rows.
        const UvRect edge = blade.sub(0, 0.0, 1, 0.06);
        b.quadFace({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, edge);
        b.quadFace({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, edge);
        b.quadFace({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, edge);
        b.quadFace({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, edge);
        b.endPart();
        b.pop();
        b.pop();
    }
    return b.finish();
}

std::vector<Mesh> buildFanFamily() { return {buildFan()}; }

const Registration fan({46}, buildFanFamily, "ceiling fan");

}  // namespace
}  // namespace art::mesh
