// The player's keys: what each key means and where each seek lands, and the
// live show driven by key events pushed into its loop (SDL's offscreen video
// driver, the dummy sound driver): pause, seeks, scene skips, screenshots,
// the fullscreen toggle and --loop.
#include <gtest/gtest.h>
#include <png.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/showState.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "runProgram.h"
#include "shell/player.h"
#include "shell/showLoop.h"
#include "shell/timeline.h"
#include "testFolder.h"
#include "tools/frameCapture.h"

namespace {

uint32_t firstFrame(int32_t scene) { return sceneWindow(scene).start + 1; }

TEST(PlayerKeys, KeysMeanWhatTheHelpSays) {
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        PlayerKey means;
    };
    const Case cases[] = {
        {SDLK_SPACE, KMOD_NONE, PlayerKey::Pause},
        {SDLK_RIGHT, KMOD_NONE, PlayerKey::Forward},
        {SDLK_LEFT, KMOD_NONE, PlayerKey::Back},
        {SDLK_RIGHT, KMOD_LSHIFT, PlayerKey::LongForward},
        {SDLK_LEFT, KMOD_RSHIFT, PlayerKey::LongBack},
        {SDLK_PAGEDOWN, KMOD_NONE, PlayerKey::NextScene},
        {SDLK_PAGEUP, KMOD_NONE, PlayerKey::SceneStart},
        {SDLK_HOME, KMOD_NONE, PlayerKey::Home},
        {SDLK_f, KMOD_NONE, PlayerKey::Fullscreen},
        {SDLK_F11, KMOD_NONE, PlayerKey::Fullscreen},
        {SDLK_RETURN, KMOD_LALT, PlayerKey::Fullscreen},
        {SDLK_RETURN, KMOD_NONE, PlayerKey::None},  // Enter alone does nothing
        {SDLK_s, KMOD_NONE, PlayerKey::Screenshot},
        {SDLK_F12, KMOD_NONE, PlayerKey::Screenshot},
        {SDLK_ESCAPE, KMOD_NONE, PlayerKey::Quit},
        {SDLK_a, KMOD_NONE, PlayerKey::None},
        {SDLK_UP, KMOD_NONE, PlayerKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(playerKeyFor(c.key, c.modifiers)), int(c.means)) << SDL_GetKeyName(c.key) << " " << c.modifiers;
}

TEST(PlayerKeys, SeeksLandOnTheShowsTimesAndStayInside) {
    const uint32_t city = firstFrame(scene::kCityFlight), carrier = firstFrame(scene::kCarrier);
    struct Case {
        const char* what;
        PlayerKey key;
        uint32_t now;
        bool repeated;
        uint32_t lands;
    };
    const Case cases[] = {
        {"5 s on", PlayerKey::Forward, 100000, false, 105000},
        {"5 s back", PlayerKey::Back, 100000, false, 95000},
        {"30 s on", PlayerKey::LongForward, 100000, false, 130000},
        {"30 s back", PlayerKey::LongBack, 100000, false, 70000},
        {"back past the start stops at the first frame", PlayerKey::Back, 3000, false, kFirstFrameMs},
        {"long back past the start", PlayerKey::LongBack, 29999, false, kFirstFrameMs},
        {"on past the end stops at the end", PlayerKey::Forward, 198000, false, kShowEndTime},
        {"long on past the end", PlayerKey::LongForward, 180000, false, kShowEndTime},
        {"next scene from its middle", PlayerKey::NextScene, city - 5000, false, city},
        {"next scene from its last millisecond", PlayerKey::NextScene, city - 1, false, city},
        {"next scene from its first frame", PlayerKey::NextScene, city, false, firstFrame(scene::kExplodingEarth)},
        {"next scene before the first frame", PlayerKey::NextScene, 0, false, firstFrame(0)},
        {"next scene from the end title: the end", PlayerKey::NextScene, 195000, false, kShowEndTime},
        {"next scene after the end title", PlayerKey::NextScene, 199500, false, kShowEndTime},
        {"this scene's start", PlayerKey::SceneStart, carrier + 7000, false, carrier},
        {"again within a second: the scene before", PlayerKey::SceneStart, carrier + 300, true,
         firstFrame(scene::kCarrier - 1)},
        {"again in the first scene stays there", PlayerKey::SceneStart, 400, true, firstFrame(0)},
        {"this scene's start after the end title", PlayerKey::SceneStart, 199500, false,
         firstFrame(scene::kEndTitle)},
        {"home", PlayerKey::Home, 150000, false, kFirstFrameMs},
        {"pause is no seek", PlayerKey::Pause, 12345, false, 12345},
    };
    for (const Case& c : cases) EXPECT_EQ(seekTargetFor(c.key, c.now, c.repeated), c.lands) << c.what;
}

TEST(PlayerKeys, CaptionAndScreenshotNames) {
    char text[kCaptionChars + 1];
    captionText(firstFrame(scene::kCityFlight) + 2399, false, text);
    EXPECT_STREQ(text, (std::to_string(firstFrame(scene::kCityFlight) / 1000 + 2) + ".4 S  " +
                        sceneWindow(scene::kCityFlight).name)
                           .c_str());
    captionText(0, true, text);
    EXPECT_STREQ(text, "0.0 S  start  PAUSED");
    // Every scene's name fits, paused, at the largest time.
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        captionText(sceneWindow(i).last, true, text);
        EXPECT_NE(std::strstr(text, sceneWindow(i).name), nullptr) << text;
        EXPECT_NE(std::strstr(text, "PAUSED"), nullptr) << text;
    }
    EXPECT_EQ(screenshotName(93456, 1), "dravonteks-093.456s.png");
    EXPECT_EQ(screenshotName(5, 1), "dravonteks-000.005s.png");
    EXPECT_EQ(screenshotName(200000, 3), "dravonteks-200.000s-3.png");
}

