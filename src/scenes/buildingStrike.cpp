// buildingStrike: the missile strike on the radar building.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneBuildingStrike() { presentPlaceholderFrame(0.30f, 0.25f, 0.25f); }
