// rotor: the helicopters' blades (see rotor.h).
#include "scenes/kit/rotor.h"

#include "render/meshDraw.h"

void bindRotorFrame(int32_t t, RotorBind how) {
    const int32_t d = t % kRotorPeriodMs;
    int32_t from = 5, to = 3, elapsed = d - 200;
    if (d <= 100) {
        from = 3, to = 4, elapsed = d;
    } else if (d <= 200) {
        from = 4, to = 5, elapsed = d - 100;
    }
    if (how == RotorBind::Arrays) {
        bindMorphArrays(from, to, 100, elapsed);
    } else {
        bindMorphVertices(from, to, 100, elapsed);
    }
}
