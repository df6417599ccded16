// Lighthouse, model 24 (display list 499): a red-and-white tower on a rock
// with a gallery, a glazed lantern and a dark red dome.
//
// The scenes hang four red beam cones 0.025 out from the lantern axis at
// model (-0.025, 0.16, 0), so the tower axis sits at x -0.025 and the
// glazing stays inside radius 0.02 there. Anchors at (+-0.15, +-0.47,
// +-0.15) keep the off-centre axis where it belongs after centring. One raw
// unit is 0.001 at this scale: nothing finer than a millimetre is modelled.
#include "mesh/registry.h"

namespace art::mesh {
namespace {

constexpr double kAxisX = -0.025;

Mesh buildLighthouse() {
    MeshBuilder b(24);
    b.setKeyLight({-0.4, 0.8, 0.45});
    b.push(translate({kAxisX, 0, 0}));

    // Run 0: the banded tower (upper three quarters of MAIAK-1), door facing +z.
    b.beginRun("MAIAK-1.BMP");
    {
        std::vector<ProfilePoint> tower;
        for (int i = 0; i <= 4; ++i) {
            const double f = i / 4.0;
            tower.push_back({0.064 - 0.029 * f, -0.385 + 0.485 * f});
        }
        // Phase so that s = 0.5 (door and windows) faces +z.
        b.lathe(tower, 16, UvRect::whole().sub(0, 0.26, 1, 1), -kPi / 2 - kPi, false);
    }

    // Run 1: lantern glazing.
    b.beginRun("MAIAK-2.BMP");
    b.lathe({{0.018, 0.12}, {0.018, 0.16}, {0.018, 0.2}}, 8, UvRect::whole(), 0, false);

    // Run 2: dome, roof rim and lightning rod.
    b.beginRun("MAIAK-4.BMP");
    {
        std::vector<ProfilePoint> dome{{0.0235, 0.2}, {0.02, 0.222}, {0.012, 0.241}, {0.0, 0.25}};
        b.lathe(dome, 12, UvRect::whole(), 0, true);
        // The rod's open foot is buried well inside the dome. It is thick
        // enough (8 mm tapering to 5) to stay an unbroken line from afar,
        // and samples only the dark metal so its tip shows no bright dot.
        b.lathe({{0.004, 0.244}, {0.0025, 0.3}, {0.0, 0.3}}, 4, UvRect::whole().sub(0.75, 0.1, 0.95, 0.4), 0,
                false);
        b.expectPoint("rod top", {kAxisX, 0.3, 0});
    }

    // Run 3: gallery deck and railing. The railing's outer and inner faces
    // are cut into sixteen panels, each mapping the whole railing picture
    // (one post, top and middle rail), so sixteen posts stand round the
    // gallery instead of a few smeared ones; a rim caps the top rail.
    b.beginRun("MAIAK-5.BMP");
    b.cylinder(0.047, 0.047, 0.1, 0.12, 16, UvRect::whole().sub(0, 0, 1, 0.3), UvRect::whole().sub(0, 0, 1, 0.3));
    {
        const UvRect panel = UvRect::whole().sub(0, 0.34, 1, 0.97);
        const int panels = 16;
        auto at = [](double r, double y, double a) { return Vec3{r * std::cos(a), y, -r * std::sin(a)}; };
        for (int i = 0; i < panels; ++i) {
            const double a0 = 2 * kPi * i / panels, a1 = 2 * kPi * (i + 1) / panels;
            b.quadFace(at(0.046, 0.12, a0), at(0.046, 0.12, a1), at(0.046, 0.137, a1), at(0.046, 0.137, a0), panel);
            b.quadFace(at(0.044, 0.12, a1), at(0.044, 0.12, a0), at(0.044, 0.137, a0), at(0.044, 0.137, a1), panel);
        }
    }
    b.lathe({{0.046, 0.137}, {0.044, 0.137}}, 16, UvRect::whole().sub(0, 0.91, 1, 0.97), 0, false);

    // Run 4: the rock (bottom quarter of MAIAK-1): a craggy mound round the
    // tower foot. The sea patch the lighthouse stands on dips into a pit at
    // the tower (world -0.3) and rises to 0 a little further out, so the
    // mound climbs to model -0.2 (world 0.0) to stand out of the pit as
    // broken rock instead of hiding under the patch's few large facets.
    // Its round foot is the widest ring; the crags above stay inside the
    // box (radius 0.125 toward -x).
    b.beginRun("MAIAK-1.BMP");
    {
        const int sides = 12;
        const double ys[4] = {-0.47, -0.33, -0.26, -0.2};
        const double rs[4] = {0.12, 0.095, 0.076, 0.058};
        std::vector<std::vector<Vec3>> rows;
        for (int k = 0; k < 4; ++k) {
            rows.emplace_back();
            for (int i = 0; i <= sides; ++i) {
                const double a = 2 * kPi * (i % sides) / sides;
                const double crag = 0.16 * std::sin(3 * a + 1.7 * k) * std::cos(2 * a - 1.3 * k) + 0.07 * std::sin(5 * a + k);
                const double lump = k == 0 ? 1.0 : 1.0 + crag;
                const double dy = k > 0 ? 0.018 * std::sin(4 * a + 2.1 * k) + 0.012 * std::cos(7 * a - k) : 0.0;
                rows.back().push_back({rs[k] * lump * std::cos(a), ys[k] + dy, -rs[k] * lump * std::sin(a)});
            }
        }
        const UvRect rock = UvRect::whole().sub(0, 0.02, 1, 0.23);
        b.beginPart();
        b.grid(rows, rock);
        // Bottom and top caps.
        std::vector<Vec3> bottom(rows[0].begin(), rows[0].end() - 1), top(rows[3].begin(), rows[3].end() - 1);
        std::vector<std::array<double, 2>> st;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * kPi * i / sides;
            st.push_back({0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)});
        }
        b.faceFacing(bottom, st, {0, -1, 0}, rock);
        // The crags make the top ring uneven: close it with a fan from the
        // axis, one facet per side, each turned up.
        const Vec3 peak{0, -0.19, 0};
        for (int i = 0; i < sides; ++i)
            b.faceFacing({peak, top[size_t(i)], top[size_t(i + 1) % top.size()]},
                         {{{0.5, 0.5}}, st[size_t(i)], st[size_t(i + 1) % st.size()]}, {0, 1, 0}, rock);
        b.endPart();
        b.expectPoint("tower foot", {kAxisX + 0.12, -0.47, 0});
    }
    b.pop();

    b.anchorBox({-0.15, -0.47, -0.15}, {0.15, 0.47, 0.15});
    return b.finish();
}

std::vector<Mesh> buildLighthouseFamily() { return {buildLighthouse()}; }

const Registration lighthouse({24}, buildLighthouseFamily, "lighthouse");

}  // namespace
}  // namespace art::mesh
