// player: the keys a viewer has in the live show, as in a video player.
//
// Space pauses and resumes; Right and Left seek 5 s (30 s with Shift); Page
// Down goes to the next scene, Page Up to the start of this one (pressed
// again within a second: the one before); Home goes to the show's first
// frame; F, F11 or Alt+Enter switch fullscreen and window; S or F12 writes
// the frame as a PNG; Escape ends the show. The keys only ever act when
// pressed: a show nobody touches plays exactly as without them.
//
// A seek is the same thing as a late start: the show state goes back to
// the snapshot loading left, every earlier scene's last frame is drawn
// unseen (the state they hand on), and the frame at the target time is
// drawn and shown. The player's own state (paused, the caption's timer) is
// the live loop's, never the show's.
//
//   PlayerState player;
//   switch (playerKeyFor(event.key.keysym.sym, event.key.keysym.mod)) { ... }
//   seekLiveShow(seekTargetFor(key, liveShowTime(player), repeated));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PlayerKey {
    None,
    Quit,
    Pause,
    Forward,
    Back,
    LongForward,
    LongBack,
    NextScene,
    SceneStart,
    Home,
    Fullscreen,
    Screenshot,
};

// The key's meaning, from SDL's key code and modifier state.
PlayerKey playerKeyFor(int32_t keycode, uint16_t modifiers);

// Whether the key moves the show to another time.
bool isSeekKey(PlayerKey key);

// The show's first frame, where Home and the seek's low clamp go.
constexpr uint32_t kFirstFrameMs = 1;

// Where a seek key takes the show from show time `now`: 5 s or 30 s on or
// back; the next scene's first frame (past the end title: the show's end);
// this scene's first frame, or the one before's when `repeated` (a second
// Page Up within a second); the show's first frame. Clamped to
// kFirstFrameMs .. kShowEndTime. Other keys leave `now`.
uint32_t seekTargetFor(PlayerKey key, uint32_t now, bool repeated);

// How long a second Page Up counts as a repeat, and how long the caption
// stays after a key, in milliseconds of the player's own clock.
constexpr uint32_t kRepeatWindowMs = 1000;
constexpr uint32_t kCaptionMs = 1500;

// The caption's text: "93.4 S  CITY FLIGHT", with "  PAUSED" when paused;
// at most kCaptionChars characters, into `out` (the label font draws it in
// capitals).
constexpr int32_t kCaptionChars = 48;
void captionText(uint32_t showMs, bool paused, char (&out)[kCaptionChars + 1]);

// The screenshot's file name for a show time: "dravonteks-093.456s.png",
// with "-2", "-3" … before the extension when `taken` names are in use.
std::string screenshotName(uint32_t showMs, int32_t taken);

// What the live loop keeps for the player between frames.
struct PlayerState {
    bool paused = false;
    uint32_t pausedAt = 0;          // the show time held while paused
    bool pageUpSeen = false;
    uint32_t lastPageUpTick = 0;    // when the last Page Up was pressed (SDL's event clock)
    bool captionShown = false;
    uint32_t captionUntilTick = 0;
    bool userQuit = false;          // Escape, the window's close or a signal
    int32_t loads = 0;              // how many times the show was loaded
    int32_t seeks = 0;
    std::string lastScreenshot;     // the file the last screenshot went to
};

// The show time now: the held time while paused, else the clock's.
uint32_t liveShowTime(const PlayerState& player);

// Puts the live show at show time t as a late start does: back to the state
// after loading, every earlier scene primed unseen, the frame at t drawn
// and shown, the clock running from t (the caller moves the music).
void seekLiveShow(uint32_t t);

// Pause and resume: the clock stops at the time of the frame on screen and
// goes on from it; the music with it.
void pauseLiveShow(PlayerState& player);
void resumeLiveShow(PlayerState& player);

// Draws the caption over the presented picture for kCaptionMs from now.
void showCaption(PlayerState& player);
// Keeps the caption's text current and takes it away when its time is up;
// true when it changed what the window shows (a held picture needs showing
// again).
bool updateCaption(PlayerState& player);

// Writes the frame as shown, at the render size, to a free screenshot name
// in the working folder through `writePicture`, using `pixels` (sized here
// to the frame); prints one line saying where, or why not.
using PictureWriter = bool (*)(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height,
                               std::string& error);
bool takeScreenshot(PlayerState& player, PictureWriter writePicture, std::vector<uint8_t>& pixels);
