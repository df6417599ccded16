// The display layer: an SDL2 window with a compatibility-profile context,
// or an EGL surfaceless context, and in both the offscreen frame.
#include "platform/display.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>

#include "platform/gl.h"

namespace {

struct DisplayState {
    DisplayKind kind = DisplayKind::Headless;
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    GLuint frameBuffer = 0;
    GLuint colourBuffer = 0;
    GLuint depthStencilBuffer = 0;
    int32_t width = kFrameWidth;
    int32_t height = kFrameHeight;
    int32_t drawnWidth = kFrameWidth;  // the part the show draws into
    int32_t drawnHeight = kFrameHeight;
    GLuint blockFrameBuffer = 0;  // copyFrameBlockScaled's, made on first use
    bool measureWork = false;
    float workMs = 0.0f;
    timespec lastSwapEnd{};
    GLuint copyFrameBuffer = 0;  // saveFrameCopy's, with its two render buffers
    GLuint copyBuffers[2] = {};
    int32_t copyWidth = 0;  // the size of their storage
    int32_t copyHeight = 0;
    uint64_t presented = 0;
    bool held = false;
    bool fullscreen = false;
    // The caption over the picture: a texture of the largest size and the
    // framebuffer that reads it, made on first use.
    GLuint overlayTexture = 0;
    GLuint overlayFrameBuffer = 0;
    bool overlayOn = false;
    int32_t overlayWidth = 0, overlayHeight = 0, overlayX = 0, overlayY = 0, overlayScale = 1;
};

DisplayState display;

constexpr const char* kHeadlessHint =
    "; without a display use --frame, --export, --gallery or --bench, which render headless";

// Names the display that could not be opened: which of DISPLAY and
// WAYLAND_DISPLAY is set and to what, or that neither is.
std::string missingDisplayText() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveX = x && *x, haveWayland = wayland && *wayland;
    if (!haveX && !haveWayland) return "no display to play on (DISPLAY and WAYLAND_DISPLAY are unset)";
    std::string text = "cannot open the display";
    if (haveX) text += std::string(" DISPLAY='") + x + "'";
    if (haveX && haveWayland) text += " or";
    if (haveWayland) text += std::string(" WAYLAND_DISPLAY='") + wayland + "'";
    return text;
}

using ProcLookup = void* (*)(const char*);

void* sdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }
void* eglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// The multitexture entry points every textured draw relies on; a driver
// without them cannot run the show at all.
bool checkEntryPoints(ProcLookup lookup, std::string& error) {
    static const char* const required[] = {"glActiveTextureARB", "glClientActiveTextureARB",
                                           "glMultiTexCoord2fARB"};
    for (const char* name : required) {
        if (!lookup(name)) {
            error = std::string("missing OpenGL entry point ") + name;
            return false;
        }
    }
    return true;
}

// Storage for the frame's buffers at width x height; the framebuffer and
// its two renderbuffers are made on first use.
bool createFrame(int32_t width, int32_t height, std::string& error) {
    if (!display.frameBuffer) {
        glGenFramebuffers(1, &display.frameBuffer);
        glGenRenderbuffers(1, &display.colourBuffer);
        glGenRenderbuffers(1, &display.depthStencilBuffer);
    }
    // Storage that cannot be had shows only as an error flag: start clean.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindRenderbuffer(GL_RENDERBUFFER, display.colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, display.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, display.frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, display.colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              display.depthStencilBuffer);
    const GLenum storageError = glGetError();
    if (storageError != GL_NO_ERROR || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the driver cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                " offscreen frame" + (storageError == GL_OUT_OF_MEMORY ? " (out of memory)" : "");
        return false;
    }
    display.width = display.drawnWidth = width;
    display.height = display.drawnHeight = height;
    glViewport(0, 0, width, height);
    return true;
}

bool openHeadless(std::string& error, bool* pixelFormatFailed) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    display.eglDisplay = getPlatformDisplay
        ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
        : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display.eglDisplay == EGL_NO_DISPLAY || !eglInitialize(display.eglDisplay, nullptr, nullptr)) {
        error = "cannot initialise an EGL display";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL has no desktop OpenGL";
        return false;
    }
    // No window: the surface type must not default to EGL_WINDOW_BIT.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                       EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display.eglDisplay, configAttributes, &config, 1, &configCount) ||
        configCount == 0) {
        if (pixelFormatFailed) *pixelFormatFailed = true;
        error = "SetPixelFormat failed";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    display.eglContext = eglCreateContext(display.eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (display.eglContext == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, display.eglContext)) {
        error = "cannot create a surfaceless OpenGL context";
        return false;
    }
    return checkEntryPoints(eglProc, error);
}

