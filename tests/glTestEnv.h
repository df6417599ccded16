// glTestEnv: one headless OpenGL display for every test that draws.
//
//   TEST_F(GlTest, Something) { ... glReadPixels ... }
//
// The display opens on first use and stays open for the whole test
// process, like the show's own context; it is closed at exit, so the
// leak checker sees only what the driver itself keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/gl.h"
#include "platform/showClock.h"
#include "shell/showLoop.h"

inline bool ensureGlDisplay() {
    static bool open = false;
    if (!open) {
        std::string error;
        open = startShowSystem(DisplayKind::Headless, error);
        if (!open) ADD_FAILURE() << "headless display: " << error;
        else std::atexit(closeDisplay);
    }
    return open;
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensureGlDisplay()); }
};

// The RGBA pixel at window coordinates (x, y), y counted from the bottom.
struct Rgba {
    int r, g, b, a;
};
inline Rgba framePixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

// An FNV-1a hash of the whole frame, alpha included, at the frame's size.
inline uint64_t frameHash() {
    std::vector<uint8_t> rgba(size_t(renderFrameWidth()) * size_t(renderFrameHeight()) * 4);
    readFrameRgbaBottomUp(rgba.data());
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : rgba) h = (h ^ b) * 1099511628211ull;
    return h;
}
