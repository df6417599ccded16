// city: the night-time street's materials "CITY_*.BMP" (one unscaled atlas
// shared by every block, NEAREST filtering).
//
// The street is seen at night under black fog with no sky, so the lit
// windows and the signs carry the picture: facades are mid-dark, windows
// either warm and bright or dark with a faint reflection. Every facade
// segment maps a whole facade texture; one storey is 16 texels high (eight
// storeys per 128-texel image) with the ground floor at t = 0. The road
// runs along s with its dashed centre line at t = 0.5 and kerb lines at
// both edges; the sidewalk's kerb stone is at t = 0. Crisp pixel art with
// whole-texel shapes, since the atlas is never filtered.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const Rgb kLitWarm = rgb8(255, 214, 120);
const Rgb kLitCool = rgb8(200, 226, 255);
const Rgb kDarkGlass = rgb8(22, 28, 40);

// A window: lit (warm or cool, with a blind line) or dark with a sheen.
void window(Image& img, int x0, int y0, int w, int h, uint32_t cell, uint32_t seed, float litShare) {
    const float r = hash01(int32_t(cell), int32_t(cell >> 12), seed);
    if (r < litShare) {
        const Rgb lit = hash01(int32_t(cell), 7, seed) < 0.8f ? kLitWarm : kLitCool;
        const float k = 0.8f + 0.2f * hash01(int32_t(cell), 9, seed);
        drawRect(img, float(x0), float(y0), float(x0 + w), float(y0 + h), lit * k);
        // A drawn blind or a curtain line in some windows.
        if (hash01(int32_t(cell), 11, seed) < 0.4f)
            drawRect(img, float(x0), float(y0 + h - 2), float(x0 + w), float(y0 + h), lit * k * 0.6f);
    } else {
        drawRect(img, float(x0), float(y0), float(x0 + w), float(y0 + h), kDarkGlass);
        drawRect(img, float(x0), float(y0 + h - 1), float(x0 + 1), float(y0 + h), kDarkGlass * 2.2f);
    }
}

// Office block: concrete grid, ribbon windows, eight storeys.
void paintOffice(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        return rgb8(120, 118, 112) * recipes::grain(px, py, 9101, 0.05f, 2);
    });
    for (int storey = 0; storey < h / 16; ++storey)
        for (int bay = 0; bay < w / 16; ++bay)
            window(img, bay * 16 + 2, storey * 16 + 4, 12, 9, uint32_t(storey * 31 + bay), 9102, 0.5f);
    for (int storey = 0; storey < h / 16; ++storey)
        drawRect(img, 0, float(storey * 16 + 2), float(w), float(storey * 16 + 3), rgb8(150, 148, 140));
    // Entrance on the ground floor.
    drawRect(img, 48, 0, 80, 13, rgb8(255, 236, 180));
    drawRect(img, 63, 0, 65, 13, rgb8(90, 88, 80));
}

// Apartment block: brick red, balconies, mixed lit windows.
void paintApartments(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool mortar = y % 3 == 0 || (x + (y / 3 % 2) * 3) % 6 == 0;
        const Rgb brick = rgb8(150, 74, 56) * recipes::grain(px, py, 9201, 0.08f, 1.5f);
        return mortar ? brick * 0.8f : brick;
    });
    for (int storey = 0; storey < h / 16; ++storey)
        for (int bay = 0; bay < w / 32; ++bay) {
            const int x0 = bay * 32, y0 = storey * 16;
            window(img, x0 + 4, y0 + 5, 8, 9, uint32_t(storey * 17 + bay * 2), 9202, 0.45f);
            window(img, x0 + 18, y0 + 3, 6, 11, uint32_t(storey * 17 + bay * 2 + 1), 9202, 0.45f);
            if (storey > 0 && (storey + bay) % 2 == 0) {
                // Balcony slab and railing in front of the door.
                drawRect(img, float(x0 + 14), float(y0), float(x0 + 30), float(y0 + 1), rgb8(170, 166, 156));
                drawRect(img, float(x0 + 14), float(y0 + 1), float(x0 + 30), float(y0 + 5), rgb8(60, 58, 56));
                for (int k = 0; k < 16; k += 3)
                    drawRect(img, float(x0 + 14 + k), float(y0 + 1), float(x0 + 15 + k), float(y0 + 5), rgb8(150, 146, 140));
            }
        }
}

// Glass tower: blue-green curtain wall, reflections, some lit floors.
void paintGlassTower(Image& img) {
    const int w = img.width();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float sheen = 0.5f + 0.5f * std::sin((px * 0.7f + py) * 0.05f);
        Rgb c = mix(rgb8(30, 70, 84), rgb8(70, 130, 140), sheen * 0.6f);
        const int storey = y / 8;
        // Lit office floors, each a whole storey of panes.
        if (hash01(storey, x / 32, 9301) < 0.35f) c = mix(c, kLitCool, 0.75f);
        if (x % 8 == 0) c = rgb8(100, 120, 126);  // mullions
        if (y % 8 == 0) c = rgb8(60, 72, 78);     // spandrels
        return c;
    });
    drawRect(img, 0, 0, float(w), 4, rgb8(90, 100, 104));
}