// A window asked larger than the screen's usable area (a --size beyond
// it) is shrunk to fit, keeping its shape; the render keeps its size and is
// scaled into it, as fullscreen does. Says so in one line.
void fitWindowToScreen(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (width <= usable.w && height <= usable.h) return;
    const double scale = std::min(double(usable.w) / width, double(usable.h) / height);
    const int askedWidth = width, askedHeight = height;
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
    std::printf("dravonteks: a %dx%d window does not fit the screen (%dx%d usable); the window is %dx%d and the "
                "picture is scaled into it\n",
                askedWidth, askedHeight, usable.w, usable.h, width, height);
    std::fflush(stdout);
}

bool openWindow(DisplayKind kind, int32_t windowedWidth, int32_t windowedHeight, std::string& error,
                bool* pixelFormatFailed) {
    // The show plays on when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = missingDisplayText() + " (" + SDL_GetError() + ")" + kHeadlessHint;
        return false;
    }
    // Without a desktop SDL falls back to an invisible window; a show nobody
    // sees is refused unless that video driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = missingDisplayText() + kHeadlessHint;
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    int width = windowedWidth > 0 ? windowedWidth : kFrameWidth;
    int height = windowedHeight > 0 ? windowedHeight : kFrameHeight;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_DisplayMode desktop;
    if (kind == DisplayKind::Fullscreen) {
        // Borderless over the desktop at its own resolution: no mode switch.
        // The window is also sized to the desktop for sessions without a
        // window manager to make it fullscreen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            x = y = 0;
            width = desktop.w;
            height = desktop.h;
        }
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        fitWindowToScreen(width, height);
    }
    display.window = SDL_CreateWindow("Dravonteks", x, y, width, height, flags);
    if (!display.window) {
        if (pixelFormatFailed) *pixelFormatFailed = true;
        error = std::string("SetPixelFormat failed: ") + SDL_GetError();
        return false;
    }
    display.sdlContext = SDL_GL_CreateContext(display.window);
    if (!display.sdlContext) {
        error = std::string("cannot create the OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(display.window, display.sdlContext);
    SDL_GL_SetSwapInterval(1);  // where the driver refuses, frames simply are not paced
    display.fullscreen = kind == DisplayKind::Fullscreen;
    if (display.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    return checkEntryPoints(sdlProc, error);
}

double millisecondsSince(const timespec& then) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - then.tv_sec) * 1000.0 + double(now.tv_nsec - then.tv_nsec) / 1e6;
}

