// cityFlight: the city flight (frame, camera and city blocks; the chase lives in cityChaseEarly and cityChaseLate).
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneCityFlight() { presentPlaceholderFrame(0.35f, 0.35f, 0.40f); }
