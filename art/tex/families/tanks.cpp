// tanks: the main battle tank ("T90_*.BMP") and the far-side desert tank
// ("ABR_*.BMP", which also wears "T90_3.BMP" tracks).
//
// Both tanks are atlas meshes drawn with NEAREST filtering, so these are
// crisp pixel art with low contrast at high frequency (far tanks shimmer
// otherwise). Cylinders map s around and t along their axis: barrels carry
// their sleeve bands across t and the muzzle at t = 1; track belts repeat
// their links along s.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const Rgb kOlive = rgb8(112, 122, 70);
const Rgb kSand = rgb8(214, 186, 132);

// Camouflaged steel: blotches, faint grain, panel seams. The detailed set
// adds what a close view shows: chipped, streaked paint, thin plate joints
// between the seams and bolt heads along them.
void camoPlate(Image& img, uint32_t seed, const recipes::Palette& palette, float blotch, float dim,
               int seamX, int seamY) {
    const FineSurface wear{.seed = seed + 2, .speckle = 0.10f, .streaks = 0.12f, .streakLength = 2.5f,
                           .panelX = 16, .panelY = 12, .lineDepth = 0.45f, .rivetPitch = 2, .rivetLift = 0.30f};
    paintEach(img, [&](float px, float py) {
        const Rgb c = recipes::camo(px / blotch, py / blotch, seed, palette);
        return c * dim * recipes::grain(px, py, seed + 1, 0.04f) * fineSurface(px, py, wear);
    });
    recipes::seams(img, seamX, seamY, 0, 0, 0.22f);
}

// Hull deck and turret top, in the shade bands the tank's faces pick.
void paintT90Top(Image& img) {
    recipes::paintBanded(img, "T90_1.BMP", [](Image& band) {
        camoPlate(band, 3101, recipes::kWoodlandSoft, 18, 1.05f, 32, 0);
        recipes::rivetRow(band, 3, float(band.width()) - 4, float(band.height()) - 3, 16, 0.12f);
        darkenEdges(band, 0, 0, band.width(), band.height(), 2, 0.25f);
    });
}

// Hull and turret sides: the same scheme a little darker, a bolt row along
// the skirt's upper edge.
void paintT90Side(Image& img) {
    const int w = img.width(), h = img.height();
    camoPlate(img, 3201, recipes::kWoodlandSoft, 18, 0.88f, 32, 0);
    drawRect(img, 0, float(h) * 0.70f, float(w), float(h) * 0.70f + 2, rgb8(60, 64, 40));
    recipes::rivetRow(img, 3, float(w) - 4, float(h) * 0.70f + 5, 20, 0.14f);
    recipes::rivetRow(img, 3, float(w) - 4, 4, 20, 0.14f);
    darkenEdges(img, 0, 0, w, h, 2, 0.3f);
}

// Track links: dark grey-brown plates repeating along s, lighter pins,
// a little mud.
void paintTrack(Image& img) {
    const int h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const int link = x % 8;
        Rgb c = rgb8(70, 64, 56);
        if (link == 0) c = rgb8(34, 32, 30);                                  // gap
        else if (link == 1 || link == 7) c = rgb8(52, 48, 42);                // plate edge
        else if (link == 4 && (y % (h / 4)) < 2) c = rgb8(120, 116, 106);     // pins
        if (y % 16 == 8 && link > 1 && link < 7) c = c * 1.2f;                // grousers
        const float mud = valueNoise(px / 6.0f, py / 6.0f, 3301);
        return mix(c, rgb8(96, 78, 54), smoothstep(0.6f, 0.8f, mud) * 0.7f);
    });
}

// Road wheel: dark rubber tyre ring, olive disc, hub with bolts.
void paintRoadWheel(Image& img) {
    const float c = float(img.width()) / 2;
    paintEach(img, [](float, float) { return rgb8(28, 28, 26); });
    drawDisc(img, c, c, c - 1, rgb8(40, 40, 38));
    drawDisc(img, c, c, c - 7, kOlive * 0.95f);
    drawRing(img, c, c, c - 14, c - 12, kOlive * 0.7f);
    drawDisc(img, c, c, 8, kOlive * 0.8f);
    drawDisc(img, c, c, 3, rgb8(40, 42, 30));
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 3.14159265f / 3;
        drawDisc(img, c + 5.5f * std::cos(a), c + 5.5f * std::sin(a), 1.0f, rgb8(150, 156, 110));
    }
}

// Reactive armour: rows of boxy blocks in camouflage with dark gaps.
void paintArmourBlocks(Image& img) {
    const int w = img.width(), h = img.height();
    camoPlate(img, 3401, recipes::kWoodlandSoft, 16, 1.0f, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bx = x % 16, by = y % 12;
            Rgb& p = img.at(x, y);
            if (bx == 0 || by == 0) p = p * 0.45f;
            else if (bx == 1 || by == 11) p = p * 1.15f;  // lit top-left edge
            else if (bx == 15 || by == 1) p = p * 0.8f;
        }
}

