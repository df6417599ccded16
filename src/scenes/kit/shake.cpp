// shake: the camera jolts of the battle scenes (see shake.h).
#include "scenes/kit/shake.h"

#include "math/camera.h"
#include "math/random.h"
#include "math/showState.h"

// Maps a draw r in 0..32767 onto -amplitude..+amplitude; with amplitude 0.05, r = 0 gives -0.05, r
// = 16384 gives 0 and r = 32767 gives just under +0.05.
float shakeOffset(float amplitude) {
    return float(showRand()) * (amplitude * 2.0f / 32768.0f) - amplitude;
}

void shakeCamera(ShakeAxes axes, float amplitude) {
    // Both offsets are drawn before the switch, so the first draw always goes to the first axis
    // named, whichever case runs.
    const float first = shakeOffset(amplitude);
    const float second = shakeOffset(amplitude);
    switch (axes) {
    case ShakeAxes::RightThenUp:
        show.view.camera.move(first, 0.0f, 0.0f);
        show.view.camera.move(0.0f, second, 0.0f);
        break;
    case ShakeAxes::BackThenUp:
        show.view.camera.move(0.0f, 0.0f, first);
        show.view.camera.move(0.0f, second, 0.0f);
        break;
    case ShakeAxes::UpThenBack:
        show.view.camera.move(0.0f, first, 0.0f);
        show.view.camera.move(0.0f, 0.0f, second);
        break;
    }
}
