// lighthouse: the lamp on the lighthouse rock (see lighthouse.h).
#include "scenes/kit/lighthouse.h"

#include "platform/gl.h"
#include "render/effects.h"

// The wave folds t / 2 mod 510 at 255: t = 700 gives v = 350, returned as 510 - 350 = 160.
int32_t blinkIntensity(int32_t t) {
    const int32_t v = (t / 2) % 510;
    return v <= 255 ? v : 510 - v;
}

void drawLighthouseBeams(int32_t intensity) {
    // Each beam gets its own push and pop, so the turns of 90 * j + 45 degrees never add up.
    for (int32_t j = 0; j < 4; ++j) {
        glPushMatrix();
        glTranslatef(-2.275f, 0.36f, 0.75f);
        glRotatef(90.0f * float(j) + 45.0f, 0, 1, 0);
        drawRedGlowCone(0.025f, 0, 0, 0.006f, 0.015f, 0.015f, intensity);
        glPopMatrix();
    }
}
