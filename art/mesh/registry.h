// registry: which function builds which models.
//
// A family is one model or the frames of one animated model (warship poses,
// launcher poses, ...). Its builder returns one Mesh per model number, in
// the order the numbers were registered. Register from any .cpp under
// art/mesh with a static object; generateMeshes() picks it up, writes every
// frame with its material list, and validates the family as a whole
// (identical triangles, uvs and lists across frames, equal boxes).
//
//   static std::vector<art::mesh::Mesh> buildFan() {
//       art::mesh::MeshBuilder b(46);
//       ...
//       return {b.finish()};
//   }
//   static const art::mesh::Registration fan({46}, buildFan, "ceiling fan");
//
// Models without a builder get a clearly labelled temporary fallback (a
// small box with valid runs and exact counts) and a warning on stderr;
// setting kRequireAllBuilders makes that a build failure.
#pragma once

#include <initializer_list>
#include <vector>

#include "mesh/kit.h"

namespace art::mesh {

using FamilyBuilder = std::vector<Mesh> (*)();

struct Family {
    std::vector<int> models;
    FamilyBuilder build;
    const char* name;
};

// Every registered family (registration order).
std::vector<Family>& registeredFamilies();

struct Registration {
    Registration(std::initializer_list<int> models, FamilyBuilder build, const char* name);
};

// When true, a model without a builder fails the build instead of falling back.
inline constexpr bool kRequireAllBuilders = true;

}  // namespace art::mesh
