// soldier: the marching infantryman's materials ("MAN-*.BMP", "MGUN-*.BMP").
//
// "MAN-1.BMP" is a body atlas whose parts sit in the rectangles of
// layouts.h (helmet, face, skin, jacket front and back, sleeve, stone,
// trousers, boots, belt); "MAN-2.BMP" and "MAN-3.BMP" are the jacket and
// trouser cloths for whole limbs (trousers with the black boot band at
// t < 0.25). The hall is lit only by its textures, so these carry a soft
// top-lit gradient of their own.
#include <algorithm>
#include <cmath>

#include "tex/recipes.h"
#include "tex/layouts.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const recipes::Palette kUniform = {rgb8(112, 120, 76), rgb8(88, 74, 50), rgb8(138, 140, 96), rgb8(40, 42, 34)};
const Rgb kSkin = rgb8(222, 170, 136);
const Rgb kBoot = rgb8(36, 32, 30);
const Rgb kWebbing = rgb8(76, 80, 52);

// Pixel bounds of a layout rectangle in img.
struct Box {
    int x0, y0, x1, y1;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};
Box boxOf(const Image& img, const layouts::Rect& r) {
    return {int(std::lround(r.s0 * img.width())), int(std::lround(r.t0 * img.height())),
            int(std::lround(r.s1 * img.width())), int(std::lround(r.t1 * img.height()))};
}

// Fills a box from fn(u, v, x, y): u, v in 0..1 across the box, x, y the
// sampling point in pixels (moved inside the texel in the detailed set).
void fillBox(Image& img, const Box& b, const std::function<Rgb(float u, float v, float x, float y)>& fn) {
    paintBox(img, b.x0, b.y0, b.x1, b.y1, [&](float px, float py, Rgb) {
        return fn((px - float(b.x0) + 0.5f) / float(b.w()), (py - float(b.y0) + 0.5f) / float(b.h()), px, py);
    });
}

Rgb uniformCloth(float x, float y, uint32_t seed, float scale) {
    return recipes::camo(x / scale, y / scale, seed, kUniform) * recipes::grain(x, y, seed + 3, 0.05f, 1.5f);
}

// Soft light from above: brighter toward the top of a part.
float topLight(float v) { return 0.82f + 0.25f * v; }

void paintHelmet(Image& img, const Box& b) {
    fillBox(img, b, [](float, float v, float px, float py) {
        // Cloth cover with a scrim net: a diagonal mesh over olive.
        Rgb c = rgb8(104, 114, 70) * recipes::grain(px, py, 11101, 0.08f, 3);
        const int x = texel(px), y = texel(py);
        if ((x + y) % 7 == 0 || (x - y + 700) % 7 == 0) c *= 0.72f;
        c *= 0.78f + 0.3f * v;
        // The rim at the bottom edge of the part.
        if (v < 0.1f) c = rgb8(70, 76, 50);
        return c;
    });
}

// The face sits low in its rectangle: the helmet's brim covers the top.
void paintFace(Image& img, const Box& b) {
    fillBox(img, b, [](float u, float v, float, float) {
        Rgb c = kSkin * (0.9f + 0.1f * std::cos((u - 0.5f) * 3.0f));
        if (v > 0.74f) c = c * 0.55f;  // the helmet's shadow
        return c;
    });
    const float x0 = float(b.x0), y0 = float(b.y0), w = float(b.w()), h = float(b.h());
    for (float ex : {0.33f, 0.67f}) {
        drawRect(img, x0 + w * (ex - 0.09f), y0 + h * 0.62f, x0 + w * (ex + 0.09f), y0 + h * 0.66f, rgb8(90, 60, 40));
        drawRect(img, x0 + w * (ex - 0.07f), y0 + h * 0.52f, x0 + w * (ex + 0.07f), y0 + h * 0.58f, rgb8(240, 236, 230));
        drawDisc(img, x0 + w * ex, y0 + h * 0.55f, w * 0.035f, rgb8(50, 60, 70));
    }
    drawRect(img, x0 + w * 0.46f, y0 + h * 0.34f, x0 + w * 0.54f, y0 + h * 0.5f, kSkin * 0.82f);
    drawRect(img, x0 + w * 0.38f, y0 + h * 0.2f, x0 + w * 0.62f, y0 + h * 0.24f, rgb8(150, 80, 70));
    drawRect(img, x0, y0, x0 + w, y0 + h * 0.08f, kSkin * 0.8f);  // chin shadow
}

