// placeholder: the frame of a scene not built yet (see placeholder.h).
#include "scenes/placeholder.h"

#include "platform/display.h"
#include "platform/gl.h"

void presentPlaceholderFrame(float r, float g, float b) {
    // The clear colour is show state later scenes clear with: keep it.
    GLfloat kept[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, kept);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(kept[0], kept[1], kept[2], kept[3]);
    glFinish();
    presentFrame();
}