// Draws the overlay over the picture placed at (x, y) w x h in the window,
// scaled as the frame is; the window's framebuffer is bound for drawing.
void blitOverlay(int x, int y, int w, int h) {
    if (!display.overlayOn) return;
    // In whole-frame pixels: the caption keeps its size whatever part of
    // the frame is drawn.
    const double scale = double(w) / display.width;
    const int left = x + int(display.overlayX * scale);
    const int top = y + h - int(display.overlayY * scale);
    const int right = left + int(display.overlayWidth * display.overlayScale * scale);
    const int bottom = top - int(display.overlayHeight * display.overlayScale * scale);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.overlayFrameBuffer);
    // The texture's rows run top-down as uploaded: flipped into the window.
    glBlitFramebuffer(0, 0, display.overlayWidth, display.overlayHeight, left, top, right, bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Scales the frame into the window keeping 4:3, black bars around it, with
// the overlay over it; `settle` when no frame follows soon.
void blitToWindow(bool settle) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(display.window, &width, &height);
    if (width <= 0 || height <= 0) return;
    int w = width, h = width * 3 / 4;
    if (h > height) {
        h = height;
        w = height * 4 / 3;
    }
    const int x = (width - w) / 2, y = (height - h) / 2;
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.frameBuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, display.drawnWidth, display.drawnHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    blitOverlay(x, y, w, h);
    // A picture that stays (paused) gets no later frame to push it out: the
    // software rasterizer finishes it before the swap hands it over, or the
    // window may keep the one before.
    if (settle || display.measureWork) glFinish();
    if (display.measureWork) display.workMs = float(millisecondsSince(display.lastSwapEnd));
    SDL_GL_SwapWindow(display.window);
    clock_gettime(CLOCK_MONOTONIC, &display.lastSwapEnd);
    SDL_PumpEvents();  // keeps the window responsive while loading blocks
    glBindFramebuffer(GL_FRAMEBUFFER, display.frameBuffer);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Copies the whole frame between two framebuffers of the same formats; the
// scissor test would clip a blit, so it is off meanwhile.
void blitWholeFrame(GLuint from, GLuint to) {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, display.width, display.height, 0, 0, display.width, display.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, display.frameBuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

void saveFrameCopy() {
    if (!display.copyFrameBuffer) {
        glGenFramebuffers(1, &display.copyFrameBuffer);
        glGenRenderbuffers(2, display.copyBuffers);
    }
    // Storage at the frame's size, made again when the frame was resized.
    if (display.copyWidth != display.width || display.copyHeight != display.height) {
        glBindRenderbuffer(GL_RENDERBUFFER, display.copyBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, display.width, display.height);
        glBindRenderbuffer(GL_RENDERBUFFER, display.copyBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, display.width, display.height);
        display.copyWidth = display.width;
        display.copyHeight = display.height;
        glBindFramebuffer(GL_FRAMEBUFFER, display.copyFrameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, display.copyBuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  display.copyBuffers[1]);
    }
    blitWholeFrame(display.frameBuffer, display.copyFrameBuffer);
}

void restoreFrameCopy() {
    if (display.copyFrameBuffer && display.copyWidth == display.width && display.copyHeight == display.height)
        blitWholeFrame(display.copyFrameBuffer, display.frameBuffer);
}

bool openDisplay(DisplayKind kind, std::string& error, bool* pixelFormatFailed, int32_t windowedWidth,
                 int32_t windowedHeight) {
    if (pixelFormatFailed) *pixelFormatFailed = false;
    if (display.open) return true;
    display.kind = kind;
    const bool ok = (kind == DisplayKind::Headless)
        ? openHeadless(error, pixelFormatFailed)
        : openWindow(kind, windowedWidth, windowedHeight, error, pixelFormatFailed);
    if (!ok || !createFrame(kFrameWidth, kFrameHeight, error)) {
        closeDisplay();
        return false;
    }
    display.open = true;
    display.presented = 0;
    return true;
}

bool resizeFrame(int32_t width, int32_t height, std::string& error) {
    if (!display.open) {
        error = "no display is open";
        return false;
    }
    if (width == display.width && height == display.height) return true;
    return createFrame(width, height, error);
}

int32_t renderFrameWidth() { return display.width; }
int32_t renderFrameHeight() { return display.height; }

void setDrawnSize(int32_t width, int32_t height) {
    display.drawnWidth = std::clamp(width, 1, display.width);
    display.drawnHeight = std::clamp(height, 1, display.height);
}

int32_t drawnFrameWidth() { return display.drawnWidth; }
int32_t drawnFrameHeight() { return display.drawnHeight; }

void copyFrameBlockScaled(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t size, int32_t side) {
    if (!display.blockFrameBuffer) glGenFramebuffers(1, &display.blockFrameBuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, display.blockFrameBuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.frameBuffer);
    glBlitFramebuffer(x, y, x + size, y + size, 0, 0, side, side, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, display.frameBuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void measureFrameWork(bool on) {
    display.measureWork = on;
    clock_gettime(CLOCK_MONOTONIC, &display.lastSwapEnd);
}

float lastFrameWorkMs() { return display.workMs; }

FrameLimits frameLimits() {
    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    FrameLimits limits;
    limits.frameSide = std::min({renderbuffer, viewport[0], viewport[1]});
    limits.textureSide = texture;
    // Any size is core from OpenGL 2.0 on; older drivers name the extension.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    limits.npotTextures = (version && version[0] >= '2' && version[0] <= '9') ||
                          (extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two"));
    return limits;
}

const char* rendererName() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

bool rendererIsSoftware() {
    const std::string name = rendererName();
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

namespace {

// The number `format` reads from the first line of the file it fits, 0 if none.
uint64_t fieldOf(const char* path, const char* format) {
    FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    char line[512];
    unsigned long long value = 0;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, format, &value) == 1) break;
    std::fclose(file);
    return value;
}

// A whole-file number such as cgroup's memory.max; 0 for "max" or none.
uint64_t numberIn(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return 0;
    unsigned long long value = 0;
    if (std::fscanf(file, "%llu", &value) != 1) value = 0;
    std::fclose(file);
    return value;
}

// What the process's cgroup (v2) still allows, 0 when it sets no limit.
uint64_t cgroupRoomBytes() {
    FILE* file = std::fopen("/proc/self/cgroup", "r");
    if (!file) return 0;
    char line[4096];
    std::string group;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "0::", 3) == 0) group = std::string(line + 3, std::strcspn(line + 3, "\n"));
    std::fclose(file);
    if (group.empty()) return 0;
    const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
    const uint64_t limit = numberIn(folder + "/memory.max");
    if (limit == 0) return 0;
    const uint64_t used = numberIn(folder + "/memory.current");
    return limit > used ? limit - used : 1;
}

// What the address-space limit (ulimit -v) still allows, 0 when unlimited.
uint64_t addressSpaceRoomBytes() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    const uint64_t used = fieldOf("/proc/self/status", "VmSize: %llu kB") * 1024;
    return limit.rlim_cur > used ? uint64_t(limit.rlim_cur) - used : 1;
}

}  // namespace

uint64_t availableMemoryBytes() {
    uint64_t room = fieldOf("/proc/meminfo", "MemAvailable: %llu kB") * 1024;
    // The tightest of the machine's free memory and this process's limits.
    for (const uint64_t limit : {cgroupRoomBytes(), addressSpaceRoomBytes()})
        if (limit != 0 && (room == 0 || limit < room)) room = limit;
    return room;
}

void windowDrawableSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (!display.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(display.window, &w, &h);
    width = w;
    height = h;
}

void presentFrame() {
    if (!display.open) return;
    if (display.window) {
        if (display.held) SDL_PumpEvents();
        else blitToWindow(false);
    }
    ++display.presented;
}

void presentFrameAgain() {
    if (display.open && display.window) blitToWindow(true);
}

void setPresentOverlay(const uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y, int32_t scale) {
    if (!display.open || !display.window) return;
    width = std::clamp(width, 0, kOverlayMaxWidth);
    height = std::clamp(height, 0, kOverlayMaxHeight);
    // The show's texture binding, unpack state and unit stay as they were.
    GLint unit = 0, bound = 0, alignment = 4, rowLength = 0, unpackBuffer = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    if (!display.overlayTexture) {
        glGenTextures(1, &display.overlayTexture);
        glBindTexture(GL_TEXTURE_2D, display.overlayTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kOverlayMaxWidth, kOverlayMaxHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &display.overlayFrameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, display.overlayFrameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, display.overlayTexture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, display.frameBuffer);
    }
    glBindTexture(GL_TEXTURE_2D, display.overlayTexture);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpackBuffer));
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    glActiveTextureARB(GLenum(unit));
    display.overlayOn = width > 0 && height > 0;
    display.overlayWidth = width;
    display.overlayHeight = height;
    display.overlayX = x;
    display.overlayY = y;
    display.overlayScale = std::max(1, scale);
}

