#include "shell/headlessShow.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "assets/ids.h"
#include "render/loadAssets.h"
#include "math/camera.h"
#include "math/random.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "render/compositeModels.h"
#include "render/effects.h"
#include "render/particles.h"
#include "platform/showClock.h"
#include "shell/showLoop.h"
#include "scenes/scenes.h"
#include "shell/timeline.h"

namespace {

constexpr int32_t kSavedUnits = 4;

// The capabilities a replay puts back as loading left them.
constexpr GLenum kSavedCapabilities[] = {
    GL_DEPTH_TEST, GL_BLEND,      GL_CULL_FACE,      GL_LIGHTING,     GL_FOG,
    GL_ALPHA_TEST, GL_NORMALIZE,  GL_COLOR_MATERIAL, GL_SCISSOR_TEST, GL_STENCIL_TEST,
    GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_OFFSET_FILL, GL_LIGHT0, GL_LIGHT1,
};
constexpr GLenum kSavedUnitCapabilities[] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                             GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
constexpr int32_t kCapabilityCount = int32_t(sizeof kSavedCapabilities / sizeof kSavedCapabilities[0]);
constexpr int32_t kUnitCapabilityCount =
    int32_t(sizeof kSavedUnitCapabilities / sizeof kSavedUnitCapabilities[0]);

// The texture units' state the show's scenes change.
struct UnitState {
    GLboolean enabled[kUnitCapabilityCount] = {};
    GLint binding = 0;
    GLint envMode = GL_MODULATE;
    GLfloat envColour[4] = {};
};

struct TextureState {
    UnitState units[kSavedUnits];
    GLint activeUnit = GL_TEXTURE0;
    GLint clientUnit = GL_TEXTURE0;
};

// The OpenGL state a replay starts from: what loading left, so that a
// replay from show time 0 draws what the live show draws after loading.
struct GlState {
    TextureState texture;
    GLboolean enabled[kCapabilityCount] = {};
    GLint depthFunc = GL_LESS, blendSrc = GL_ONE, blendDst = GL_ZERO, alphaFunc = GL_ALWAYS;
    GLint shadeModel = GL_SMOOTH, cullFace = GL_BACK, frontFace = GL_CCW, matrixMode = GL_MODELVIEW;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    GLboolean depthMask = GL_TRUE;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLfloat alphaRef = 0, lineWidth = 1, pointSize = 1;
    GLfloat colour[4] = {1, 1, 1, 1};
    GLfloat projection[16] = {}, modelview[16] = {};
    GLint hints[3] = {};
};

constexpr GLenum kSavedHints[3] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT, GL_LINE_SMOOTH_HINT};

uint32_t randStateAfterLoad = 1;
bool primingDrewRandom = false;
bool stateSaved = false;
TextureState textureBeforeLoad;
GlState stateAfterLoad;

void saveTextureState(TextureState& s) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeUnit);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &s.clientUnit);
    for (int32_t u = 0; u < kSavedUnits; ++u) {
        UnitState& unit = s.units[u];
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        for (int32_t c = 0; c < kUnitCapabilityCount; ++c) unit.enabled[c] = glIsEnabled(kSavedUnitCapabilities[c]);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &unit.envMode);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColour);
    }
    glActiveTexture(GLenum(s.activeUnit));
}

void restoreTextureState(const TextureState& s) {
    for (int32_t u = kSavedUnits - 1; u >= 0; --u) {
        const UnitState& unit = s.units[u];
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        for (int32_t c = 0; c < kUnitCapabilityCount; ++c) {
            if (unit.enabled[c]) glEnable(kSavedUnitCapabilities[c]);
            else glDisable(kSavedUnitCapabilities[c]);
        }
        glBindTexture(GL_TEXTURE_2D, GLuint(unit.binding));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, unit.envMode);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColour);
        // Texture matrices are not attribute state; every replay starts them at identity.
        editTextureMatrix();
    }
    glActiveTexture(GLenum(s.activeUnit));
    glClientActiveTexture(GLenum(s.clientUnit));
}

void enable(GLenum capability, GLboolean on) {
    if (on) glEnable(capability);
    else glDisable(capability);
}

