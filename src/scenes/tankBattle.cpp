// tankBattle: the tank battle on the grass field.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneTankBattle() { presentPlaceholderFrame(0.35f, 0.45f, 0.20f); }
