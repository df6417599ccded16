/*
 * Defines the shared start tick and the 800 by 600 window size.
 */
#include "platform/showClock.h"

uint32_t showStartTick = 0;
int32_t windowWidth = 800;
int32_t windowHeight = 600;