void saveGlState(GlState& s) {
    saveTextureState(s.texture);
    for (int32_t c = 0; c < kCapabilityCount; ++c) s.enabled[c] = glIsEnabled(kSavedCapabilities[c]);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFace);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    for (int32_t h = 0; h < 3; ++h) glGetIntegerv(kSavedHints[h], &s.hints[h]);
}

void restoreGlState(const GlState& s) {
    restoreTextureState(s.texture);
    for (int32_t c = 0; c < kCapabilityCount; ++c) enable(kSavedCapabilities[c], s.enabled[c]);
    glDepthFunc(GLenum(s.depthFunc));
    glBlendFunc(GLenum(s.blendSrc), GLenum(s.blendDst));
    glAlphaFunc(GLenum(s.alphaFunc), s.alphaRef);
    glShadeModel(GLenum(s.shadeModel));
    glCullFace(GLenum(s.cullFace));
    glFrontFace(GLenum(s.frontFace));
    glPolygonMode(GL_FRONT, GLenum(s.polygonMode[0]));
    glPolygonMode(GL_BACK, GLenum(s.polygonMode[1]));
    glDepthMask(s.depthMask);
    glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    glLineWidth(s.lineWidth);
    glPointSize(s.pointSize);
    glColor4fv(s.colour);
    for (int32_t h = 0; h < 3; ++h) glHint(kSavedHints[h], GLenum(s.hints[h]));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(s.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(s.modelview);
    glMatrixMode(GLenum(s.matrixMode));
}

// Entering the end title pops the texture attributes pushed at start-up;
// a replay after one that did so pushes them again, as they were then.
void repushTextureAttributes() {
    if (textureAttribPushOutstanding()) return;
    restoreTextureState(textureBeforeLoad);
    glPushAttrib(GL_TEXTURE_BIT);
    noteTextureAttribPushed();
}

// The show time of the last frame a replay from show time 1 at `step`
// draws inside window `index`, or 0 when it draws none there.
uint32_t lastSteppedFrameIn(int32_t index, uint32_t step) {
    const SceneWindow& w = sceneWindow(index);
    const uint32_t last = 1 + (w.last - 1) / step * step;
    return last > w.start ? last : 0;
}

// How many frames a replay from show time 1 at `step` draws inside window `index`.
uint32_t steppedFramesIn(int32_t index, uint32_t step) {
    const SceneWindow& w = sceneWindow(index);
    const uint32_t upToLast = (w.last - 1) / step + 1;
    const uint32_t upToStart = w.start == 0 ? 0 : (w.start - 1) / step + 1;
    return upToLast - upToStart;
}

// The program's static storage: .data and .bss, bounded by symbols the C
// runtime and the linker define.
extern "C" char __data_start[];
extern "C" char _end[];

// The screen-copy targets frames write into (insets, silhouettes, echoes).
constexpr GLuint kScreenCopyTextures[] = {GLuint(tex::kScreenCopy), GLuint(tex::kBlankFrame)};
constexpr int32_t kScreenCopyTextureCount = int32_t(sizeof kScreenCopyTextures / sizeof kScreenCopyTextures[0]);

// What a frame drawn aside may change and must find as it was afterwards.
// Nothing the show keeps is allocated (every pool, clock, camera and scene
// variable lives in static storage), so a copy of the program's static
// storage holds all of its own state; OpenGL keeps the rest.
struct AsideState {
    std::vector<char> statics;
    GLfloat projection[16] = {}, modelview[16] = {}, texture[kSavedUnits][16] = {};
    GLint projectionDepth = 1, modelviewDepth = 1;
    struct Image {
        GLint width = 0, height = 0, format = GL_RGBA8;
        std::vector<uint8_t> pixels;
    } images[kScreenCopyTextureCount];
};

// Copies static storage word by word. The range spans the gaps that
// AddressSanitizer poisons between globals, which memcpy (intercepted)
// would report; volatile keeps the compiler from making this a memcpy.
__attribute__((no_sanitize("address"))) void copyStatics(char* to, const char* from, size_t size) {
    size_t i = 0;
    for (; i < size && (reinterpret_cast<uintptr_t>(to + i) % alignof(uint64_t)) != 0; ++i)
        static_cast<volatile char*>(to)[i] = from[i];
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t))
        *reinterpret_cast<volatile uint64_t*>(to + i) = *reinterpret_cast<const volatile uint64_t*>(from + i);
    for (; i < size; ++i) static_cast<volatile char*>(to)[i] = from[i];
}

