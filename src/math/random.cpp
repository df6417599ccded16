/*
 * Steps the generator stored in show.generator, so a ShowState snapshot also saves it.
 */
#include "math/random.h"
#include "math/showState.h"


int32_t showRand() {
    show.generator.state = show.generator.state * 214013u + 2531011u;
    return int32_t((show.generator.state >> 16) & 0x7FFFu);
}

uint32_t showRandState() { return show.generator.state; }
void setShowRandState(uint32_t state) { show.generator.state = state; }
