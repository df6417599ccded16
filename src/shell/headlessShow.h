// headlessShow: the show without a window, against a virtual clock.
//
// Every tool that renders frames offline (capture, gallery, export, bench)
// starts here: load once, then replay any span of the show at a fixed step.
// A replay restores the snapshot loading left (the whole show state, the
// OpenGL state and the screen-copy textures; shell/snapshot.h), so the same
// request always renders the same pixels.
//
//   std::string error;
//   if (!startHeadlessShow(error)) ...;
//   replayShowTo(20000, 20, false);   // frame at show time 20000 drawn
#pragma once

#include <cstdint>
#include <string>

// What a headless tool renders at, and the memory it holds beside the
// show's own frame and copy textures (read-back and output buffers).
struct HeadlessRequest {
    int32_t width = 800;
    int32_t height = 600;
    uint64_t toolBytes = 0;
};

// Opens the headless display at the requested size and loads (no 5-second
// minimum). Before anything renders, a size beyond the driver's limits or
// memory this machine lacks is refused: false with the reason and
// *refused set (the caller exits 2). Returns the load time in
// milliseconds through loadMs when given.
bool startHeadlessShow(std::string& error, double* loadMs = nullptr, const HeadlessRequest& request = {},
                       bool* refused = nullptr);

// Loads everything on an open display and takes the snapshot loading
// leaves (show state, OpenGL state, screen copies), the one rewindShow
// returns to; notes the texture attributes start-up pushed, which the end
// title pops.
bool loadShow(std::string& error);
// The second half of loadShow: takes the snapshot to return to as things
// are now (for tests that load through their own fixture).
void noteLoadedState();

// For tools that write into a folder: creates `dir`, then starts the
// headless show; prints the reason and returns the exit code (0 started,
// 2 size refused, 1 other failures).
int startHeadlessShowInto(const std::string& dir, const HeadlessRequest& request = {});

// Puts the show back to its state right after loading: the whole show
// state, the screen-copy textures, the texture attributes the end title
// pops, and the OpenGL state loading left (capabilities, depth and blend
// functions, texture units and their matrices, matrices), with a black
// clear colour. OpenGL state a scene sets beyond that (fog, lights, texture
// parameters) stays as the last replay left it; priming sets it as the
// scenes before leave it.
void rewindShow();

// Rewinds, then plays the last frame that a replay from show time 1 at
// `step` draws in each window before `window`, in order, so the state those
// scenes leave behind (the last inset in texture 2000, clear colour, depth
// function, texture environment, echo parity, the end title's attribute pop)
// is there when `window` starts. The random generator goes back to its
// position after loading. The next frame drawn enters `window`.
void primeShowBefore(int32_t window, uint32_t step);

// Primes the show for a frame at show time t: inside a window as
// primeShowBefore(that window) does; outside every window (0, or after the
// end title) with every earlier window primed and the clock just before t.
// The frame drawn next at t is the first of its window's replay.
void primeShowAt(uint32_t t, uint32_t step);

// The step --frame and --gallery replay at, and the live show primes with
// when it starts late or seeks, unless told otherwise.
constexpr uint32_t kDefaultReplayStepMs = 20;

// Draws the frame at show time t on the virtual clock.
void renderShowFrameAt(uint32_t t);

// Renders at `step` from the first millisecond of t's scene window, primed
// by primeShowBefore (from show time 1 after a rewind with `exact`), up to
// t, and t itself.
void replayShowTo(uint32_t t, uint32_t step, bool exact);

// Whether the frames drawn since the last rewind (priming included) drew
// from the random generator: where none did, a replay without --exact
// draws the same pixels as one with it.
bool replayDrewRandomNumbers();

// A replay that goes on from one captured time to the next. Start with
// `next` 0; captureShowFrame keeps it.
struct ReplayCursor {
    uint32_t step = 20;
    bool exact = false;
    int32_t window = -1;  // the window the replay plays in (any, with exact)
    uint32_t next = 0;    // the next frame on the replay's grid; 0: no replay going
};

// Leaves in the frame exactly what replayShowTo(t, step, exact) leaves,
// and reports through `drewRandom` what replayDrewRandomNumbers() would.
// When t lies ahead of the cursor's replay (in its window, or anywhere with
// exact) the replay goes on instead of starting again, so ascending times
// cost one replay: a time on the replay's grid is drawn as one of its
// frames; a time between two is drawn aside (a snapshot, the frame and
// every OpenGL attribute are put back afterwards) and the replay goes on
// from the frame before it.
// `then` is the time captured next, if any (kNoNextCapture): when it cannot
// go on from this replay, nothing needs putting back.
constexpr uint32_t kNoNextCapture = 0xFFFFFFFFu;
void captureShowFrame(ReplayCursor& cursor, uint32_t t, uint32_t then, uint8_t* rgba, bool& drewRandom);

// The screen copies as loading left them (at the size loading ran at):
// what a frame that samples a copy no frame has filled yet finds there.
void restoreLoadedScreenCopies();

// Pushes the texture attributes start-up pushed, as they were then, when
// the show state says they are pushed but a replay's end title has popped
// them from OpenGL's stack (a frame drawn again from before that pop).
void repushStartUpTextureAttributes();

void stopHeadlessShow();