// Puts a matrix stack back to `depth` entries with `top` on top.
void restoreMatrixStack(GLenum mode, GLenum depthQuery, GLint depth, const GLfloat* top) {
    glMatrixMode(mode);
    GLint now = depth;
    glGetIntegerv(depthQuery, &now);
    for (; now > depth; --now) glPopMatrix();
    for (; now < depth; ++now) glPushMatrix();
    glLoadMatrixf(top);
}

void saveAside(AsideState& s) {
    // Once for restoreAside, once more to undo what reading the state
    // below changes (active unit, bindings, pack alignment) before the
    // frame is drawn.
    for (int32_t i = 0; i < 2; ++i) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    for (int32_t u = 0; u < kSavedUnits; ++u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glGetFloatv(GL_TEXTURE_MATRIX, s.texture[u]);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int32_t i = 0; i < kScreenCopyTextureCount; ++i) {
        AsideState::Image& image = s.images[i];
        glBindTexture(GL_TEXTURE_2D, kScreenCopyTextures[i]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &image.format);
        image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    glPopClientAttrib();
    glPopAttrib();
    saveFrameCopy();
    s.statics.resize(size_t(_end - __data_start));
    copyStatics(s.statics.data(), __data_start, s.statics.size());
}

void restoreAside(const AsideState& s) {
    copyStatics(__data_start, s.statics.data(), s.statics.size());
    restoreFrameCopy();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int32_t i = 0; i < kScreenCopyTextureCount; ++i) {
        const AsideState::Image& image = s.images[i];
        glBindTexture(GL_TEXTURE_2D, kScreenCopyTextures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, image.format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
    for (int32_t u = 0; u < kSavedUnits; ++u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(s.texture[u]);
    }
    restoreMatrixStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, s.projectionDepth, s.projection);
    restoreMatrixStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, s.modelviewDepth, s.modelview);
    glPopClientAttrib();
    glPopAttrib();
}

// Draws the frame at t and reads it, then puts back everything the frame
// changed: the replay goes on as if t had not been drawn.
void drawFrameAside(uint32_t t, uint8_t* rgba, bool& drewRandom) {
    static AsideState saved;  // kept between calls: its buffers are made once
    saveAside(saved);
    renderShowFrameAt(t);
    readFrameRgba(rgba);
    drewRandom = replayDrewRandomNumbers();
    restoreAside(saved);
}

}  // namespace

void noteLoadedState() {
    randStateAfterLoad = showRandState();
    saveGlState(stateAfterLoad);
    stateSaved = true;
}

bool loadShow(std::string& error) {
    saveTextureState(textureBeforeLoad);
    if (!loadAssets(error)) return false;
    releaseLoadingMemory();
    noteLoadedState();
    return true;
}

bool startHeadlessShow(std::string& error, double* loadMs, const HeadlessRequest& request, bool* refused) {
    if (refused) *refused = false;
    if (!startShowSystem(DisplayKind::Headless, error)) return false;
    // Before anything renders.
    const std::string problem = renderSizeProblem(request.width, request.height, request.toolBytes);
    if (!problem.empty()) {
        error = problem + "; choose a smaller --size or --supersample";
        if (refused) *refused = true;
        closeDisplay();
        return false;
    }
    if (!setRenderSize(request.width, request.height, error)) {
        if (refused) *refused = true;
        closeDisplay();
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    if (!loadShow(error)) return false;
    if (loadMs)
        *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    useVirtualClock(0);
    showStartTick = 0;
    return true;
}

int startHeadlessShowInto(const std::string& dir, const HeadlessRequest& request) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "dravonteks: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string error;
    bool refused = false;
    if (!startHeadlessShow(error, nullptr, request, &refused)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return refused ? 2 : 1;
    }
    return 0;
}

