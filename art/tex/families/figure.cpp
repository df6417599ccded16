// figure: the person in the one-piece suit who offers the flower, and the
// same person in a helmet floating in space ("FACE.BMP", "SKIN.BMP",
// "HAIR.BMP", "KOMBIN~1.BMP", "BALLON~1.BMP", "RUBBER.BMP", "SAPOG.BMP",
// "UKAZATEL.BMP", "GREY.BMP", "GREY_R~2.BMP", "GREY_R~3.BMP").
//
// The figure is drawn without a lightmap, so its paint is natural in
// brightness. The suit cloth carries the modelling kit's shade bands; the
// small parts bake a soft top light instead. "GREY.BMP" is only sampled at
// its centre (the buckle) and is one flat mid grey.
#include <cmath>

#include "tex/recipes.h"
#include "tex/registry.h"

namespace art::tex {
namespace {

const Rgb kSkin = rgb8(226, 178, 146);

// Face front at 16 x 16: brows, eyes, nose shadow, mouth; t = 1 at the top.
void paintFace(Image& img) {
    paintEach(img, [](float px, float py) {
        const int y = texel(py);
        const float cx = std::fabs(px - 7.5f);
        return kSkin * (1.0f - 0.02f * cx) * (y < 3 ? 0.88f : 1.0f);
    });
    const Rgb brow = rgb8(80, 50, 30), eye = rgb8(40, 50, 70), white = rgb8(245, 240, 235);
    for (int ex : {3, 10}) {
        drawRect(img, float(ex), 11, float(ex + 3), 12, brow);
        drawRect(img, float(ex), 9, float(ex + 3), 10, white);
        drawRect(img, float(ex + 1), 9, float(ex + 2), 10, eye);
    }
    drawRect(img, 7, 6, 9, 9, kSkin * 0.85f);
    drawRect(img, 7, 5, 9, 6, kSkin * 0.75f);
    drawRect(img, 5, 3, 11, 4, rgb8(170, 90, 80));
    drawRect(img, 6, 2, 10, 3, kSkin * 0.9f);
}

void paintSkin(Image& img) {
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float t = (py + 0.5f) / float(img.height());
        return kSkin * (0.86f + 0.14f * t) * ((x * 7 + y * 3) % 11 == 0 ? 0.97f : 1.0f);
    });
}

// Dark brown hair: strands running along t.
void paintHair(Image& img) {
    paintEach(img, [](float px, float py) {
        const float strand = valueNoise(px * 0.8f, py / 10.0f, 15101);
        const float wave = valueNoise(px / 6.0f, py / 6.0f, 15102);
        return rgb8(84, 56, 36) * (0.6f + 0.5f * strand) * (0.85f + 0.2f * wave);
    });
}

// Suit cloth: light grey-orange one-piece fabric, seams, in shade bands.
// The suit's bands step gently: the limbs are lathes with one band per
// column, and the default levels showed as hard facets.
constexpr float kSuitLevels[3] = {1.0f, 0.87f, 0.74f};

void paintSuit(Image& img) {
    recipes::paintBanded(img, "KOMBIN~1.BMP", [](Image& band) {
        const int w = band.width();
        paintEach(band, [&](float px, float py) {
            const int x = texel(px), y = texel(py);
            const float weave = ((x + y) % 2 == 0) ? 1.0f : 0.97f;
            return rgb8(236, 128, 44) * weave * recipes::grain(px, py, 15201, 0.04f, 3);
        });
        // A seam down the middle and a stitched one near each side.
        for (int y = 0; y < band.height(); ++y) {
            band.at(w / 2, y) *= 0.7f;
            if (y % 2 == 0) {
                band.at(4, y) *= 0.85f;
                band.at(w - 5, y) *= 0.85f;
            }
        }
    }, kSuitLevels);
}

// Gas cylinder: blue-grey, a white band, the valve end dark at t = 1.
void paintTank(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float px, float py) {
        const float s = (px + 0.5f) / float(w), t = (py + 0.5f) / float(h);
        Rgb c = rgb8(96, 124, 150) * (0.8f + 0.25f * std::sin(s * 3.14159265f));
        if (std::fabs(t - 0.72f) < 0.06f) c = rgb8(236, 236, 232);
        if (t > 0.9f) c = rgb8(70, 74, 80);
        return c * recipes::grain(px, py, 15301, 0.03f);
    });
    drawRect(img, 6, 20, 26, 24, rgb8(240, 240, 236));
    drawRect(img, 6, 14, 20, 17, rgb8(240, 240, 236));
}