void clearPresentOverlay() { display.overlayOn = false; }

void toggleFullscreen(int32_t windowedWidth, int32_t windowedHeight) {
    if (!display.window) return;
    display.fullscreen = !display.fullscreen;
    if (display.fullscreen) {
        // Sized to the desktop too, as at start, for sessions without a
        // window manager to make it fullscreen.
        SDL_DisplayMode desktop;
        const int index = std::max(0, SDL_GetWindowDisplayIndex(display.window));
        if (SDL_GetDesktopDisplayMode(index, &desktop) == 0) {
            SDL_SetWindowPosition(display.window, 0, 0);
            SDL_SetWindowSize(display.window, desktop.w, desktop.h);
        }
        SDL_SetWindowBordered(display.window, SDL_FALSE);
        SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowAlwaysOnTop(display.window, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetWindowFullscreen(display.window, 0);
    SDL_SetWindowAlwaysOnTop(display.window, SDL_FALSE);
    SDL_SetWindowBordered(display.window, SDL_TRUE);
    SDL_SetWindowResizable(display.window, SDL_TRUE);
    int width = windowedWidth > 0 ? windowedWidth : kFrameWidth;
    int height = windowedHeight > 0 ? windowedHeight : kFrameHeight;
    fitWindowToScreen(width, height);
    SDL_SetWindowSize(display.window, width, height);
    SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowCursor(SDL_ENABLE);
}

bool displayIsFullscreen() { return display.window && display.fullscreen; }

void holdPresentation(bool hold) { display.held = hold; }

int32_t displayRefreshHz() {
    constexpr int32_t kDefaultHz = 60;
    if (!display.window) return kDefaultHz;
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(display.window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return kDefaultHz;
    return mode.refresh_rate;
}

uint64_t presentedFrameCount() { return display.presented; }

void readFrameRgbaBottomUp(uint8_t* out) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.frameBuffer);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, display.drawnWidth, display.drawnHeight, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

void readFrameRgba(uint8_t* out) {
    readFrameRgbaBottomUp(out);
    // OpenGL's rows run bottom-up; pictures run top-down.
    const size_t rowBytes = size_t(display.drawnWidth) * 4;
    for (int32_t y = 0; y < display.drawnHeight / 2; ++y) {
        uint8_t* a = out + size_t(y) * rowBytes;
        std::swap_ranges(a, a + rowBytes, out + size_t(display.drawnHeight - 1 - y) * rowBytes);
    }
}

void showErrorBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (display.kind == DisplayKind::Headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A modal box would hold the process until someone clicks it, deaf to
    // SIGINT and SIGTERM (SDL turns those into quit events nobody reads):
    // it runs in a grandchild of its own instead, which nobody waits for,
    // and the show goes on to exit with its code at once.
    const pid_t child = fork();
    if (child < 0) return;
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);  // the middle child ends at once
        return;
    }
    if (fork() != 0) _exit(0);
    // The box: signals end it as they would any program; its output goes
    // nowhere, so a caller reading the show's output is not held either.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    // Nor is one reading any other descriptor the caller handed us (the
    // box opens a display connection of its own).
    closefrom(STDERR_FILENO + 1);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    _exit(0);
}

