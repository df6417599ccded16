// meshes: the mesh family's entry point. Builds every registered model,
// writes each frame's mesh and material list, the four triangle-order
// tables, and validates all of it (see validate.h).
#include <cstdio>
#include <map>
#include <set>

#include "core/artSink.h"
#include "mesh/formats.h"
#include "mesh/registry.h"
#include "mesh/validate.h"

namespace art::mesh {

// Collects mesh families through static Registration objects, then builds each family once, in
// model-table order. For each frame it writes a mesh and a material list to the sink and validates
// the family's frames together. Models with no family get a fallback box, reported as an error or
// a warning depending on kRequireAllBuilders. Models 59..62 then get triangle-order tables, and
// the material lists of 59..61 are checked against 62's. Failures go to sink.fail and processing
// moves on to the next model or family.
std::vector<Family>& registeredFamilies() {
    // A function-local static is constructed on first use, so Registration objects in other files
    // can push into it during static initialisation whatever the file order.
    static std::vector<Family> families;
    return families;
}

Registration::Registration(std::initializer_list<int> models, FamilyBuilder build, const char* name) {
    // The builder's k-th mesh is assigned to models[k], so the order of the initializer list
    // decides which frame becomes which model.
    registeredFamilies().push_back({std::vector<int>(models), build, name});
}

namespace {

// TEMPORARY FALLBACK for models that have no builder yet: a small box in
// run 0, one sacrificial head per run, exact counts. Never meant to ship.
Mesh fallbackModel(int model) {
    MeshBuilder b(model);
    const LoadFacts& facts = b.loadFacts();
    const int runs = b.modelInfo().runs;
    for (int k = 0; k < runs; ++k) {
        b.beginRun("c7.BMP", true);
        if (k == 0) {
            Vec3 lo{-0.05, -0.05, -0.05}, hi{0.05, 0.05, 0.05};
            // On each axis whose centre flag is false, the box spans 0.01..0.11 instead of
            // straddling zero.
            if (!facts.centre[0]) lo.x = 0.01, hi.x = 0.11;
            if (!facts.centre[1]) lo.y = 0.01, hi.y = 0.11;
            if (!facts.centre[2]) lo.z = 0.01, hi.z = 0.11;
            b.box(lo, hi);
        }
    }
    // Runs after the first are begun but stay empty.
    return b.finish();
}

struct Written {
    Mesh mesh;
    Bytes list;
};

}  // namespace

}  // namespace art::mesh

namespace art {

void generateMeshes(Sink& sink) {
    using namespace art::mesh;
    std::map<int, const Family*> byModel;
    for (const Family& f : registeredFamilies())
        for (int m : f.models) {
            // The duplicate is reported, but the later family still takes the map entry.
            if (byModel.count(m)) sink.fail("model " + std::to_string(m) + " registered twice");
            byModel[m] = &f;
        }

    std::map<int, Written> written;  // by model
    std::set<const Family*> done;
    std::vector<int> fallbacks;
    for (const ModelInfo& info : modelInfos()) {
        auto it = byModel.find(info.model);
        std::vector<std::pair<int, Mesh>> frames;
        if (it == byModel.end()) {
            fallbacks.push_back(info.model);
            frames.push_back({info.model, fallbackModel(info.model)});
        } else {
            const Family* family = it->second;
            // A family is built when its first model appears in the table, and its other models
            // are skipped after that.
            if (done.count(family)) continue;
            done.insert(family);
            std::vector<Mesh> meshes = family->build();
            if (meshes.size() != family->models.size()) {
                sink.fail(std::string(family->name) + ": builder returned " + std::to_string(meshes.size()) +
                          " frames for " + std::to_string(family->models.size()) + " models");
                // A count mismatch writes nothing for the family, so a missing city block then
                // also fails its triangle-order check.
                continue;
            }
            for (size_t k = 0; k < meshes.size(); ++k) {
                meshes[k].model = family->models[k];
                frames.push_back({family->models[k], std::move(meshes[k])});
            }
        }
        std::vector<FrameOutput> outputs;
        for (auto& [model, mesh] : frames) {
            const ModelInfo* mi = findModelInfo(model);
            const LoadFacts* facts = findLoadFacts(model);
            if (!mi || !facts) {
                sink.fail("model " + std::to_string(model) + " is not in the model table");
                continue;
            }
            std::string error;
            Bytes meshBytes = writeMesh(mesh, *facts, mi->bits, &error);
            if (!error.empty()) sink.fail(error);
            Bytes listBytes = writeMaterialList(mesh.runs);
            sink.put(mi->resourceId, meshBytes, "mesh " + std::to_string(model));
            sink.put(mi->resourceId + 1, listBytes, "materials " + std::to_string(model));
            written[model] = {mesh, listBytes};
            // outputs points into written; std::map does not move existing elements on insert, so
            // these pointers stay valid.
            outputs.push_back({&written[model].mesh, std::move(meshBytes), std::move(listBytes)});
        }
        validateFamily(outputs, sink);
    }

    // Triangle orders 0..3 reorder the city blocks, models 59..62.
    for (int k = 0; k < 4; ++k) {
        auto it = written.find(59 + k);
        if (it == written.end()) {
            sink.fail("triangle order " + std::to_string(k) + ": model " + std::to_string(59 + k) + " missing");
            continue;
        }
        const Mesh& mesh = it->second.mesh;
        std::vector<int> wanted = mesh.drawOrder;
        if (wanted.empty())
            for (size_t i = 0; i < mesh.triangles.size(); ++i) wanted.push_back(int(i));
        Bytes table = encodeTriangleOrder(wanted);
        validateTriangleOrder(mesh, table, sink);
        // Resources 432..435 hold the tables for models 59..62.
        sink.put(432 + k, table, "triangle order " + std::to_string(k));
    }
    // Every city block is drawn with model 62's atlas.
    if (written.count(62))
        for (int m : {59, 60, 61})
            if (written.count(m)) validateListPrefix(m, written[m].list, 62, written[62].list, sink);

    if (!fallbacks.empty()) {
        std::string list;
        // The list is space-prefixed, e.g. models 7 and 12 give " 7 12".
        for (int m : fallbacks) list += " " + std::to_string(m);
        if (kRequireAllBuilders)
            sink.fail("models without a builder:" + list);
        else
            std::fprintf(stderr, "art: WARNING: temporary fallback boxes for models without a builder:%s\n", list.c_str());
    }
}

}  // namespace art
