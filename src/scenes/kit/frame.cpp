// frame: the frame skeleton and shared scene idioms (see frame.h).
#include "scenes/kit/frame.h"

#include <cmath>

#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "assets/textures.h"
#include "math/camera.h"
#include "platform/display.h"
#include "platform/frameScale.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "render/effects.h"
#include "render/screenCopyUse.h"
#include "math/showState.h"

namespace {

// Measures at 800 x 600 (scaledPixels carries them to the frame's size).
constexpr int32_t kCopySize = 512;
// Lower left corner of the 512 x 512 block at the centre of the 800 x 600 frame.
constexpr int32_t kCentreCopyX = 144;
constexpr int32_t kCentreCopyY = 44;

// The inset's corners in the 2D projection: 200 x 150 pixels, lower right.
constexpr float kInsetLeft = 0.4f;
constexpr float kInsetRight = 0.9f;
constexpr float kInsetBottom = -0.9f;
constexpr float kInsetTop = -0.4f;

void setFrameHints(GLenum polygonSmooth, GLenum lineSmooth) {
    glHint(GL_POLYGON_SMOOTH_HINT, polygonSmooth);
    glHint(GL_LINE_SMOOTH_HINT, lineSmooth);
}

// Default blend (GL_SRC_COLOR, GL_DST_COLOR), smooth shading, blending off,
// depth test on.
void setFrameDefaults() {
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    noteFrameCleared();
}


}  // namespace

void pushSceneTransform(float scale) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -4.0f);
    glScalef(scale, scale, scale);
}

void beginSceneFrame(SceneFrameVariant variant) {
    switch (variant) {
    case SceneFrameVariant::Standard:
    case SceneFrameVariant::NoHints:
    case SceneFrameVariant::NicePolygons:
    case SceneFrameVariant::HalfScale:
        clearFrame();
        if (variant == SceneFrameVariant::NicePolygons) {
            setFrameHints(GL_NICEST, GL_NICEST);
        } else if (variant != SceneFrameVariant::NoHints) {
            setFrameHints(GL_FASTEST, GL_NICEST);
        }
        setFrameDefaults();
        pushSceneTransform(variant == SceneFrameVariant::HalfScale ? 3.0f : 6.0f);
        break;
    case SceneFrameVariant::WhiteAfterSetup:
        setFrameHints(GL_FASTEST, GL_NICEST);
        setFrameDefaults();
        pushSceneTransform(6.0f);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        clearFrame();
        break;
    case SceneFrameVariant::WhiteDontCare:
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        clearFrame();
        setFrameHints(GL_DONT_CARE, GL_DONT_CARE);
        setFrameDefaults();
        pushSceneTransform(6.0f);
        break;
    case SceneFrameVariant::StencilNoPush:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        noteFrameCleared();
        setFrameHints(GL_FASTEST, GL_NICEST);
        setFrameDefaults();
        break;
    case SceneFrameVariant::Flat2D:
        clearFrame();
        setFrameHints(GL_FASTEST, GL_NICEST);
        glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
        glShadeModel(GL_SMOOTH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        glPushMatrix();
        break;
    }
}

namespace {

// Copies the frame's size x size block at (x, y) into the bound texture.
// At the full render size the texture is the block's size. A live show
// drawing below its full size copies its smaller block into the texture's
// half-side level, scaled to fill it, and samples that level until the
// full size returns: every texture coordinate keeps its meaning, and the
// copy writes a quarter of the texels a full-side scaled copy would (on a
// software renderer that copy cost 2 ms, as much as the fill it saved).
// Each copy writes the whole level before anything reads it this frame,
// so a change of level needs nothing carried over.
void copyBlockToBoundTexture(int32_t x, int32_t y, int32_t size) {
    GLint side = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    if (side <= size) {
        sampleOnlyLevel(0);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, size, size);
        return;
    }
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    fitHalfLevel(uint32_t(name));
    sampleOnlyLevel(1);
    const int32_t half = halfLevelSide(side);
    if (half == size)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, x, y, size, size);
    else
        copyFrameBlockScaled(uint32_t(name), 1, x, y, size, half);
}

}  // namespace

void drawFramedInset(int32_t texture, bool copy, InsetDepth depth) {
    if (texture != kInsetKeepBinding) glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    if (copy) {
        copyBlockToBoundTexture(scaledPixels(kCentreCopyX), scaledPixels(kCentreCopyY), scaledPixels(kCopySize));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        noteScreenCopyWritten(int32_t(bound));
    }
    noteBoundScreenCopyRead();
    glPushMatrix();
    setOrtho2D();
    if (depth != InsetDepth::Untouched) glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    drawTexturedRectangle(kInsetLeft, kInsetBottom, kInsetRight, kInsetTop);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 255);
    glLineWidth(scaledLineWidth(3.0f));
    glBegin(GL_LINES);
    glVertex2f(kInsetLeft, kInsetBottom);
    glVertex2f(kInsetLeft, kInsetTop);
    glVertex2f(kInsetLeft, kInsetTop);
    glVertex2f(kInsetRight, kInsetTop);
    glVertex2f(kInsetRight, kInsetTop);
    glVertex2f(kInsetRight, kInsetBottom);
    glVertex2f(kInsetRight, kInsetBottom);
    glVertex2f(kInsetLeft, kInsetBottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    if (depth == InsetDepth::OffThenOn) glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void presentSceneFrame(ClockStore store) {
    glFinish();
    presentFrame();
    switch (store) {
    case ClockStore::Plain:
        show.clock.lastSceneTime = show.clock.sceneTime;
        break;
    case ClockStore::Stepped:
        advanceEmissionClock(kEmissionStepMs);
        break;
    case ClockStore::None:
        break;
    }
}

int32_t emissionCount(int32_t step) {
    const int32_t n = (show.clock.sceneTime - show.clock.lastSceneTime) / step;
    return n > 0 ? n : 0;
}

float emissionFraction(int32_t i, int32_t n) { return n > 0 ? float(i) / float(n) : 0.0f; }

void advanceEmissionClock(int32_t step) {
    const double remainder = std::fmod(double(show.clock.sceneTime - show.clock.lastSceneTime), double(step));
    show.clock.lastSceneTime = show.clock.sceneTime - int32_t(remainder);
}

void setupSceneFog(float red, float green, float blue, float alpha, float density) {
    const GLfloat colour[4] = {red, green, blue, alpha};
    glEnable(GL_FOG);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_DENSITY, density);
}

