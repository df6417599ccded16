// placeholder: the frame of a scene not built yet (see placeholder.h).
#include "scenes/placeholder.h"

#include "platform/display.h"
#include "platform/gl.h"

void presentPlaceholderFrame(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    presentFrame();
}
