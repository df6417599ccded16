// tunnelMarch: the soldiers marching through the tunnel hall.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneTunnelMarch() { presentPlaceholderFrame(0.25f, 0.20f, 0.15f); }
