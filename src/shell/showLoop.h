// showLoop: start-up, the main loop and shut-down of the live show, and the
// OpenGL set-up every mode shares.
//
//   ShowOptions options;  options.display = DisplayKind::Windowed;
//   return runLiveShow(options);
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "shell/player.h"

// What the live show measured for --stats: for every presented frame, the
// time since the previous one was presented (the first frame: since the
// show started), which is how long the viewer saw the previous picture,
// swap wait included. Fixed capacity: nothing is allocated while playing;
// frames past it are not recorded.
// With an adaptive render size it also notes each frame's drawn width
// against the full width.
struct FrameLog {
    static constexpr int32_t kCapacity = 1 << 18;  // 200 s at over 1300 frames a second
    int32_t count = 0;
    int32_t refreshHz = 60;
    int32_t fullWidth = 800;
    bool adaptive = false;  // the render size adapted to the frame times
    uint32_t showMs[kCapacity];
    float frameMs[kCapacity];
    uint16_t drawnWidth[kCapacity];
};

// Whether the live show adapts its render size to its frame times (see
// adaptiveSize.h): by default where the renderer is a software one.
enum class SizeAdapting { Auto, Fixed, Adaptive };

struct ShowOptions {
    DisplayKind display = DisplayKind::Fullscreen;
    uint32_t startMs = 0;       // show time to begin at
    FrameLog* stats = nullptr;  // --stats: filled while playing
    // The render size asked for with --size; 0 x 0 chooses it (see
    // liveRenderSize) and follows the window when it is resized.
    int32_t width = 0;
    int32_t height = 0;
    // The music to play (see findTrack); "" plays silently.
    std::string musicPath;
    // --fixed-size, --adaptive.
    SizeAdapting adapting = SizeAdapting::Auto;
    // --loop: when the show ends it starts again from show time 0, without
    // loading again, until the viewer ends it.
    bool loop = false;
    // How long the loading screen stays up at least, for the viewer's eye.
    uint32_t loadingMinimumMs = 5000;
    // Writes the screenshot key's PNG (the tools' writer); none: the key
    // says screenshots are not available.
    PictureWriter writePicture = nullptr;
    // Called once every turn of the loop, before its events are read, with
    // the player's state: tests push their key events from here.
    void (*onLoopTurn)(void* context, const PlayerState& player) = nullptr;
    void* loopTurnContext = nullptr;
};

// The smallest render size the show takes.
constexpr int32_t kSmallestRenderWidth = 320;

// The live show's render size when none is asked for: on a hardware
// renderer the largest 4:3 size (width a multiple of 4) that fits the
// drawable area and the driver's largest frame; on a software renderer
// 800 x 600, which it can draw in time.
void liveRenderSize(int32_t drawableWidth, int32_t drawableHeight, bool software, int32_t largestSide,
                    int32_t& width, int32_t& height);

// The memory the show needs at a render size beside its fixed arrays: the
// frame's colour and depth-stencil buffers and the two copy textures.
uint64_t renderMemoryBytes(int32_t width, int32_t height);

// The memory the image set a show `width` pixels wide picks (the user's
// --art, else by size) needs beyond the classic set's: none for the
// classic set.
uint64_t imageSetMemoryBytes(int32_t width);

// Why `neededBytes` cannot be had when `availableBytes` are free (a
// sentence naming both in MB), empty when they fit with room to spare for
// the driver's own copies; 0 available (unknown) refuses nothing.
std::string memoryProblem(uint64_t neededBytes, uint64_t availableBytes);

// Why this context cannot render the show at width x height, empty when it
// can: a side beyond the driver's largest frame, a copy block beyond its
// largest texture, textures of power-of-two sides only, detailed images
// larger than its largest texture, or less free memory than the frame, the
// copy textures, the detailed images and `extraBytes` (a tool's read-back
// and output buffers) need.
std::string renderSizeProblem(int32_t width, int32_t height, uint64_t extraBytes = 0);

// Gives the show a render size: the offscreen frame, windowWidth and
// windowHeight, the viewport and projection (resizeView) and the copy
// textures (fitFrameCopyTextures). False with the driver's reason.
bool setRenderSize(int32_t width, int32_t height, std::string& error);

// The show's initial OpenGL state: depth, hints, the default texture's
// filter, and the texture attributes the last scene pops.
void initGL();

// Opens the display and initialises OpenGL; on failure prints the reason
// (error box where there is a desktop) and returns false.
// A window opens at windowedWidth x windowedHeight (0: 800 x 600); the
// frame is 800 x 600 until setRenderSize.
bool startShowSystem(DisplayKind kind, std::string& error, int32_t windowedWidth = 0,
                     int32_t windowedHeight = 0);

// Draws the next frames into the part of the frame the adaptive size chose
// (adaptiveSize.h): the show's pixel measures, viewport and projection
// follow it; the frame and the copy textures keep their size.
struct AdaptiveSize;
void useAdaptiveSize(const AdaptiveSize& sizes);

// Runs the whole show in a window or fullscreen; returns the exit code.
int runLiveShow(const ShowOptions& options);
