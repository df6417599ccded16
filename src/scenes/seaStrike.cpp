// seaStrike: the helicopter strike on the lighthouse.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneSeaStrike() { presentPlaceholderFrame(0.10f, 0.25f, 0.40f); }