namespace {

// One positional light with the show's colours: white ambient and diffuse,
// warm white specular.
void configureSceneLight(GLenum light, float x, float y, float z, float w,
                         float constantAttenuation, float linearAttenuation) {
    const GLfloat position[4] = {x, y, z, w};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat warmWhite[4] = {253.0f / 255.0f, 240.0f / 255.0f, 206.0f / 255.0f, 1.0f};
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_AMBIENT, white);
    glLightfv(light, GL_DIFFUSE, white);
    glLightfv(light, GL_SPECULAR, warmWhite);
    glLightf(light, GL_CONSTANT_ATTENUATION, constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, linearAttenuation);
}

}  // namespace

void setupSceneLight(float x, float y, float z, float w, float constantAttenuation,
                     float linearAttenuation) {
    configureSceneLight(GL_LIGHT0, x, y, z, w, constantAttenuation, linearAttenuation);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void setupSceneLight1(float x, float y, float z, float w, float constantAttenuation,
                      float linearAttenuation) {
    configureSceneLight(GL_LIGHT1, x, y, z, w, constantAttenuation, linearAttenuation);
    glEnable(GL_LIGHT1);
}

void switchOffSceneLight1() { glDisable(GL_LIGHT1); }

void setSceneLightLinearAttenuation(float linearAttenuation) {
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, linearAttenuation);
}

void drawSkyDome(bool followCamera, float verticalOffset, float scale) {
    glDisable(GL_DEPTH_TEST);
    const bool scaled = scale != 1.0f;
    if (followCamera || scaled) {
        glPushMatrix();
        if (followCamera) glTranslatef(show.view.camera.position.x, verticalOffset, show.view.camera.position.z);
        if (scaled) glScalef(scale, scale, scale);
        glCallList(dlist::kSkyDome);
        glPopMatrix();
    } else {
        glCallList(dlist::kSkyDome);
    }
    glEnable(GL_DEPTH_TEST);
}

void beginSilhouettePass(const Vector3& eye, const Vector3& target, const Vector3& up,
                         bool fogAndLightingOff) {
    setPerspective(0.0f);
    cameraLookAt(eye, target, up);
    glDisable(GL_TEXTURE_2D);
    if (fogAndLightingOff) {
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
    }
    // Alpha 1/255 against the white background's 1 is all that marks the shapes.
    glColor4ub(0, 0, 0, 1);
}

void endSilhouettePass(int32_t copyX, int32_t copyY) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(tex::kBlankFrame));
    const int32_t size = scaledPixels(kCopySize);
    // Once the texture is RGBA8 at the copy's size the copy goes into it:
    // specifying it anew every frame would have the driver allocate a
    // fresh image (and wait for the old one) for the same texels.
    GLint format = 0, width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width > size && width == height) {
        // Drawn below the full size: the texture keeps its side.
        if (format != GL_RGBA8)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        copyBlockToBoundTexture(scaledPixels(copyX), scaledPixels(copyY), size);
    } else if (format == GL_RGBA8 && width == size && height == size) {
        sampleOnlyLevel(0);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, scaledPixels(copyX), scaledPixels(copyY), size, size);
    } else {
        sampleOnlyLevel(0);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scaledPixels(copyX), scaledPixels(copyY), size, size, 0);
    }
    noteScreenCopyWritten(tex::kBlankFrame);
}

void beginViewToTexture() { resizeView(scaledPixels(kCopySize), scaledPixels(kCopySize)); }

void endViewToTexture(bool clearDepth) {
    glBindTexture(GL_TEXTURE_2D, GLuint(tex::kScreenCopy));
    copyBlockToBoundTexture(0, 0, scaledPixels(kCopySize));
    noteScreenCopyWritten(tex::kScreenCopy);
    resizeView(windowWidth, windowHeight);
    if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
}

void sceneTimeShift(int32_t deltaMs) { show.clock.sceneTime += deltaMs; }

int32_t advanceEchoFrameParity() {
    show.clock.echoFrameParity = (show.clock.echoFrameParity + 1) % 2;
    return show.clock.echoFrameParity;
}

void drawEchoOverlay() {
    glPushMatrix();
    setOrtho2D();
    glBindTexture(GL_TEXTURE_2D, GLuint(tex::kScreenCopy));
    noteScreenCopyRead(tex::kScreenCopy);
    glEnable(GL_BLEND);
    drawTexturedRectangle(-1.0f, -1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}
