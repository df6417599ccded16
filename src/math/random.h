// random: the show's one pseudo-random generator.
//
// A linear congruential rule, state = state * 214013 + 2531011 (mod 2^32),
// result = (state >> 16) & 0x7FFF, so values run 0 to 32767. The state is 1
// when the process starts and is never reseeded: loading draws first, so
// trees, stars and water ripples land in the same places on every run, and
// the scenes draw from the same sequence afterwards.
//
//   int32_t r = showRand();   // 41, 18467, 6334, ... on a fresh run
//
// Headless tools save and restore the state so every replay starts alike.
#pragma once

#include <cstdint>

int32_t showRand();
uint32_t showRandState();
void setShowRandState(uint32_t state);
