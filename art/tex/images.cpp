// Placeholder until the texture families land: no images yet.
#include "core/artSink.h"
namespace art { void generateImages(Sink&) {} }
