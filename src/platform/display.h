// display: the window, the OpenGL context and the frame the show draws into.
//
// The show renders into an offscreen framebuffer (RGBA8 with a real alpha
// channel, 24-bit depth, 8-bit stencil), 800 x 600 unless resized to another
// size. Every screen copy the scenes make reads from it. Presenting scales it
// into the window, keeping 4:3 with black bars, then swaps. A headless
// display has the same framebuffer on an EGL surfaceless context and no
// window at all.
//
//   std::string error;
//   if (!openDisplay(DisplayKind::Headless, error)) { ...error... }
//   if (!resizeFrame(1600, 1200, error)) { ...error... }
//   ... draw ...
//   presentFrame();
//   closeDisplay();
#pragma once

#include <cstdint>
#include <string>

enum class DisplayKind { Fullscreen, Windowed, Headless };

// The frame a display opens with.
constexpr int32_t kFrameWidth = 800;
constexpr int32_t kFrameHeight = 600;

// Creates window (unless headless), context and the 800 x 600 offscreen
// frame, and leaves the frame bound for drawing and reading. The window is
// `windowedWidth` x `windowedHeight` when windowed (0: 800 x 600). On failure
// returns false with a reason; `pixelFormatFailed` tells whether no usable
// pixel format or config existed.
bool openDisplay(DisplayKind kind, std::string& error, bool* pixelFormatFailed = nullptr,
                 int32_t windowedWidth = 0, int32_t windowedHeight = 0);

// Gives the offscreen frame a new size (storage reallocated, contents
// undefined) and leaves it bound. False with a reason when the driver
// refuses; the old frame is gone then too.
bool resizeFrame(int32_t width, int32_t height, std::string& error);
int32_t renderFrameWidth();
int32_t renderFrameHeight();

// The part of the frame the show draws into, from its bottom-left corner:
// the whole frame unless a live show drawing below its full size says
// otherwise (adaptive render size). Presenting scales this part into the
// window and reading the frame reads this part; a resize makes it the
// whole frame again.
void setDrawnSize(int32_t width, int32_t height);
int32_t drawnFrameWidth();
int32_t drawnFrameHeight();

// Copies the frame's size x size block at (x, y) into `level` of `texture`
// (side x side at that level), scaled to fill it with linear filtering: a
// frame drawn below its full size fills its copy textures as the full size
// would.
void copyFrameBlockScaled(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t size, int32_t side);

// While measured, presenting waits for the frame to be finished before the
// swap and notes how long the frame took from the end of the previous
// swap to then: the drawing's own time, without waiting for the display's
// refresh.
void measureFrameWork(bool on);
float lastFrameWorkMs();

// The driver's limits on a frame side and on a square texture side
// (renderbuffer, viewport and texture limits), read from the open context.
struct FrameLimits {
    int32_t frameSide = 0;    // min of the largest renderbuffer and viewport sides
    int32_t textureSide = 0;  // the largest texture side
    bool npotTextures = false;  // textures of any size, not only powers of two
};
FrameLimits frameLimits();

// Whether the context renders in software (llvmpipe, softpipe, swrast):
// such a renderer draws the frame on the CPU and is slow at large sizes.
bool rendererIsSoftware();
// The GL renderer's name.
const char* rendererName();

// Memory the process can still get, in bytes: the system's MemAvailable,
// or less where the address-space limit (RLIMIT_AS) or the cgroup's
// memory.max leaves less; 0 when unknown. A software renderer's frames
// live there too.
uint64_t availableMemoryBytes();

// The window's drawable size in pixels (0 x 0 when headless).
void windowDrawableSize(int32_t& width, int32_t& height);

// Shows the offscreen frame in the window (no-op when headless) and counts it.
void presentFrame();

// Shows the frame in the window again (after an expose or a resize while
// the show holds still), with the overlay if one is set; not counted.
void presentFrameAgain();

// A caption drawn over the window's picture when it is presented, never into
// the frame: captures, exports and anything read from the frame lack it.
// `rgba` is top-down, width x height at most kOverlayMaxWidth x
// kOverlayMaxHeight, shown `scale` times its size in frame pixels with its
// top-left corner at (x, y) in frame pixels, and scaled into the window as
// the frame is. clearPresentOverlay removes it.
constexpr int32_t kOverlayMaxWidth = 512;
constexpr int32_t kOverlayMaxHeight = 32;
void setPresentOverlay(const uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y, int32_t scale);
void clearPresentOverlay();

// Switches a window between fullscreen (borderless over the desktop, no
// cursor) and a resizable window of windowedWidth x windowedHeight (0:
// 800 x 600), fitted to the screen as at start. No-op when headless.
void toggleFullscreen(int32_t windowedWidth, int32_t windowedHeight);
bool displayIsFullscreen();

// Frames presented since the display opened.
uint64_t presentedFrameCount();

// While held, presentFrame keeps the window alive and counts the frame but
// shows nothing: the loading screen stays up while frames are drawn unseen.
void holdPresentation(bool hold);

// The refresh rate of the display the window is on in Hz; 60 when headless
// or when the system does not say.
int32_t displayRefreshHz();

// Reads the drawn part of the offscreen frame (the whole frame but in a live
// show drawn below its full size) as top-down RGBA rows, drawn width x drawn
// height x 4 bytes.
void readFrameRgba(uint8_t* out);
// The same as OpenGL keeps it, bottom row first; with a pixel-pack buffer
// bound, `out` is the offset into it.
void readFrameRgbaBottomUp(uint8_t* out);

// Keeps a copy of the offscreen frame (colour, depth and stencil) and puts
// it back: a capture draws a frame aside and returns to the one before.
// The first save creates the copy's buffers.
void saveFrameCopy();
void restoreFrameCopy();

// Prints the text on stderr and, when there is a desktop to show it on,
// also shows an error box in a process of its own: the caller never waits
// for anyone to click it and may exit at once.
void showErrorBox(const char* caption, const char* text);

bool displayIsHeadless();

// Destroys context and window. Safe to call twice.
void closeDisplay();
