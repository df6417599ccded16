// registry: which painter paints which catalogue image.
//
// Every catalogue image is painted by one function registered under its
// exact catalogue name (case-sensitive, e.g. "c4.BMP", "MAIAK-1.BMP").
// A painter receives a black image already sized to the catalogue size and
// paints it in place; generateImages() then validates it, writes the BMP and
// stores it under the image's resource id with the name as its label.
//
// Register from any source file under art/tex/ (the generator globs them
// all), without touching any other file: a static object runs the
// registration before main.
//
//   #include "tex/registry.h"
//   namespace {
//   void paintSea(art::tex::Image& img) { ... }
//   const art::tex::PainterRegistration sea("SEA.BMP", paintSea);
//   // A family painted by one function with a frame number:
//   const bool expl = art::tex::registerFamily("EXPL", 16, ".BMP",
//       [](art::tex::Image& img, int frame) { paintExplosion(img, frame); });
//   }  // namespace
//
// Registering a name twice, or a name that is not in the catalogue, fails
// the build. A catalogue name without a painter gets a temporary fallback
// (flat grey with a dark border) and a warning line on stderr.
//
// Rules checked on every painted image (see validate.cpp): additive images
// black at their borders, particle atlases with black cell borders, the
// cloud map bright where the exploding Earth's stars read it, the loading
// picture's bar frame, the end title empty below t = 0.70. Painters need
// not call anything for that; the checks key on the image name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tex/kit.h"

namespace art::tex {

using Painter = std::function<void(Image& img)>;

// Which set of images a painter paints.
enum class PaintedSet {
    // The catalogue image; its sub-texel passes paint the detailed one too.
    catalogue,
    // The detailed image itself, in one go at kDetail times the catalogue
    // size: for images built on fine grids of their own (the Earth's
    // relief), which the passes could only enlarge.
    detailed,
};

// Registers painter for the catalogue image `name` in the given set.
// Returns true so it can initialise a static bool.
bool registerPainter(const std::string& name, Painter painter,
                     PaintedSet set = PaintedSet::catalogue);
// Registers prefix + k + suffix for k = 0 .. count-1, each painted by
// painter(img, k). E.g. ("EXP", 20, ".BMP") covers "EXP0.BMP" .. "EXP19.BMP".
bool registerFamily(const std::string& prefix, int count, const std::string& suffix,
                    const std::function<void(Image& img, int frame)>& painter);

struct PainterRegistration {
    PainterRegistration(const std::string& name, Painter painter) {
        registerPainter(name, std::move(painter));
    }
};

// Paints one catalogue image by name: the registered painter, or the
// fallback if none is registered (fallback set to true then). Used by the
// generator and by tools that preview single images.
Image paintImage(const std::string& name, bool* fallback = nullptr);
// The same image in the detailed set: kDetail times the catalogue size,
// painted as kDetail x kDetail sub-texel passes (see SubTexel in kit.h).
Image paintDetailedImage(const std::string& name);
// Whether a painter is registered for name.
bool hasPainter(const std::string& name);

// The rules of the catalogue's special images; returns one message per
// broken rule (empty when the image is fine). Fallback images skip the
// look rules but not the format rules.
std::vector<std::string> validateImage(const std::string& name, const Bytes& bmp, int width,
                                       int height, bool fallback);
// The same rules for the detailed image of a catalogue image of size
// width x height: kDetail times that size, every rule at the same place in
// catalogue texels.
std::vector<std::string> validateDetailedImage(const std::string& name, const Bytes& bmp, int width,
                                               int height);

}  // namespace art::tex
