// radarPost: the radar post with flags.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneRadarPost() { presentPlaceholderFrame(0.20f, 0.30f, 0.15f); }
