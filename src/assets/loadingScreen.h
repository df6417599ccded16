// loadingScreen: the picture with the growing bar, shown while loading.
//
//   drawLoadingScreen(2);   // ... up to 33 blocks
//
// Each call clears, draws texture 2000 (the loading picture) as 512 x 512
// pixels in the middle of the window and `blockCount` progress blocks of
// texture 1999 below the centre, then finishes and presents the frame.
// Leaves the 2D orthographic projection, modelview mode and the depth
// test off.
#pragma once

#include <cstdint>

// Projection = 2D orthographic -1..1 on both axes; leaves modelview mode.
void setOrtho2D();
// One quad with the whole bound texture over the rectangle, texture (0, 0)
// at its lower left, corners in the order lower left, upper left, upper
// right, lower right. The screen-space pictures of the show all use it.
void drawTexturedRectangle(float left, float bottom, float right, float top);
void drawLoadingScreen(int32_t blockCount);
