// airfieldStrike: the helicopter strike on the airfield.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneAirfieldStrike() { presentPlaceholderFrame(0.50f, 0.45f, 0.30f); }
