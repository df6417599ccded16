// missileLauncher: the missile launcher erecting its missile.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneMissileLauncher() { presentPlaceholderFrame(0.40f, 0.40f, 0.35f); }
