// artSink: where the build-time generators put what they make.
//
// Every generator family writes finished resources into one Sink by the
// integer identifier the show looks them up under. The generator's main
// validates nothing itself; families call Sink::fail for any broken rule,
// and a failure stops the build.
//
//   art::Sink sink;
//   sink.put(139, bmpBytes, "GRASS.BMP");
//
// The tables shared with the show (catalogue names and sizes, model counts)
// come from the same .inc files the show compiles.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<uint8_t>;

struct CatalogueImage {
    const char* name;
    int resourceId;
    int width;
    int height;
};

struct ModelInfo {
    int model;
    int resourceId;  // mesh; the material list is resourceId + 1
    int bits;        // 16 or 32
    int triangles;
    int vertices;
    int runs;
};

// The 186 catalogue images, in catalogue order.
const std::vector<CatalogueImage>& catalogueImages();
// nullptr when the name is not in the catalogue (exact, case-sensitive).
const CatalogueImage* findCatalogueImage(const std::string& name);
// The 79 models, by model number.
const std::vector<ModelInfo>& modelInfos();
const ModelInfo* findModelInfo(int model);

class Sink {
public:
    // Stores a resource; a second put under the same id is an error.
    void put(int id, Bytes bytes, const std::string& label);
    // Records a rule broken by a generator; the build fails at the end.
    void fail(const std::string& message);

    const std::map<int, Bytes>& resources() const { return items; }
    const std::map<int, std::string>& labels() const { return names; }
    const std::vector<std::string>& failures() const { return errors; }

private:
    std::map<int, Bytes> items;
    std::map<int, std::string> names;
    std::vector<std::string> errors;
};

// The families, each in its own folder.
void generateImages(Sink& sink);   // art/tex: the 186 catalogue images
void generateMeshes(Sink& sink);   // art/mesh: meshes, material lists, triangle orders

}  // namespace art
