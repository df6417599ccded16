// images: the painter registry and the image family's entry point.
//
// generateImages() paints every catalogue image with its registered painter
// (see registry.h), checks it, encodes it as a 24-bit BMP and stores it in
// the sink under its resource id, labelled with its name.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include <zlib.h>

#include "core/artSink.h"
#include "tex/registry.h"

namespace art::tex {

namespace {

// Every catalogue image has a painter: a missing one fails the build (the
// grey stand-in is still written so the rest of the run can be checked).
constexpr bool kMissingPainterFails = true;

struct Registry {
    // Indexed by PaintedSet: the catalogue painters, and the few that paint
    // the detailed image themselves.
    std::map<std::string, Painter> painters[2];
    std::vector<std::string> errors;  // reported by generateImages
};

// Function-local so registrations from any translation unit's static
// initialisers find it constructed.
Registry& registry() {
    static Registry r;
    return r;
}

// The stand-in for an image nobody has painted yet: flat neutral grey with
// a dark two-texel border, obviously not art.
void paintFallback(Image& img) {
    paintEach(img, [&](float x, float y) {
        const bool border = x < 2 || y < 2 || x >= img.width() - 2 || y >= img.height() - 2;
        return border ? Rgb{0.15f, 0.15f, 0.15f} : Rgb{0.5f, 0.5f, 0.5f};
    });
}

}  // namespace

bool registerPainter(const std::string& name, Painter painter, PaintedSet set) {
    Registry& r = registry();
    std::map<std::string, Painter>& painters = r.painters[int(set)];
    const std::string kind = set == PaintedSet::detailed ? "detailed painter" : "painter";
    if (!findCatalogueImage(name))
        r.errors.push_back(kind + " registered for \"" + name + "\", which is not in the catalogue");
    else if (painters.count(name))
        r.errors.push_back("two " + kind + "s registered for \"" + name + "\"");
    else
        painters[name] = std::move(painter);
    return true;
}

bool registerFamily(const std::string& prefix, int count, const std::string& suffix,
                    const std::function<void(Image&, int)>& painter) {
    for (int k = 0; k < count; ++k)
        registerPainter(prefix + std::to_string(k) + suffix, [painter, k](Image& img) { painter(img, k); });
    return true;
}

bool hasPainter(const std::string& name) {
    return registry().painters[int(PaintedSet::catalogue)].count(name) != 0;
}

Image paintImage(const std::string& name, bool* fallback) {
    const CatalogueImage* entry = findCatalogueImage(name);
    Image img(entry ? entry->width : 1, entry ? entry->height : 1);
    const std::map<std::string, Painter>& painters = registry().painters[int(PaintedSet::catalogue)];
    const auto it = painters.find(name);
    if (fallback) *fallback = it == painters.end();
    if (it == painters.end())
        paintFallback(img);
    else
        it->second(img);
    return img;
}

Image paintDetailedImage(const std::string& name) {
    const CatalogueImage* entry = findCatalogueImage(name);
    const int w = entry ? entry->width : 1, h = entry ? entry->height : 1;
    Image detailed(w * kDetail, h * kDetail);
    const SubTexel before = subTexel();
    const std::map<std::string, Painter>& own = registry().painters[int(PaintedSet::detailed)];
    const auto it = own.find(name);
    if (it != own.end()) {
        // Pixels are the detailed set's own: edges one pixel wide, and the
        // finer octaves the passes would add.
        setSubTexel({0, 0, 1, detailPass(0, 0).extraOctaves});
        it->second(detailed);
        setSubTexel(before);
        return detailed;
    }
    for (int j = 0; j < kDetail; ++j)
        for (int i = 0; i < kDetail; ++i) {
            setSubTexel(detailPass(i, j));
            const Image pass = paintImage(name, nullptr);
            for (int y = 0; y < pass.height(); ++y)
                for (int x = 0; x < pass.width(); ++x)
                    detailed.at(kDetail * x + i, kDetail * y + j) = pass.at(x, y);
        }
    setSubTexel(before);
    return detailed;
}

}  // namespace art::tex

