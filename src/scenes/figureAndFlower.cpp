// figureAndFlower: the figure and flower.
//
// Not built yet: the frame clears to a colour of its own and presents, so
// the cuts of the timeline stay visible.
#include "scenes/placeholder.h"
#include "scenes/scenes.h"

void sceneFigureAndFlower() { presentPlaceholderFrame(0.40f, 0.10f, 0.30f); }
