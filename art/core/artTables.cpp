// The tables the generator shares with the show.
#include "artSink.h"

namespace art {

// Built once, on the first call, from the X rows of catalogueTable.inc, with each row giving
// {name, id, w, h}; every later call returns the same static vector.
const std::vector<CatalogueImage>& catalogueImages() {
    static const std::vector<CatalogueImage> table = {
#define X(name, id, w, h) {name, id, w, h},
#include "assets/catalogueTable.inc"
#undef X
    };
    return table;
}

// Linear scan in catalogue order; std::string == against the C string makes the match exact and
// case-sensitive. The pointer returned points into the static table and stays valid.
const CatalogueImage* findCatalogueImage(const std::string& name) {
    for (const CatalogueImage& image : catalogueImages())
        if (name == image.name) return &image;
    return nullptr;
}

const std::vector<ModelInfo>& modelInfos() {
    static const std::vector<ModelInfo> table = {
#define X(model, id, bits, t, v, n) {model, id, bits, t, v, n},
#include "assets/modelTable.inc"
#undef X
    };
    return table;
}

const ModelInfo* findModelInfo(int model) {
    for (const ModelInfo& info : modelInfos())
        if (info.model == model) return &info;
    return nullptr;
}

void Sink::put(int id, Bytes bytes, const std::string& label) {
    // A repeated id is recorded as a failure and nothing is overwritten, so the first bytes and
    // label stay under that id.
    if (items.count(id)) {
        fail("resource " + std::to_string(id) + " (" + label + ") written twice");
        return;
    }
    items[id] = std::move(bytes);
    names[id] = label;
}

void Sink::fail(const std::string& message) { errors.push_back(message); }

}  // namespace art
