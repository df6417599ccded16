// endTitle: the end title.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneEndTitle() { presentPlaceholderFrame(0.0f, 0.0f, 0.0f); }
