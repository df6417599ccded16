// helicopterFormation: the helicopter formation over the hills.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneHelicopterFormation() { presentPlaceholderFrame(0.45f, 0.50f, 0.35f); }
