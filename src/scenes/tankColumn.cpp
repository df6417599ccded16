// tankColumn: the tank column between the trees.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneTankColumn() { presentPlaceholderFrame(0.30f, 0.35f, 0.20f); }