void paintSkinPart(Image& img, const Box& b) {
    fillBox(img, b, [](float, float v, float x, float y) {
        return kSkin * (0.8f + 0.2f * v) * recipes::grain(x, y, 11201, 0.03f, 4);
    });
}

// Jacket: camo with webbing straps, two chest pouches, the collar on top.
void paintJacket(Image& img, const Box& b, bool front) {
    fillBox(img, b, [&](float, float v, float x, float y) { return uniformCloth(x, y, 11301, 18) * topLight(v); });
    const float x0 = float(b.x0), y0 = float(b.y0), w = float(b.w()), h = float(b.h());
    if (front) {
        for (float sx : {0.28f, 0.72f}) drawRect(img, x0 + w * (sx - 0.04f), y0, x0 + w * (sx + 0.04f), y0 + h, kWebbing);
        for (float sx : {0.22f, 0.78f}) {
            drawRect(img, x0 + w * (sx - 0.1f), y0 + h * 0.45f, x0 + w * (sx + 0.1f), y0 + h * 0.62f, kWebbing * 1.1f);
            drawRect(img, x0 + w * (sx - 0.1f), y0 + h * 0.59f, x0 + w * (sx + 0.1f), y0 + h * 0.62f, kWebbing * 0.7f);
        }
        drawRect(img, x0 + w * 0.49f, y0, x0 + w * 0.51f, y0 + h * 0.9f, rgb8(60, 64, 40));
    } else {
        drawRect(img, x0 + w * 0.3f, y0 + h * 0.3f, x0 + w * 0.7f, y0 + h * 0.8f, kWebbing * 0.95f);
        drawFrame(img, x0 + w * 0.3f, y0 + h * 0.3f, x0 + w * 0.7f, y0 + h * 0.8f, 2, kWebbing * 0.7f);
    }
    drawRect(img, x0, y0 + h * 0.92f, x0 + w, y0 + h, uniformCloth(3, 3, 11302, 18) * 0.8f);
}

void paintSleeve(Image& img, const Box& b) {
    fillBox(img, b, [](float, float v, float x, float y) { return uniformCloth(x, y, 11401, 14) * topLight(v); });
}

// Block joints of the stone plinth.
void stoneJoints(Image& img, const Box& b) {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if ((y - b.y0) % 16 == 0 || (x - b.x0) % 32 == 0) img.at(x, y) *= 0.7f;
}

void paintStone(Image& img, const Box& b) {
    fillBox(img, b, [](float, float, float x, float y) {
        return rgb8(70, 70, 74) * (0.9f + 0.1f * fbm(x / 8.0f, y / 8.0f, 11501, 3));
    });
    stoneJoints(img, b);
}

void paintTrouserPart(Image& img, const Box& b) {
    fillBox(img, b, [](float, float v, float x, float y) {
        Rgb c = uniformCloth(x, y, 11601, 16) * 0.92f * topLight(v);
        if (std::fabs(v - 0.5f) < 0.04f) c *= 0.85f;  // knee crease
        return c;
    });
}

void paintBootPart(Image& img, const Box& b) {
    fillBox(img, b, [](float u, float v, float x, float y) {
        Rgb c = kBoot * (0.9f + 0.5f * v) * recipes::grain(x, y, 11701, 0.05f);
        if (v < 0.12f) c = rgb8(20, 18, 16);           // sole
        if (v > 0.8f && int(u * 16) % 2 == 0) c *= 1.5f;  // laces
        return c;
    });
}

void paintBeltPart(Image& img, const Box& b) {
    fillBox(img, b, [](float, float v, float x, float y) {
        Rgb c = kWebbing * 0.9f * recipes::grain(x, y, 11801, 0.05f);
        if (v < 0.08f || v > 0.92f) c *= 0.7f;
        return c;
    });
    const float cx = float(b.x0 + b.x1) / 2, cy = float(b.y0 + b.y1) / 2;
    drawFrame(img, cx - 6, cy - 5, cx + 6, cy + 5, 2, rgb8(170, 164, 140));
    drawRect(img, float(b.x0) + 4, cy - 8, float(b.x0) + 18, cy + 8, kWebbing * 1.15f);
    drawRect(img, float(b.x1) - 18, cy - 8, float(b.x1) - 4, cy + 8, kWebbing * 1.15f);
}