void rewindShow() {
    primingDrewRandom = false;
    setShowRandState(randStateAfterLoad);
    resetTimeline();
    lastSceneTime = 0;
    echoFrameParity = 0;
    camera = Camera{};
    // The first window has no scene reset: particles and flames left by an
    // earlier replay would show in it. The opening scenes also rely on the
    // clear colour being black and on unit 1's lightmap not yet scrolled.
    resetParticlePools();
    flames = AfterburnerFlames{};
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    if (stateSaved) {
        repushTextureAttributes();
        restoreGlState(stateAfterLoad);
    }
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        editTextureMatrix();
    }
    if (stateSaved) glActiveTexture(GLenum(stateAfterLoad.texture.activeUnit));
}

void renderShowFrameAt(uint32_t t) {
    setVirtualTicks(showStartTick + t);
    runShowFrame();
}

void primeShowBefore(int32_t window, uint32_t step) {
    rewindShow();
    if (step == 0) step = 1;
    for (int32_t i = 0; i < window; ++i) {
        const uint32_t last = lastSteppedFrameIn(i, step);
        if (last == 0) continue;
        const int32_t parity = echoFrameParity;
        previousShowTime = int32_t(sceneWindow(i).start);
        renderShowFrameAt(last);
        // A scene that flips the echo parity flips it once a frame: count
        // every frame the full replay draws in it.
        if (echoFrameParity != parity) echoFrameParity = int32_t((uint32_t(parity) + steppedFramesIn(i, step)) % 2);
    }
    primingDrewRandom = showRandState() != randStateAfterLoad;
    setShowRandState(randStateAfterLoad);
    if (window >= 0 && window < kSceneWindowCount) previousShowTime = int32_t(sceneWindow(window).start);
}

void replayShowTo(uint32_t t, uint32_t step, bool exact) {
    if (step == 0) step = 1;
    const int32_t window = sceneWindowAt(t);
    uint32_t from = t;
    if (exact || window == 0) {
        rewindShow();
        from = 1;
        previousShowTime = 0;
    } else if (window > 0) {
        primeShowBefore(window, step);
        from = sceneWindow(window).start + 1;
    } else {
        // Outside every window (0, or after the end title): nothing but this frame.
        primeShowBefore(t == 0 ? 0 : kSceneWindowCount, step);
        previousShowTime = int32_t(t) - 1;
    }
    for (uint32_t s = from; s < t; s += step) renderShowFrameAt(s);
    renderShowFrameAt(t);
}

bool replayDrewRandomNumbers() { return primingDrewRandom || showRandState() != randStateAfterLoad; }

void stopHeadlessShow() { closeDisplay(); }

void captureShowFrame(ReplayCursor& cursor, uint32_t t, uint32_t then, uint8_t* rgba, bool& drewRandom) {
    const uint32_t step = cursor.step ? cursor.step : 1;
    const int32_t window = sceneWindowAt(t);
    const bool thenGoesOn = then != kNoNextCapture && then > t && (cursor.exact || sceneWindowAt(then) == window);
    const bool goesOn = cursor.next != 0 && t + step > cursor.next && (cursor.exact || window == cursor.window);
    if (!goesOn) {
        cursor.next = 0;
        if (window < 0 && !cursor.exact) {  // outside every window: nothing to go on from
            replayShowTo(t, step, false);
            readFrameRgba(rgba);
            drewRandom = replayDrewRandomNumbers();
            return;
        }
        // Where replayShowTo starts, without drawing yet.
        if (cursor.exact || window == 0) {
            rewindShow();
            previousShowTime = 0;
            cursor.next = 1;
        } else {
            primeShowBefore(window, step);
            cursor.next = sceneWindow(window).start + 1;
        }
        cursor.window = window;
    }
    for (; cursor.next < t; cursor.next += step) renderShowFrameAt(cursor.next);
    if (cursor.next == t || !thenGoesOn) {
        renderShowFrameAt(t);
        cursor.next = cursor.next == t && thenGoesOn ? t + step : 0;
        readFrameRgba(rgba);
        drewRandom = replayDrewRandomNumbers();
        return;
    }
    drawFrameAside(t, rgba, drewRandom);
}