// Old building: stone with cornices, tall windows, a lit shopfront below.
void paintOldBuilding(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool joint = y % 8 == 0 || (x + (y / 8 % 2) * 8) % 16 == 0;
        const Rgb stone = rgb8(170, 150, 120) * recipes::grain(px, py, 9401, 0.06f, 2);
        return joint ? stone * 0.85f : stone;
    });
    for (int storey = 1; storey < h / 16; ++storey) {
        drawRect(img, 0, float(storey * 16), float(w), float(storey * 16 + 2), rgb8(196, 180, 150));
        for (int bay = 0; bay < w / 16; ++bay) {
            window(img, bay * 16 + 4, storey * 16 + 4, 8, 10, uint32_t(storey * 13 + bay), 9402, 0.4f);
            drawRect(img, float(bay * 16 + 3), float(storey * 16 + 14), float(bay * 16 + 13), float(storey * 16 + 15),
                     rgb8(196, 180, 150));
        }
    }
    // Shopfront: a lit display window with a dark frame and a door.
    drawRect(img, 0, 0, float(w), 16, rgb8(40, 34, 30));
    drawRect(img, 4, 2, 56, 13, rgb8(255, 226, 150));
    drawRect(img, 72, 2, 124, 13, rgb8(255, 226, 150));
    drawRect(img, 60, 0, 68, 13, rgb8(90, 60, 40));
    for (int x = 16; x < 124; x += 13) drawRect(img, float(x), 2, float(x + 1), 13, rgb8(40, 34, 30));
}

// Roofs: gravel grey with tar seams and vents.
void paintRoof(Image& img) {
    paintEach(img, [](float px, float py) {
        return rgb8(96, 94, 90) * recipes::grain(px, py, 9501, 0.12f, 1);
    });
    recipes::seams(img, 16, 0, 7, 0, 0.25f);
    drawRect(img, 3, 20, 9, 26, rgb8(130, 128, 124));
    drawRect(img, 4, 21, 8, 25, rgb8(40, 40, 40));
    drawRect(img, 21, 5, 27, 9, rgb8(130, 128, 124));
}

// Road: dark asphalt, dashed centre line along s, kerb lines at the edges.
void paintRoad(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float patch = valueNoise(px / 12.0f, py / 12.0f, 9601);
        return rgb8(66, 66, 70) * (0.9f + 0.15f * patch) * recipes::grain(px, py, 9602, 0.06f, 1);
    });
    drawRect(img, 8, float(h) / 2 - 1, 40, float(h) / 2 + 1, rgb8(230, 226, 210));
    drawRect(img, 0, 2, float(w), 3, rgb8(200, 196, 180));
    drawRect(img, 0, float(h) - 3, float(w), float(h) - 2, rgb8(200, 196, 180));
}

// Sidewalk: square paving slabs, kerb stone along t = 0.
void paintSidewalk(Image& img) {
    const int w = img.width();
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const int slab = (x / 16) * 7 + (y / 16) * 3;
        const Rgb c = rgb8(140, 136, 128) * (0.92f + 0.08f * float(slab % 3)) *
                      recipes::grain(px, py, 9701, 0.05f, 1);
        return (x % 16 == 0 || y % 16 == 0) ? c * 0.75f : c;
    });
    drawRect(img, 0, 0, float(w), 6, rgb8(176, 174, 168));
    drawRect(img, 0, 6, float(w), 7, rgb8(90, 88, 84));
}

// Side walls: concrete with a small window in every other texel of every
// storey (two texels per storey in this 16 x 16 image), about a third lit,
// so the flanks that rise above lower neighbours read as lived-in blocks.
void paintSideWall(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const Rgb concrete = rgb8(104, 102, 96) * recipes::grain(px, py, 9801, 0.06f, 2);
        if (y % 2 == 0 || x % 2 == 0) return concrete;
        const float r = hash01(x, y, 9802);
        if (r < 0.28f) return kLitWarm * (0.8f + 0.2f * hash01(x, y, 9803));
        if (r < 0.36f) return kLitCool * 0.9f;
        return kDarkGlass * 1.6f;
    });
}

// Awnings and doors: striped canvas above, a dark door below.
void paintAwning(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        if (y >= 8) return (x / 2) % 2 == 0 ? rgb8(200, 40, 40) : rgb8(236, 230, 214);
        if (x >= 4 && x < 12) return y == 4 && x == 10 ? rgb8(220, 200, 120) : rgb8(70, 46, 30);
        return rgb8(50, 48, 46);
    });
}

// Lamp posts and railings: dark metal.
void paintDarkMetal(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px);
        return rgb8(48, 50, 54) * (x % 4 == 1 ? 1.3f : 1.0f) * recipes::grain(px, py, 9901, 0.05f);
    });
}

