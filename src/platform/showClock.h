// showClock: the clocks and window figures every part of the show reads.
//
// `showTime` counts milliseconds since the show started; the timeline sets
// `sceneTime`, the running scene's own clock, before calling the scene, and
// each scene stores `lastSceneTime` when it presents. The window size the
// show sees is always the 800 x 600 offscreen frame, whatever the real
// window's size (see platform/display.h).
#pragma once

#include <cstdint>

extern uint32_t showStartTick;
extern int32_t windowWidth;
extern int32_t windowHeight;