// Black rubber with subtle ribs across t.
void paintRubber(Image& img) {
    paintEach(img, [](float px, float py) {
        const int y = texel(py);
        const float rib = (y % 4 < 2) ? 1.0f : 0.82f;
        return rgb8(44, 44, 46) * rib * recipes::grain(px, py, 15401, 0.05f);
    });
}

// Boots: dark leather, a lighter laces band near the top, stitched welt.
void paintBoots(Image& img) {
    const int h = img.height();
    paintEach(img, [&](float px, float py) {
        const int x = texel(px), y = texel(py);
        const float t = (py + 0.5f) / float(h);
        Rgb c = rgb8(70, 50, 36) * (0.75f + 0.35f * t) * recipes::grain(px, py, 15501, 0.06f, 2);
        if (t > 0.6f && t < 0.85f && (x / 4 + y / 4) % 2 == 0) c = rgb8(150, 130, 100);
        if (t < 0.08f) c = rgb8(26, 22, 20);
        return c;
    });
}

// Chest instrument panel: grey plate, a round dial, indicator lights.
void paintPanel(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [](float px, float py) { return rgb8(120, 124, 130) * recipes::grain(px, py, 15601, 0.04f); });
    drawFrame(img, 0, 0, float(w), float(h), 3, rgb8(70, 72, 78));
    drawDisc(img, 22, 36, 14, rgb8(40, 42, 46));
    drawDisc(img, 22, 36, 12, rgb8(236, 236, 226));
    for (int k = 0; k < 9; ++k) {
        const float a = 3.6f - float(k) * 0.6f;
        drawLine(img, 22 + 9 * std::cos(a), 36 + 9 * std::sin(a), 22 + 11 * std::cos(a), 36 + 11 * std::sin(a), 1,
                 rgb8(30, 30, 30));
    }
    drawLine(img, 22, 36, 29, 42, 1.5f, rgb8(200, 30, 30));
    const Rgb lights[3] = {rgb8(60, 230, 80), rgb8(250, 200, 40), rgb8(240, 50, 40)};
    for (int i = 0; i < 3; ++i) drawDisc(img, 48, 48 - 10.0f * float(i), 3.5f, lights[i]);
    drawRect(img, 8, 8, 56, 14, rgb8(30, 30, 34));
    for (int i = 0; i < 6; ++i) drawRect(img, 10.0f + 8 * float(i), 9, 15.0f + 8 * float(i), 13, rgb8(90, 200, 240));
}

void paintGrey(Image& img) {
    paintEach(img, [](float, float) { return Rgb{0.5f, 0.5f, 0.5f}; });
}

// Light grey smooth shell with seam lines (belt, cuffs, helmet shell).
void paintShell(Image& img) {
    const int w = img.width(), h = img.height();
    paintEach(img, [&](float, float py) {
        const float t = (py + 0.5f) / float(h);
        return rgb8(214, 216, 218) * (0.85f + 0.15f * t);
    });
    drawRect(img, 0, float(h) / 2, float(w), float(h) / 2 + 1, rgb8(150, 152, 156));
    drawRect(img, float(w) / 3, 0, float(w) / 3 + 1, float(h), rgb8(150, 152, 156));
}

// Mid grey ribbed pads (collar, elbow and knee pads, the helmet's neck ring).
void paintPads(Image& img) {
    paintEach(img, [](float px, float py) {
        const float rib = 0.78f + 0.22f * std::sin(py * 3.14159265f / 3);
        return rgb8(136, 138, 142) * rib * recipes::grain(px, py, 15701, 0.03f);
    });
}

const PainterRegistration face("FACE.BMP", paintFace);
const PainterRegistration skin("SKIN.BMP", paintSkin);
const PainterRegistration hair("HAIR.BMP", paintHair);
const PainterRegistration suit("KOMBIN~1.BMP", paintSuit);
const PainterRegistration tank("BALLON~1.BMP", paintTank);
const PainterRegistration rubber("RUBBER.BMP", paintRubber);
const PainterRegistration boots("SAPOG.BMP", paintBoots);
const PainterRegistration panel("UKAZATEL.BMP", paintPanel);
const PainterRegistration grey("GREY.BMP", paintGrey);
const PainterRegistration shell("GREY_R~2.BMP", paintShell);
const PainterRegistration pads("GREY_R~3.BMP", paintPads);

}  // namespace
}  // namespace art::tex
