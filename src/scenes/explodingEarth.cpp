// explodingEarth: the exploding Earth.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneExplodingEarth() { presentPlaceholderFrame(0.60f, 0.25f, 0.05f); }
