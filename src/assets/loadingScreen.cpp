/*
 * Draws one loading frame, which is the loading picture at 512 x 512 pixels in the window's middle
 * with a row of progress blocks over it, and then presents it. setOrtho2D maps the window to -1..1
 * on both axes, so pixel sizes become fractions of the window's width and height.
 * drawTexturedRectangle stretches the whole bound texture over a rectangle in those units.
 */
#include "assets/loadingScreen.h"

#include "assets/ids.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/showClock.h"

void setOrtho2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void drawTexturedRectangle(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glEnd();
}

void drawLoadingScreen(int32_t blockCount) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);

    glPushMatrix();
    // The projection stays set to this ortho after return; the pop below does not restore it.
    setOrtho2D();

    // The picture covers 512 x 512 pixels in the middle, whatever the size.
    const float w = float(windowWidth), h = float(windowHeight);
    // Because the -1..1 range spans the whole window, 512/w covers 256 pixels, half the picture.
    // At w = 1024, hx = 0.5 and the picture covers the middle half of the width.
    const float hx = 512.0f / w, hy = 512.0f / h;
    glBindTexture(GL_TEXTURE_2D, tex::kLoadingPicture);
    drawTexturedRectangle(-hx, -hy, hx, hy);

    // Blocks 5 x 15 pixels, 6 apart, from 98 pixels left of the centre,
    // 95 to 110 pixels below it.
    glBindTexture(GL_TEXTURE_2D, tex::kCartridge);
    const float top = -190.0f / h, bottom = -220.0f / h;
    glBegin(GL_QUADS);
    // With a blockCount of zero, only the picture is drawn. Block i spans -98 + 6i to -93 + 6i
    // pixels, so at i = 2 that is -86 to -81.
    for (int32_t i = 0; i < blockCount; ++i) {
        const float left = float(-196 + 12 * i) / w, right = float(-186 + 12 * i) / w;
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(left, top);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(right, top);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(right, bottom);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(left, bottom);
    }
    glEnd();

    glPopMatrix();
    // Waits until all drawing has finished before the frame is presented.
    glFinish();
    presentFrame();
}
