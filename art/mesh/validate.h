// validate: generation-time checks of everything the mesh family writes.
//
// Each family's frames are checked from the bytes, decoded exactly like the
// show's loaders do, plus the builder's own bookkeeping (which triangles are
// padding, which parts are closed). Every broken rule becomes a Sink::fail,
// which stops the build.
//
//   std::vector<FrameOutput> frames = ...;   // one per model of a family
//   validateFamily(frames, sink);
//   validateTriangleOrder(mesh, tableBytes, sink);
//
// Covered: counts and byte lengths; indices < V; parser capacities; run
// rules (start 0, strictly increasing, < T-1, names in the catalogue and at
// most 12 characters, atlas lists <= 14 runs of images <= 128 px); identical
// triangles, uvs and lists across frames; equal decoded boxes on centred
// axes; model 25 reading the same flat and indexed; zero-area sacrificial and
// padding triangles (and run heads where drawMesh skips them); winding of
// closed parts; valence limits; atlas runs sharing no drawn vertex; GREY.BMP
// sampled near its centre; scene attachment points and design boxes.
#pragma once

#include <string>
#include <vector>

#include "mesh/formats.h"
#include "mesh/kit.h"

namespace art::mesh {

struct FrameOutput {
    const Mesh* mesh;
    Bytes meshBytes;
    Bytes listBytes;
};

// Checks one family's frames (all models of one animated model).
void validateFamily(const std::vector<FrameOutput>& frames, Sink& sink);
// Checks a triangle-order table against the mesh it reorders.
void validateTriangleOrder(const Mesh& mesh, const Bytes& table, Sink& sink);
// Checks that `list` is a prefix of `full` (city lists share one atlas).
void validateListPrefix(int model, const Bytes& list, int fullModel, const Bytes& full, Sink& sink);

}  // namespace art::mesh
