// carrier: the carrier at sea.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneCarrier() { presentPlaceholderFrame(0.15f, 0.30f, 0.45f); }
