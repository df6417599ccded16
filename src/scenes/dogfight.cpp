// dogfight: the dogfight over the hills.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneDogfight() { presentPlaceholderFrame(0.55f, 0.65f, 0.80f); }
