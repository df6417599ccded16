// launcher: the mobile missile launcher's materials "0.BMP" .. "9.BMP".
//
// Run k of the launcher's material list uses "k.BMP": tyres, hubs, cab
// glass, cab front, camouflaged body, erector steel, rams, missile body,
// nozzle, missile nose and fins. The missile matches the ascent missile's
// white-and-black paint so both scenes show the same weapon.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

// Tyre rubber: near-black with faint tread rows.
void paintTyre(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float v = (y % 2 == 0 ? 0.075f : 0.11f) + ((x + y) % 4 == 0 ? 0.01f : 0.0f);
        return Rgb{v, v, v * 1.05f};
    });
}

// Wheel hub: olive rim disc with a dark bolt ring on a grey-black tyre face.
void paintHub(Image& img) {
    const float c = 16;
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        return Rgb{0.09f, 0.09f, 0.09f} * recipes::grain(x, y, 5, 0.1f);
    });
    drawDisc(img, c, c, 12.5f, rgb8(120, 128, 78));
    drawRing(img, c, c, 11.5f, 12.5f, rgb8(80, 86, 52));
    drawDisc(img, c, c, 5.5f, rgb8(96, 102, 62));
    drawDisc(img, c, c, 2.5f, rgb8(40, 42, 30));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 3.14159265f / 4;
        drawDisc(img, c + 8 * std::cos(a), c + 8 * std::sin(a), 1.1f, rgb8(30, 30, 24));
    }
}

// Cab glass: flat dark blue-grey with one lighter reflection row.
void paintCabGlass(Image& img) {
    paintEach(img, [](float, float py) {
        const int y = texel(py);
        return y == 5 ? Rgb{0.22f, 0.26f, 0.32f} : Rgb{0.1f, 0.12f, 0.16f};
    });
}

// Cab front: olive panel, grille slats, two round headlights, bumper band.
void paintCabFront(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        return rgb8(124, 134, 80) * recipes::grain(x, y, 31, 0.05f);
    });
    drawRect(img, 9, 10, 23, 22, rgb8(40, 42, 30));
    for (int y = 11; y < 22; y += 2) drawRect(img, 9, float(y), 23, float(y) + 1, rgb8(96, 104, 64));
    for (float x : {4.5f, 27.5f}) {
        drawDisc(img, x, 16, 3.2f, rgb8(50, 50, 40));
        drawDisc(img, x, 16, 2.3f, rgb8(236, 232, 200));
    }
    drawRect(img, 0, 0, 32, 6, rgb8(46, 48, 36));
    drawRect(img, 0, 5, 32, 6, rgb8(90, 94, 60));
    drawRect(img, 0, 29, 32, 30, rgb8(84, 90, 56));
}

// Body camouflage with panel seams, in the modelling kit's shade bands.
void paintBody(Image& img) {
    recipes::paintBanded(img, "4.BMP", [](Image& band) {
        const int bw = band.width(), bh = band.height();
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            return recipes::camo(x / 14.0f, y / 9.0f, 41, recipes::kWoodland) * recipes::grain(x, y, 42, 0.06f);
        });
        recipes::seams(band, 32, 0, 0, 0, 0.3f);
        darkenEdges(band, 0, 0, bw, bh, 1.5f, 0.25f);
    });
}

// Erector steel: darker olive with rivets and a hazard stripe strip.
void paintErector(Image& img) {
    recipes::paintBanded(img, "5.BMP", [](Image& band) {
        const int bw = band.width(), bh = band.height();
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            return rgb8(92, 100, 62) * recipes::grain(x, y, 51, 0.06f);
        });
        const float sy = float(bh) * 0.62f, sh = std::max(3.0f, float(bh) * 0.12f);
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            if (y < int(sy) || y >= int(sy + sh)) return band.at(x, y);
            return ((x + y) / 4) % 2 == 0 ? rgb8(220, 186, 40) : rgb8(30, 30, 26);
        });
        recipes::rivetRow(band, 2, float(bw) - 3, 2, 12);
        recipes::seams(band, 16, 0, 0, 0, 0.2f);
        darkenEdges(band, 0, 0, bw, bh, 1.5f, 0.25f);
    });
}

// Rams and pipes: polished steel, lit across s so a cylinder reads round.
void paintRam(Image& img) {
    paintEach(img, [&](float px, float) {
        const int x = texel(px);
        const float s = (px + 0.5f) / float(img.width());
        const float v = 0.5f + 0.32f * std::sin(s * 3.14159265f) + (x == 6 ? 0.12f : 0.0f);
        return Rgb{v, v, v * 1.04f};
    });
}

// How much of the ascent missile's round shading the launcher's missile
// carries (see recipes::missileStage).
constexpr float kShadeDepth = 0.4f;

// Missile body: the ascent missile's paint. That missile is three stages,
// each mapping MISSILE1 once; this body maps the image once over its whole
// length, so the image holds three stages of MISSILE1's pattern along t:
// see recipes::missileStage; small stencil blocks on the lowest stage.
void paintMissileBody(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        return recipes::missileStage(s, t * 3 - std::floor(t * 3), kShadeDepth);
    });
    // A joint ring at the foot of every stage, on whole rows (a stage is not
    // a whole number of rows high, so the stage pattern can miss one).
    for (int k = 0; k < 3; ++k) {
        const float y = std::floor(float(k * h) / 3.0f) + 1;
        drawRect(img, 0, y, float(w), y + 1, {0.55f, 0.55f, 0.55f});
    }
    drawRect(img, 8, 14, 24, 15, {0.35f, 0.35f, 0.38f});
    drawRect(img, 8, 12, 18, 13, {0.35f, 0.35f, 0.38f});
    drawRect(img, 40, 3, 52, 4, {0.80f, 0.65f, 0.15f});
}

// Nozzle and soot: flat dark metal with a lighter centre texel.
void paintNozzle(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float v = (x == 4 && y == 4) ? 0.26f : (0.15f + 0.015f * float((x * 3 + y * 5) % 3));
        return Rgb{v, v, v * 1.08f};
    });
}

// Missile nose and fins: the ascent missile's nose (MISSILE2's rows): white
// with grey seam lines for t < 0.58, the red tip above, shaded round like
// the body; the fins (s 0..0.5, t 0.1..0.4) sit in the white part.
void paintNose(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px);
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        const float shade = lerp(1.0f, recipes::roundShade(s), kShadeDepth);
        if (t >= 0.58f) return Rgb{0.88f, 0.13f, 0.08f} * shade;
        const bool seam = x % (w / 2) == 0;
        return (seam ? Rgb{0.6f, 0.6f, 0.6f} : Rgb{0.92f, 0.92f, 0.88f}) * shade;
    });
}

const PainterRegistration r0("0.BMP", paintTyre);
const PainterRegistration r1("1.BMP", paintHub);
const PainterRegistration r2("2.BMP", paintCabGlass);
const PainterRegistration r3("3.BMP", paintCabFront);
const PainterRegistration r4("4.BMP", paintBody);
const PainterRegistration r5("5.BMP", paintErector);
const PainterRegistration r6("6.BMP", paintRam);
const PainterRegistration r7("7.BMP", paintMissileBody);
const PainterRegistration r8("8.BMP", paintNozzle);
const PainterRegistration r9("9.BMP", paintNose);

}  // namespace
}  // namespace art::tex
