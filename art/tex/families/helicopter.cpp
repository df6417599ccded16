// helicopter: the coaxial attack helicopter's materials "KA50_*.BMP".
//
// A scaled atlas mesh drawn with NEAREST filtering: crisp pixels, gentle
// contrast. Rotor blades map s along the blade, so the yellow tip band sits
// at s > 0.9.
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// The skin: small blotches (about eight texels) in the low-contrast scheme,
// a faint mottle inside them and fine panel lines, so a belly that fills
// the frame shows paint detail instead of a few large stair-stepped blocks.
//
// The detailed set adds the skin a close pass shows: exhaust and oil
// streaks, worn paint, thin skin-panel joints between the seams and rivet
// lines beside them.
void camoSkin(Image& img, uint32_t seed) {
    const FineSurface skin{.seed = seed + 3, .speckle = 0.04f, .streaks = 0.07f, .streakLength = 3,
                           .panelX = 8, .panelY = 10.5f, .lineDepth = 0.35f, .rivetPitch = 0.75f,
                           .rivetLift = 0.30f};
    paintEach(img, [&](float px, float py) {
        const Rgb c = recipes::camo(px / 8.0f, py / 8.0f, seed, recipes::kHelicopter);
        const float mottle = 0.96f + 0.06f * valueNoise(px / 2.5f, py / 2.5f, seed + 2);
        return c * 1.15f * mottle * recipes::grain(px, py, seed + 1, 0.025f) * fineSurface(px, py, skin);
    });
    recipes::seams(img, 16, 21, 5, 3, 0.14f);
    for (int k = 0; k < 4; ++k) recipes::rivetRow(img, 1, 63, 3.0f + 21.0f * float(k) + 2.0f, 21, 0.06f);
}

// Fuselage: dark green-grey camouflage with panel lines and access hatches.
void paintFuselage(Image& img) {
    camoSkin(img, 5101);
    drawFrame(img, 34, 30, 46, 40, 1, rgb8(58, 66, 56));
    drawFrame(img, 8, 44, 20, 52, 1, rgb8(58, 66, 56));
    recipes::rivetRow(img, 2, 61, 12, 16, 0.1f);
}

// Tail boom and fins: the same scheme with a red-white-red band.
void paintTail(Image& img) {
    const int w = img.width();
    camoSkin(img, 5201);
    for (int i = 0; i < 3; ++i)
        drawRect(img, 0, 26 + 4.0f * float(i), float(w), 30 + 4.0f * float(i),
                 i == 1 ? rgb8(236, 236, 230) : rgb8(200, 40, 36));
    drawText(img, "21", 44, 6, 1, rgb8(220, 200, 60));
}

// Canopy: dark tinted panes separated by frame lines, a soft sky glint.
void paintCanopy(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float g = 0.12f + 0.1f * py / float(h) + 0.12f * std::exp(-std::pow((float(x - y) - 4) / 5.0f, 2));
        return Rgb{g * 0.8f, g, g * 1.25f};
    });
    const Rgb frame = rgb8(70, 80, 68);
    drawFrame(img, 0, 0, float(w), float(h), 2, frame);
    drawRect(img, float(w) / 2 - 1, 0, float(w) / 2 + 1, float(h), frame);
    drawRect(img, 0, float(h) * 0.45f, float(w), float(h) * 0.45f + 1.5f, frame);
}

// Rotor blade: dark grey, lighter leading edge, yellow tip band at s > 0.9.
void paintBlade(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        Rgb c = rgb8(58, 60, 62) * (0.9f + 0.25f * t);
        if (t > 0.85f) c = rgb8(92, 94, 96);
        if (s > 0.9f) c = rgb8(232, 196, 40) * (0.85f + 0.15f * t);
        if (x % 16 == 0 && s < 0.9f) c *= 0.85f;
        return c;
    });
}

// The stub wings' two areas in the right-hand strip (x 25..31): the top
// (rows 16..27) lit camouflage olive with a spanwise panel joint, a darker
// leading edge (low rows: the chord runs along t) and rivets; the
// underside and edges (rows 5..14) the same olive in shadow. Lines and
// rivets are measured from the sampling point, so in the detailed set they
// are half a texel wide and the rivets round heads.
void paintWingAreas(Image& img) {
    const auto near = [](float v, float at) { return std::fabs(v - at) < 0.3f; };
    paintBox(img, 25, 16, 32, 28, [&](float px, float py, Rgb) {
        Rgb c = rgb8(124, 132, 86) * recipes::grain(px, py, 5502, 0.05f);
        if (py < 17.5f) c = rgb8(82, 88, 60);            // leading edge
        if (near(px, 28)) c *= 0.7f;                       // panel joint across the chord
        if (near(py, 24)) c *= 0.78f;                      // flap line
        const int x = texel(px), y = texel(py);
        if ((x + y) % 5 == 0 && y > 18 && near(px, float(x)) && near(py, float(y))) c *= 0.9f;  // rivets
        return c;
    });
    paintBox(img, 25, 5, 32, 15, [&](float px, float py, Rgb) {
        Rgb c = rgb8(74, 80, 54) * recipes::grain(px, py, 5503, 0.05f);
        if (near(px, 28) || near(py, 10)) c *= 0.8f;
        return c;
    });
}

// Stub wings and rocket pods: olive with rows of tube mouths and pylons.
void paintPods(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        return rgb8(104, 112, 74) * recipes::grain(px, py, 5501, 0.05f);
    });
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const float cx = 5 + 7.3f * float(i), cy = 8 + 8.0f * float(j);
            drawDisc(img, cx, cy, 2.6f, rgb8(40, 42, 34));
            drawDisc(img, cx, cy, 1.4f, rgb8(18, 18, 16));
        }
    drawRect(img, 0, float(h) - 4, float(w), float(h) - 2, rgb8(66, 72, 50));
    paintWingAreas(img);
}

// Hubs, exhausts and wheels: flat dark metal with one lighter ring.
void paintHub(Image& img) {
    const float c = float(img.width()) / 2;
    paintEach(img, [](float px, float py) {
        return rgb8(52, 54, 56) * recipes::grain(px, py, 5601, 0.05f);
    });
    drawRing(img, c, c, 4, 5.5f, rgb8(112, 114, 116));
}

const PainterRegistration k1("KA50_1.BMP", paintFuselage);
const PainterRegistration k2("KA50_2.BMP", paintTail);
const PainterRegistration k3("KA50_3.BMP", paintCanopy);
const PainterRegistration k4("KA50_4.BMP", paintBlade);
const PainterRegistration k5("KA50_5.BMP", paintPods);
const PainterRegistration k52("KA50_52.BMP", paintHub);

}  // namespace
}  // namespace art::tex