// ---------------------------------------------------------------------------
// The live show under test: a script of steps, each run once per turn of the
// loop until it says it is done; a step may push key events. The script
// ends the show with Escape after its last step, or when it takes too long
// (a failure).

using Step = std::function<bool(const PlayerState&)>;

struct LiveScript {
    std::vector<Step> steps;
    size_t next = 0;
    uint32_t deadline = 0;  // the player's clock
    bool timedOut = false;
};

void pushKey(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void runTurn(void* context, const PlayerState& player) {
    LiveScript& script = *static_cast<LiveScript*>(context);
    if (script.next < script.steps.size() && int32_t(script.deadline - tickCount()) < 0) {
        script.timedOut = true;
        script.next = script.steps.size();
    }
    while (script.next < script.steps.size() && script.steps[script.next](player)) ++script.next;
    if (script.next >= script.steps.size()) pushKey(SDLK_ESCAPE);
}

// A step that presses a key and is done.
Step press(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
    return [=](const PlayerState&) {
        pushKey(key, modifiers);
        return true;
    };
}

// A step that waits `turns` turns of the loop (the key pressed before has
// been handled after the first).
Step turns(int32_t count) {
    auto left = std::make_shared<int32_t>(count);
    return [=](const PlayerState&) { return --*left < 0; };
}

// A step that waits `ms` of the player's clock.
Step waitMs(uint32_t ms) {
    auto until = std::make_shared<uint32_t>(0);
    return [=](const PlayerState&) {
        if (*until == 0) *until = tickCount() + ms;
        return int32_t(*until - tickCount()) <= 0;
    };
}

// A step that checks something and is done.
Step check(std::function<void(const PlayerState&)> test) {
    return [=](const PlayerState& player) {
        test(player);
        return true;
    };
}

std::vector<uint8_t> currentFrame() {
    std::vector<uint8_t> rgba(size_t(renderFrameWidth()) * size_t(renderFrameHeight()) * 4);
    readFrameRgba(rgba.data());
    return rgba;
}

// Plays the live show in a window offscreen with the music and no loading
// minimum, driven by `script`; returns runLiveShow's exit code.
int playLive(LiveScript& script, uint32_t startMs, bool loop = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ShowOptions options;
    options.display = DisplayKind::Windowed;
    options.startMs = startMs;
    options.loop = loop;
    options.loadingMinimumMs = 0;
    options.musicPath = binary().substr(0, binary().rfind('/')) + "/track.mp3";
    options.writePicture = writePng;
    options.onLoopTurn = runTurn;
    options.loopTurnContext = &script;
    script.deadline = tickCount() + 240000;
    return runLiveShow(options);
}

// Pixels of a PNG, as RGBA; empty when it cannot be read.
std::vector<uint8_t> readPng(const std::string& path, int32_t& width, int32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = int32_t(image.width);
    height = int32_t(image.height);
    return pixels;
}

// Space holds the picture, the clock and the music; a second Space goes on
// from the same show time.
TEST(LivePlayer, PauseHoldsClockAndMusic) {
    LiveScript script;
    uint32_t heldAt = 0;
    double musicAt = 0;
    script.steps = {
        waitMs(500),
        press(SDLK_SPACE),
        turns(1),
        check([&](const PlayerState& player) {
            EXPECT_TRUE(player.paused);
            heldAt = show.clock.showTime;
            musicAt = musicPositionSeconds();
            EXPECT_GE(musicAt, 0.0) << "the music plays and tells its position";
        }),
        waitMs(800),
        check([&](const PlayerState& player) {
            EXPECT_TRUE(player.paused);
            EXPECT_EQ(show.clock.showTime, heldAt) << "no frame drawn while paused";
            EXPECT_EQ(liveShowTime(player), player.pausedAt);
            EXPECT_NEAR(musicPositionSeconds(), musicAt, 0.05);
            EXPECT_EQ(player.pausedAt, heldAt) << "held at the frame on screen";
        }),
        press(SDLK_SPACE),
        turns(3),
        check([&](const PlayerState& player) {
            EXPECT_FALSE(player.paused);
            EXPECT_GE(show.clock.showTime, player.pausedAt) << "goes on from the held time, not 800 ms later";
            EXPECT_LT(show.clock.showTime, player.pausedAt + 600);
        }),
    };
    EXPECT_EQ(playLive(script, 20000), 0);
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(script.next, script.steps.size());
}

// Paused, every seek key lands on the time seekTargetFor gives, draws that
// frame and moves the music there; Page Down walks from the show's first
// frame through every scene's start; a seek's frame equals --start's at the
// same time, whatever came before.
TEST(LivePlayer, SeeksLandAndEqualALateStart) {
    const uint32_t endTitle = firstFrame(scene::kEndTitle);
    LiveScript script;
    std::vector<uint8_t> startFrame;
    auto lands = [](uint32_t at) {
        return check([at](const PlayerState& player) {
            EXPECT_EQ(player.pausedAt, at);
            EXPECT_EQ(show.clock.showTime, at) << "the frame drawn is the frame at the target";
            EXPECT_NEAR(musicPositionSeconds(), at / 1000.0, 0.15);
        });
    };
    script.steps = {
        // The frame a late start shows first, before any key.
        check([&](const PlayerState& player) {
            EXPECT_EQ(player.seeks, 0);
            EXPECT_EQ(show.clock.showTime, endTitle);
            startFrame = currentFrame();
        }),
        press(SDLK_SPACE), turns(1),
        press(SDLK_HOME), turns(1), lands(kFirstFrameMs),
        press(SDLK_RIGHT), turns(1), lands(kFirstFrameMs + 5000),
        press(SDLK_RIGHT, KMOD_LSHIFT), turns(1), lands(kFirstFrameMs + 35000),
        press(SDLK_LEFT), turns(1), lands(kFirstFrameMs + 30000),
        press(SDLK_LEFT, KMOD_LSHIFT), turns(1), lands(kFirstFrameMs),
        press(SDLK_LEFT), turns(1), lands(kFirstFrameMs),
    };
    for (int32_t scene = 1; scene < kSceneWindowCount; ++scene) {
        script.steps.push_back(press(SDLK_PAGEDOWN));
        script.steps.push_back(turns(1));
        script.steps.push_back(lands(firstFrame(scene)));
    }
    script.steps.push_back(check([&](const PlayerState&) {
        EXPECT_EQ(currentFrame(), startFrame) << "Page Down into the end title draws what --start draws there";
    }));
    // Page Up once: this scene's start; twice within a second (both
    // pressed before the loop reads either): the scene before this one.
    script.steps.push_back(press(SDLK_RIGHT));
    script.steps.push_back(turns(1));
    script.steps.push_back(press(SDLK_PAGEUP));
    script.steps.push_back(turns(1));
    script.steps.push_back(lands(endTitle));
    script.steps.push_back(waitMs(kRepeatWindowMs + 100));
    script.steps.push_back(press(SDLK_RIGHT));
    script.steps.push_back(turns(1));
    script.steps.push_back([](const PlayerState&) {
        pushKey(SDLK_PAGEUP);
        pushKey(SDLK_PAGEUP);
        return true;
    });
    script.steps.push_back(turns(1));
    script.steps.push_back(lands(firstFrame(scene::kEndTitle - 1)));
    script.steps.push_back(check([](const PlayerState& player) { EXPECT_TRUE(player.paused) << "seeks keep a pause"; }));
    EXPECT_EQ(playLive(script, endTitle), 0);
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(script.next, script.steps.size());
}

// S writes the frame as shown at the render size, without the caption the
// key shows over the window; a second screenshot at the same time takes a
// new name. F, F11 and Alt+Enter switch fullscreen and back.
TEST(LivePlayer, ScreenshotIsTheFrameWithoutCaptionAndFullscreenToggles) {
    const std::string dir = testFolder() + "player-screenshot";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LiveScript script;
    std::vector<uint8_t> shown;
    std::vector<std::string> written;
    auto fullscreen = [] {
        return (SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    script.steps = {
        press(SDLK_SPACE), turns(1),
        check([&](const PlayerState& player) {
            EXPECT_TRUE(player.captionShown);
            shown = currentFrame();
        }),
        press(SDLK_s), turns(1),
        check([&](const PlayerState& player) { written.push_back(player.lastScreenshot); }),
        press(SDLK_F12), turns(1),
        check([&](const PlayerState& player) { written.push_back(player.lastScreenshot); }),
        check([&](const PlayerState&) { EXPECT_FALSE(fullscreen()) << "--window"; }),
        press(SDLK_f), turns(1),
        check([&](const PlayerState&) { EXPECT_TRUE(fullscreen()); }),
        press(SDLK_F11), turns(1),
        check([&](const PlayerState&) { EXPECT_FALSE(fullscreen()); }),
        press(SDLK_RETURN, KMOD_LALT), turns(1),
        check([&](const PlayerState&) { EXPECT_TRUE(displayIsFullscreen()); }),
    };
    EXPECT_EQ(playLive(script, 131000), 0);
    EXPECT_FALSE(script.timedOut);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0], written[1]);
    for (const std::string& path : written) {
        EXPECT_EQ(path.rfind(dir + "/dravonteks-", 0), 0u) << path;
        int32_t width = 0, height = 0;
        const std::vector<uint8_t> picture = readPng(path, width, height);
        ASSERT_FALSE(picture.empty()) << path;
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        ASSERT_EQ(picture.size(), shown.size());
        // The frame's alpha is not the picture's: compare colour only.
        size_t differing = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            if (i % 4 != 3 && picture[i] != shown[i]) ++differing;
        EXPECT_EQ(differing, 0u) << path << ": the caption or something else got into the screenshot";
    }
}

// --loop: the show's end starts it again from the beginning without loading
// again; Escape still ends it.
TEST(LivePlayer, LoopStartsAgainWithoutLoading) {
    LiveScript script;
    bool sawEnd = false;
    script.steps = {
        [&](const PlayerState&) {
            sawEnd = sawEnd || show.clock.showTime > firstFrame(scene::kEndTitle) + 6000;
            return sawEnd && show.clock.showTime < 5000;
        },
        turns(5),
        check([](const PlayerState& player) {
            EXPECT_EQ(player.loads, 1);
            EXPECT_LT(show.clock.showTime, 6000u);
            EXPECT_GT(show.clock.showTime, 0u);
            EXPECT_FALSE(showCloseRequested());
        }),
    };
    EXPECT_EQ(playLive(script, 198500, true), 0);
    EXPECT_FALSE(script.timedOut);
    EXPECT_TRUE(sawEnd);
}

}  // namespace