bool displayIsHeadless() { return display.kind == DisplayKind::Headless; }

void closeDisplay() {
    if (display.frameBuffer && (display.sdlContext || display.eglContext != EGL_NO_CONTEXT)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &display.frameBuffer);
        glDeleteRenderbuffers(1, &display.colourBuffer);
        glDeleteRenderbuffers(1, &display.depthStencilBuffer);
    }
    if (display.copyFrameBuffer && (display.sdlContext || display.eglContext != EGL_NO_CONTEXT)) {
        glDeleteFramebuffers(1, &display.copyFrameBuffer);
        glDeleteRenderbuffers(2, display.copyBuffers);
    }
    if (display.overlayTexture && (display.sdlContext || display.eglContext != EGL_NO_CONTEXT)) {
        glDeleteFramebuffers(1, &display.overlayFrameBuffer);
        glDeleteTextures(1, &display.overlayTexture);
    }
    display.overlayTexture = display.overlayFrameBuffer = 0;
    display.overlayOn = false;
    display.fullscreen = false;
    display.copyFrameBuffer = display.copyBuffers[0] = display.copyBuffers[1] = 0;
    display.copyWidth = display.copyHeight = 0;
    display.frameBuffer = display.colourBuffer = display.depthStencilBuffer = 0;
    if (display.blockFrameBuffer && (display.sdlContext || display.eglContext != EGL_NO_CONTEXT))
        glDeleteFramebuffers(1, &display.blockFrameBuffer);
    display.blockFrameBuffer = 0;
    display.measureWork = false;
    display.width = display.drawnWidth = kFrameWidth;
    display.height = display.drawnHeight = kFrameHeight;
    if (display.sdlContext) SDL_GL_DeleteContext(display.sdlContext);
    display.sdlContext = nullptr;
    if (display.window) SDL_DestroyWindow(display.window);
    display.window = nullptr;
    if (display.eglDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(display.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (display.eglContext != EGL_NO_CONTEXT) eglDestroyContext(display.eglDisplay, display.eglContext);
        eglTerminate(display.eglDisplay);
    }
    display.eglContext = EGL_NO_CONTEXT;
    display.eglDisplay = EGL_NO_DISPLAY;
    display.open = false;
}