// Glacis plate: camouflaged front plate. s runs up the plate (from the
// nose), t across the hull's width. The headlights sit on the two corners
// of the upper glacis, over the tracks, where the armour block leaves the
// plate bare: small lamps sunk in dark housings behind a guard bar, their
// glass a dim yellow-grey with one glint, so they read as lamps and not as
// white patches. Tow hooks at the nose, a weld seam along it.
void paintGlacis(Image& img) {
    const int h = img.height();
    camoPlate(img, 3501, recipes::kWoodlandSoft, 12, 0.95f, 0, 0);
    drawRect(img, 0, 0, 1.5f, float(h), rgb8(50, 54, 34));  // weld seam at the nose
    for (float t : {2.6f, float(h) - 2.6f}) {
        drawRect(img, 10, t - 2.6f, 21, t + 2.6f, rgb8(34, 36, 26));       // housing
        drawDisc(img, 15, t, 2.0f, rgb8(118, 112, 80));                     // glass
        drawDisc(img, 15.5f, t, 1.0f, rgb8(150, 144, 104));
        plot(img, 16, int(t), rgb8(190, 184, 140), 1);                     // glint
        drawRect(img, 19.5f, t - 2.6f, 21, t + 2.6f, rgb8(62, 66, 42));    // guard
    }
    for (float t : {11.0f, float(h) - 11.0f}) {
        drawRing(img, 3.5f, t, 1.2f, 2.3f, rgb8(40, 40, 34));
    }
}

// Cupola and machine gun: dark gunmetal with lighter edges.
void paintGunmetal(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        return rgb8(58, 60, 62) * recipes::grain(px, py, 3601, 0.06f);
    });
    drawFrame(img, 0, 0, float(w), float(h), 2, rgb8(110, 112, 114));
    drawRect(img, 0, float(h) / 2, float(w), float(h) / 2 + 1, rgb8(38, 38, 40));
}

// Barrel: olive with thermal sleeve bands across t, muzzle darker at t = 1.
void paintBarrel(Image& img, Rgb paint, uint32_t seed) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int y = texel(py);
        const float s = (px + 0.5f) / float(w);
        const float round = 0.75f + 0.3f * std::sin(s * 3.14159265f);
        Rgb c = paint * round * recipes::grain(px, py, seed, 0.04f);
        const int seg = y % 8;
        if (seg == 0) c *= 0.6f;           // sleeve clamps
        else if (seg == 1) c *= 1.12f;
        if (y >= h - 3) c = rgb8(40, 38, 34);  // muzzle
        return c;
    });
}

void paintT90Barrel(Image& img) { paintBarrel(img, kOlive, 3701); }

// Spare plain olive steel (can stand in for any tank texture).
void paintT90Plain(Image& img) {
    paintEach(img, [](float px, float py) {
        return kOlive * recipes::grain(px, py, 3801, 0.05f, 3);
    });
    recipes::seams(img, 32, 32, 0, 0, 0.2f);
}

// Far tank hull: desert camouflage with panel lines.
void paintAbramsHull(Image& img) {
    camoPlate(img, 3901, recipes::kDesert, 14, 1.0f, 21, 0);
    darkenEdges(img, 0, 0, img.width(), img.height(), 2, 0.25f);
}

// Far tank turret: flat angular panels, a hatch, sand paint.
void paintAbramsTurret(Image& img) {
    const int w = img.width(), h = img.height();
    camoPlate(img, 4001, recipes::kDesert, 16, 1.0f, 0, 0);
    drawLine(img, 0, float(h) * 0.35f, float(w), float(h) * 0.45f, 1, kSand * 0.6f);
    drawLine(img, float(w) * 0.3f, 0, float(w) * 0.25f, float(h), 1, kSand * 0.6f);
    drawDisc(img, float(w) * 0.65f, float(h) * 0.7f, 7, kSand * 0.75f);
    drawRing(img, float(w) * 0.65f, float(h) * 0.7f, 6, 7.5f, kSand * 0.45f);
    drawRect(img, float(w) * 0.62f, float(h) * 0.68f, float(w) * 0.75f, float(h) * 0.72f, kSand * 0.55f);
    darkenEdges(img, 0, 0, w, h, 2, 0.25f);
}

// Far tank skirts: sand plates with a bolt row, dust toward the bottom.
void paintAbramsSkirt(Image& img) {
    const int w = img.width(), h = img.height();
    camoPlate(img, 4101, recipes::kDesert, 16, 0.95f, 16, 0);
    recipes::rivetRow(img, 3, float(w) - 4, float(h) - 4, 12, 0.12f);
    paintBox(img, 0, 0, w, h / 3, [&](float, float py, Rgb under) {
        const float k = 1 - py / float(h / 3);
        return mix(under, rgb8(170, 150, 118), 0.5f * k);
    });
}

void paintAbramsBarrel(Image& img) { paintBarrel(img, kSand * 0.9f, 4201); }

const PainterRegistration t1("T90_1.BMP", paintT90Top);
const PainterRegistration t2("T90_2.BMP", paintT90Side);
const PainterRegistration t3("T90_3.BMP", paintTrack);
const PainterRegistration t5("T90_5.BMP", paintRoadWheel);
const PainterRegistration t6("T90_6.BMP", paintArmourBlocks);
const PainterRegistration tTel("T90_TEL.BMP", paintGlacis);
const PainterRegistration tMgun("T90_MGUN.BMP", paintGunmetal);
const PainterRegistration tStv("T90_STV.BMP", paintT90Barrel);
const PainterRegistration tK("T90_K.BMP", paintT90Plain);
const PainterRegistration a2("ABR_2.BMP", paintAbramsHull);
const PainterRegistration a4("ABR_4.BMP", paintAbramsTurret);
const PainterRegistration a5("ABR_5.BMP", paintAbramsSkirt);
const PainterRegistration a6("ABR_6.BMP", paintAbramsBarrel);

}  // namespace
}  // namespace art::tex