// Sign boards hold two different panels, one above the other (rows 16..31
// and rows 0..15), so a board mapped whole reads as a two-panel sign and
// the blocks' few sign cells show eight designs instead of four.

// One panel in rows y0..y0+15: coloured field, a frame, lettering centred.
void signPanel(Image& img, int y0, Rgb field, Rgb frame, Rgb ink, const std::string& text) {
    const int w = img.width();
    drawRect(img, 0, float(y0), float(w), float(y0 + 16), field);
    drawFrame(img, 0, float(y0), float(w), float(y0 + 16), 1.5f, frame);
    const float x = std::floor((float(w) - float(textWidth(text))) / 2);
    drawText(img, text, x, float(y0 + 5), 1, ink);
}

// Shop (yellow on red) over a cafe (white on green, a steaming cup mark).
void paintShopSign(Image& img) {
    signPanel(img, 16, rgb8(196, 30, 30), rgb8(255, 220, 60), rgb8(255, 236, 80), "SHOP");
    signPanel(img, 0, rgb8(24, 120, 70), rgb8(230, 240, 220), rgb8(255, 255, 250), "CAFE");
    drawRect(img, 6, 28, 26, 29, rgb8(255, 236, 80));
}

// Bank (white on blue) over its emblem panel: a white square ring on blue
// with gold bars. The emblem's white ring holds texel (13, 7), the bright
// texel the shell bursts after the city take their colour from.
void paintBankSign(Image& img) {
    signPanel(img, 16, rgb8(30, 60, 170), rgb8(210, 220, 240), rgb8(255, 255, 255), "BANK");
    drawRect(img, 0, 0, 32, 16, rgb8(22, 44, 130));
    drawFrame(img, 0, 0, 32, 16, 1.5f, rgb8(210, 220, 240));
    drawRect(img, 12, 5, 20, 10, rgb8(255, 255, 255));
    drawRect(img, 14, 6, 18, 9, rgb8(30, 60, 170));
    drawRect(img, 4, 7, 10, 8, rgb8(250, 210, 80));
    drawRect(img, 22, 7, 28, 8, rgb8(250, 210, 80));
}

// Club (magenta neon on dark violet, a cyan frame) over a bar (cyan neon,
// a row of yellow bulbs).
void paintCasinoSign(Image& img) {
    signPanel(img, 16, rgb8(30, 10, 40), rgb8(40, 230, 240), rgb8(255, 60, 220), "CLUB");
    signPanel(img, 0, rgb8(14, 16, 40), rgb8(255, 60, 220), rgb8(60, 240, 250), "BAR");
    for (int x = 3; x < 29; x += 4) drawRect(img, float(x), 2, float(x + 2), 3, rgb8(255, 230, 60));
}

// Cinema: "KINO" in warm white inside a frame of red bulbs, over a poster
// of a figure against a sunset.
void paintCinemaSign(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [](float, float) { return rgb8(40, 16, 16); });
    for (int k = 1; k < w; k += 3) {
        drawRect(img, float(k), 0, float(k + 1), 1, rgb8(255, 80, 60));
        drawRect(img, float(k), float(h - 1), float(k + 1), float(h), rgb8(255, 80, 60));
        drawRect(img, 0, float(k), 1, float(k + 1), rgb8(255, 80, 60));
        drawRect(img, float(w - 1), float(k), float(w), float(k + 1), rgb8(255, 80, 60));
    }
    drawText(img, "KINO", 5, 22, 1, rgb8(255, 240, 200));
    drawRect(img, 6, 3, 26, 17, rgb8(240, 140, 40));
    drawRect(img, 6, 3, 26, 7, rgb8(120, 30, 60));
    drawDisc(img, 20, 13, 2.0f, rgb8(255, 230, 120));  // the setting sun
    drawDisc(img, 12, 12, 2.2f, rgb8(30, 20, 30));
    drawRect(img, 10, 4, 14, 10.5f, rgb8(30, 20, 30));
}

const PainterRegistration c1("CITY_1.BMP", paintOffice);
const PainterRegistration c2("CITY_2.BMP", paintApartments);
const PainterRegistration c3("CITY_3.BMP", paintRoof);
const PainterRegistration c4("CITY_4.BMP", paintRoad);
const PainterRegistration c5("CITY_5.BMP", paintSidewalk);
const PainterRegistration c6("CITY_6.BMP", paintSideWall);
const PainterRegistration c7("CITY_7.BMP", paintAwning);
const PainterRegistration c8("CITY_8.BMP", paintDarkMetal);
const PainterRegistration c10("CITY_10.BMP", paintGlassTower);
const PainterRegistration c12("CITY_12.BMP", paintOldBuilding);
const PainterRegistration cas("CITY_CAS.BMP", paintCasinoSign);
const PainterRegistration ban("CITY_BAN.BMP", paintBankSign);
const PainterRegistration sho("CITY_SHO.BMP", paintShopSign);
const PainterRegistration kin("CITY_KIN.BMP", paintCinemaSign);

}  // namespace
}  // namespace art::tex
