#include "math/random.h"

namespace {
uint32_t randState = 1;
}

int32_t showRand() {
    randState = randState * 214013u + 2531011u;
    return int32_t((randState >> 16) & 0x7FFFu);
}

uint32_t showRandState() { return randState; }
void setShowRandState(uint32_t state) { randState = state; }
