// rotor: the helicopters' blades (see rotor.h).
#include "scenes/kit/rotor.h"

#include "assets/ids.h"

#include "render/meshDraw.h"

void bindRotorFrame(int32_t t, RotorBind how) {
    const int32_t d = t % kRotorPeriodMs;
    // The defaults are the last phase (d > 200), from slot + 2 back to + 0. For example, d = 250
    // is 50 ms into that 100 ms morph.
    int32_t from = slot::kHelicopter + 2, to = slot::kHelicopter, elapsed = d - 200;
    if (d <= 100) {
        from = slot::kHelicopter, to = slot::kHelicopter + 1, elapsed = d;
    } else if (d <= 200) {
        from = slot::kHelicopter + 1, to = slot::kHelicopter + 2, elapsed = d - 100;
    }
    if (how == RotorBind::Arrays) {
        bindMorphArrays({from, to, 100, elapsed});
    } else {
        bindMorphVertices({from, to, 100, elapsed});
    }
}