void paintBodyAtlas(Image& img) {
    paintHelmet(img, boxOf(img, layouts::kManHelmet));
    paintFace(img, boxOf(img, layouts::kManFace));
    paintSkinPart(img, boxOf(img, layouts::kManSkin));
    paintJacket(img, boxOf(img, layouts::kManJacketFront), true);
    paintJacket(img, boxOf(img, layouts::kManJacketBack), false);
    paintSleeve(img, boxOf(img, layouts::kManSleeve));
    paintStone(img, boxOf(img, layouts::kManStone));
    paintTrouserPart(img, boxOf(img, layouts::kManTrousers));
    paintBootPart(img, boxOf(img, layouts::kManBoots));
    paintBeltPart(img, boxOf(img, layouts::kManBelt));
}

// Jacket cloth for whole limbs.
void paintJacketCloth(Image& img) {
    paintEach(img, [&](float px, float py) {
        return uniformCloth(px, py, 11901, 16) * topLight((py + 0.5f) / float(img.height()));
    });
}

// Trouser cloth with the black boot band at t < 0.25.
void paintTrouserCloth(Image& img) {
    const int h = img.height();
    paintEach(img, [&](float px, float py) {
        const float t = (py + 0.5f) / float(h);
        if (t < 0.25f) {
            Rgb c = kBoot * (0.9f + 1.2f * t) * recipes::grain(px, py, 12001, 0.05f);
            return t < 0.04f ? rgb8(18, 16, 14) : c;
        }
        Rgb c = uniformCloth(px, py, 12002, 16) * 0.9f * topLight(t);
        if (t < 0.29f) c *= 0.8f;  // trouser hem over the boot
        return c;
    });
}

void paintSkinFlat(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        return kSkin * ((x + y) % 3 == 0 ? 0.97f : 1.0f);
    });
}

// Gloved hand: dark olive with finger lines across t.
void paintGlove(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        Rgb c = rgb8(74, 78, 52) * recipes::grain(px, py, 12101, 0.06f);
        if (y > 14 && x % 8 == 0) c *= 0.6f;
        if (y == 14) c *= 0.7f;
        return c;
    });
}

void paintGunmetalFlat(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        return (x + 2 * y) % 5 == 0 ? rgb8(62, 64, 68) : rgb8(48, 50, 54);
    });
}

// Receiver side: black-grey with the ejection port and a few pins.
void paintReceiver(Image& img) {
    paintEach(img, [](float px, float py) {
        return rgb8(46, 48, 50) * recipes::grain(px, py, 12201, 0.06f);
    });
    drawRect(img, 10, 14, 22, 19, rgb8(14, 14, 16));
    drawFrame(img, 9, 13, 23, 20, 1, rgb8(90, 92, 96));
    for (float x : {5.0f, 27.0f}) drawDisc(img, x, 9, 1.2f, rgb8(120, 122, 126));
    drawRect(img, 0, 29, 32, 30, rgb8(86, 88, 92));
}

// Magazine / ammo box: olive with rivets and a stencil line.
void paintAmmoBox(Image& img) {
    paintEach(img, [](float px, float py) {
        return rgb8(104, 112, 70) * recipes::grain(px, py, 12301, 0.05f);
    });
    drawFrame(img, 0, 0, 32, 32, 2, rgb8(76, 82, 52));
    recipes::rivetRow(img, 4, 28, 28, 5);
    recipes::rivetRow(img, 4, 28, 4, 5);
    drawRect(img, 8, 14, 24, 16, rgb8(220, 210, 150));
}

// Barrel jacket: dark with rows of cooling holes.
void paintBarrelJacket(Image& img) {
    paintEach(img, [](float px, float py) {
        const int x = texel(px), y = texel(py);
        const bool hole = x % 4 == 1 && y % 4 == 1;
        return hole ? rgb8(8, 8, 10) : rgb8(56, 58, 62);
    });
}

const PainterRegistration m1("MAN-1.BMP", paintBodyAtlas);
const PainterRegistration m2("MAN-2.BMP", paintJacketCloth);
const PainterRegistration m3("MAN-3.BMP", paintTrouserCloth);
const PainterRegistration mh2("MAN-HAN2.BMP", paintSkinFlat);
const PainterRegistration mh("MAN-HAND.BMP", paintGlove);
const PainterRegistration g1("MGUN-1.BMP", paintGunmetalFlat);
const PainterRegistration g2("MGUN-2.BMP", paintReceiver);
const PainterRegistration gm("MGUN-M.BMP", paintAmmoBox);
const PainterRegistration gg("MGUN-G.BMP", paintBarrelJacket);

}  // namespace
}  // namespace art::tex
