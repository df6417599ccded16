// Placeholder until the model families land: no meshes yet.
#include "core/artSink.h"
namespace art { void generateMeshes(Sink&) {} }