namespace art {

namespace {

// Paints job(k) for k = 0 .. count-1 on every core (painters keep no
// shared state; the sub-texel offset is per thread).
void forEachInParallel(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t k = next++; k < count; k = next++) job(k);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < cores; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}

// A zlib stream of bytes (empty on failure). The detailed set is mostly
// smooth gradients and noise at 16 x the pixels: deflate stores it in about
// a tenth of its size, which the loader inflates in well under a second.
Bytes deflateBytes(const Bytes& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    out.resize(size);
    return out;
}

// The detailed set: every catalogue image painted again at kDetail times
// its size, checked by the same rules and against its catalogue image
// (catalogue[k], painted for entry k), stored under its detailed id.
void generateDetailedImages(Sink& sink, const std::vector<art::tex::Image>& catalogue) {
    using namespace art::tex;
    const std::vector<CatalogueImage>& entries = catalogueImages();
    std::vector<std::vector<std::string>> errors(entries.size());
    std::vector<Bytes> packed(entries.size());
    forEachInParallel(entries.size(), [&](size_t k) {
        const CatalogueImage& entry = entries[k];
        const Image detailed = paintDetailedImage(entry.name);
        const Bytes bmp = encodeBmp(detailed);
        errors[k] = validateDetailedImage(entry.name, bmp, entry.width, entry.height);
        const SetAgreement a = compareSets(catalogue[k], detailed);
        if (!setsAgree(a)) {
            char why[160];
            std::snprintf(why, sizeof why,
                          "box-filtered down, it is not its catalogue picture: mean shifted %.1f levels, "
                          "texels differ by %.1f (contrast %.1f)",
                          double(a.meanShift), double(a.texelDiff), double(a.contrast));
            errors[k].push_back(why);
        }
        packed[k] = deflateBytes(bmp);
    });
    for (size_t k = 0; k < entries.size(); ++k) {
        const CatalogueImage& entry = entries[k];
        for (const std::string& e : errors[k]) sink.fail(std::string(entry.name) + " (detailed): " + e);
        if (packed[k].empty()) sink.fail(std::string(entry.name) + " (detailed): compression failed");
        sink.put(kDetailedResourceOffset + entry.resourceId, std::move(packed[k]),
                 std::string(entry.name) + " x" + std::to_string(kDetail));
    }
}
}  // namespace

void generateImages(Sink& sink) {
    using namespace art::tex;
    for (const std::string& e : registry().errors) sink.fail(e);
    int fallbacks = 0;
    std::vector<Image> painted;
    for (const CatalogueImage& entry : catalogueImages()) {
        const auto started = std::chrono::steady_clock::now();
        bool fallback = false;
        const Image& img = painted.emplace_back(paintImage(entry.name, &fallback));
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (secs > 0.5)
            std::fprintf(stderr, "art: warning: painting %s took %.2f s\n", entry.name, secs);
        if (fallback) {
            ++fallbacks;
            if (kMissingPainterFails)
                sink.fail(std::string("no painter for ") + entry.name);
            else
                std::fprintf(stderr, "art: warning: no painter for %s, using the grey stand-in\n",
                             entry.name);
        }
        if (img.width() != entry.width || img.height() != entry.height) {
            sink.fail(std::string(entry.name) + ": painted at " + std::to_string(img.width()) + "x" +
                      std::to_string(img.height()) + " instead of its catalogue size");
            continue;
        }
        Bytes bmp = encodeBmp(img);
        for (const std::string& e : validateImage(entry.name, bmp, entry.width, entry.height, fallback))
            sink.fail(std::string(entry.name) + ": " + e);
        sink.put(entry.resourceId, std::move(bmp), entry.name);
    }
    if (fallbacks > 0)
        std::fprintf(stderr, "art: warning: %d catalogue images use the grey stand-in\n", fallbacks);
    generateDetailedImages(sink, painted);
}


}  // namespace art
