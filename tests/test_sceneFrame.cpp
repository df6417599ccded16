// The frame skeleton: what the prologue sets, the picture-in-picture inset
// on screen, the off-screen passes, and the clock each frame stores.
#include <vector>

#include "assets/ids.h"
#include "assets/textures.h"
#include "glTestEnv.h"
#include "math/camera.h"
#include "platform/display.h"
#include "scenes/kit/frame.h"
#include "math/showState.h"

namespace {

// Texture name used by the inset and copy tests. Each of those tests creates its image first with
// makeCopyTexture.
constexpr GLuint kCopyTexture = 2000;

// Texture `name` as a 512 x 512 RGB image of one colour (the show's copy
// targets have this size and format).
void makeCopyTexture(GLuint name, unsigned char r, unsigned char g, unsigned char b) {
    // Each texel takes three bytes, so the loop steps i by 3 and writes r, g and b. That makes 512
    // * 512 * 3 = 786432 bytes in all.
    std::vector<unsigned char> texels(512 * 512 * 3);
    for (size_t i = 0; i < texels.size(); i += 3) texels[i] = r, texels[i + 1] = g, texels[i + 2] = b;
    glBindTexture(GL_TEXTURE_2D, name);
    // Byte alignment matches the tightly packed vector, so each 1536-byte row is read with no
    // padding assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 512, 512, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Both filters are non-mipmap, so level 0 alone makes the texture complete. The default
    // minifying filter would need a full mipmap chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Fills the window rectangle [x0, x1) x [y0, y1) with a colour.
void fillRect(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    // The scissor confines glClear to the rectangle. glScissor takes an origin plus a size, hence
    // x1 - x0. For example, fillRect(144, 44, 400, 300, ...) clears a 256 x 256 block starting at
    // (144, 44).
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Scissor and clear colour are reset so that later clears cover the whole window in black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
}

// Compares channel by channel, with a default tolerance of 8 to absorb filtering and scaling. A
// tolerance of 0 demands exact values.
bool near(Rgba p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class FrameIdiomTest : public GlTest {
protected:
    // Every test starts from one known fixed-function state. The view is sized to the current
    // window and the modelview is identity. Unit 1 has texturing off. Unit 0 has texturing on in
    // replace mode, so textured quads show texel colours unmodulated by the current colour.
    // Lighting, fog and culling are off.
    void SetUp() override {
        GlTest::SetUp();
        resizeView(windowWidth, windowHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
    }
};

// The frame: magenta outside the centre 512 x 512 block, and four coloured
// quadrants inside it.
void paintTestFrame() {
    // In the 800 x 600 window the centre 512 x 512 block spans x 144..656 and y 44..556, since
    // (800 - 512) / 2 = 144 and (600 - 512) / 2 = 44. Its four 256-pixel quadrants meet at (400,
    // 300).
    fillRect(0, 0, 800, 600, 255, 0, 255);
    fillRect(144, 44, 400, 300, 255, 0, 0);    // lower left: red
    fillRect(400, 44, 656, 300, 0, 255, 0);    // lower right: green
    fillRect(144, 300, 400, 556, 0, 0, 255);   // upper left: blue
    fillRect(400, 300, 656, 556, 255, 255, 0); // upper right: yellow
}

TEST_F(FrameIdiomTest, InsetShowsTheFrameCentreInTheLowerRight) {
    // The copy texture starts black, so any quadrant colour found in the inset must have come from
    // copying the painted frame.
    makeCopyTexture(kCopyTexture, 0, 0, 0);
    paintTestFrame();
    // The current colour is white, and the border checks below expect exactly that colour.
    glColor3ub(255, 255, 255);
    drawFramedInset(int32_t(kCopyTexture));
    // The inset covers pixels 560..760 x 30..180 (200 x 150).
    EXPECT_TRUE(near(framePixel(600, 60), 255, 0, 0));
    EXPECT_TRUE(near(framePixel(720, 60), 0, 255, 0));
    EXPECT_TRUE(near(framePixel(600, 150), 0, 0, 255));
    EXPECT_TRUE(near(framePixel(720, 150), 255, 255, 0));
    // Nothing from outside the centre block reaches the inset.
    for (int y = 34; y < 177; ++y) {
        for (int x = 564; x < 757; ++x) {
            const Rgba p = framePixel(x, y);
            ASSERT_FALSE(p.r > 200 && p.g < 60 && p.b > 200) << x << "," << y;
        }
    }
    // A white frame three pixels wide along each edge.
    auto whiteAcross = [](int x, int y, int dx, int dy) {
        // Counts exactly white pixels among the eleven sampled at offsets -5..5 across an edge. A
        // border three pixels wide gives 3.
        int white = 0;
        for (int k = -5; k <= 5; ++k) white += near(framePixel(x + k * dx, y + k * dy), 255, 255, 255, 0);
        return white;
    };
    // Positions along the vertical edges at x 560 and 760, all within the inset's height 30..180.
    for (int along : {45, 100, 170}) {
        EXPECT_EQ(whiteAcross(560, along, 1, 0), 3) << along;
        EXPECT_EQ(whiteAcross(760, along, 1, 0), 3) << along;
    }
    // Positions along the horizontal edges at y 30 and 180, all within the inset's width 560..760.
    for (int along : {580, 660, 740}) {
        EXPECT_EQ(whiteAcross(along, 30, 0, 1), 3) << along;
        EXPECT_EQ(whiteAcross(along, 180, 0, 1), 3) << along;
    }
    // The rest of the frame is untouched.
    EXPECT_TRUE(near(framePixel(400, 590), 255, 0, 255, 0));
    EXPECT_TRUE(near(framePixel(550, 100), 0, 255, 0, 0));
    // After the default inset call, depth testing and unit 0 texturing are expected to be enabled.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// A live show drawing below its full size: the inset's copy goes into the
// copy texture's half-side level, which is then the one sampled; back at
// the full size the copy and the sampling are level 0's again.
TEST_F(FrameIdiomTest, InsetBelowTheFullSizeUsesTheHalfLevelAndComesBack) {
    makeCopyTexture(kCopyTexture, 0, 0, 0);
    // After this call, every pass narrower than 800 expects level 1 as the texture's base level.
    fitHalfLevel(kCopyTexture);
    struct Pass {
        int32_t width;
        unsigned char lowerLeft[3];
        GLint sampledLevel;
    };
    // Widths alternate between below full size and full size, so the level switch is checked in
    // both directions. Each pass paints its own lower-left colour, so a stale copy from the
    // previous pass would fail the colour check.
    const Pass passes[] = {{480, {255, 0, 0}, 1}, {800, {0, 255, 0}, 0}, {560, {0, 0, 255}, 1}, {800, {255, 255, 0}, 0}};
    for (const Pass& pass : passes) {
        windowWidth = pass.width;
        // The height keeps 4:3: 480 gives 360, and 560 gives 420.
        windowHeight = pass.width * 3 / 4;
        resizeView(windowWidth, windowHeight);
        const int32_t w = windowWidth, h = windowHeight;
        fillRect(0, 0, w, h, 255, 0, 255);
        // The centre block's lower left quarter in this pass's colour.
        fillRect(w * 144 / 800, h * 44 / 600, w / 2, h / 2, pass.lowerLeft[0], pass.lowerLeft[1], pass.lowerLeft[2]);
        glColor3ub(255, 255, 255);
        drawFramedInset(int32_t(kCopyTexture));
        glBindTexture(GL_TEXTURE_2D, kCopyTexture);
        GLint base = -1;
        // The base level shows which level the inset left set up for sampling.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
        EXPECT_EQ(base, pass.sampledLevel) << pass.width;
        // The inset's lower left, at this width's scale of (600, 60).
        const Rgba p = framePixel(w * 600 / 800, h * 60 / 600);
        EXPECT_TRUE(near(p, pass.lowerLeft[0], pass.lowerLeft[1], pass.lowerLeft[2]))
            << pass.width << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
    // Resizing and switching levels across all four passes must raise no GL error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FrameIdiomTest, InsetWithoutCopyShowsTheTexture) {
    // Without a copy the inset shows the texture's own colour (0, 200, 200) rather than the red
    // quadrant.
    makeCopyTexture(kCopyTexture, 0, 200, 200);
    paintTestFrame();
    // Depth is turned off first, so Untouched can be seen to leave it off.
    glDisable(GL_DEPTH_TEST);
    drawFramedInset(int32_t(kCopyTexture), false, InsetDepth::Untouched);
    EXPECT_TRUE(near(framePixel(660, 100), 0, 200, 200));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Re-enabled to show that OffLeftOff disables it and leaves it disabled.
    glEnable(GL_DEPTH_TEST);
    drawFramedInset(int32_t(kCopyTexture), false, InsetDepth::OffLeftOff);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // kInsetKeepBinding copies into whatever is bound.
    glBindTexture(GL_TEXTURE_2D, kCopyTexture);
    // Depth is off before this call, so the default depth handling is what turns it back on. The
    // copy replaces the teal texels, and the frame's red shows at (600, 60).
    drawFramedInset(kInsetKeepBinding);
    EXPECT_TRUE(near(framePixel(600, 60), 255, 0, 0));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(FrameIdiomTest, PrologueVariants) {
    struct Case {
        SceneFrameVariant variant;
        int pushes;
        float scale;
        int clearTo;  // grey level of the cleared frame
        GLint polygonHint;
    };
    // Each row gives the expected modelview pushes, the x scale in m[0], the grey level of the
    // cleared frame and the polygon smoothing hint.
    const Case cases[] = {
        {SceneFrameVariant::Standard, 1, 6.0f, 0, GL_FASTEST},
        {SceneFrameVariant::NicePolygons, 1, 6.0f, 0, GL_NICEST},
        {SceneFrameVariant::HalfScale, 1, 3.0f, 0, GL_FASTEST},
        {SceneFrameVariant::StencilNoPush, 0, 1.0f, 0, GL_FASTEST},
        {SceneFrameVariant::WhiteAfterSetup, 1, 6.0f, 255, GL_FASTEST},
        {SceneFrameVariant::WhiteDontCare, 1, 6.0f, 255, GL_DONT_CARE},
        {SceneFrameVariant::Flat2D, 1, 1.0f, 0, GL_FASTEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.variant));
        glClearColor(0, 0, 0, 1);
        // Blending is enabled and identity loaded before each call. A disabled blend and the
        // resulting matrix can then only come from beginSceneFrame.
        glLoadIdentity();
        glEnable(GL_BLEND);
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        beginSceneFrame(c.variant);
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter - depthBefore, c.pushes);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_EQ(m[0], c.scale);
        // m[14] is the z translation of the column-major matrix. It must be -4 for the pushing
        // variants other than Flat2D, and 0 for Flat2D and StencilNoPush.
        EXPECT_EQ(m[14], c.variant == SceneFrameVariant::Flat2D || c.pushes == 0 ? 0.0f : -4.0f);
        EXPECT_TRUE(near(framePixel(10, 10), c.clearTo, c.clearTo, c.clearTo, 0));
        // Every variant leaves blending disabled, yet sets the blend function to (GL_SRC_COLOR,
        // GL_DST_COLOR) for later use.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.variant != SceneFrameVariant::Flat2D);
        GLint src = 0, dst = 0, hint = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        glGetIntegerv(GL_POLYGON_SMOOTH_HINT, &hint);
        EXPECT_EQ(src, GL_SRC_COLOR);
        EXPECT_EQ(dst, GL_DST_COLOR);
        EXPECT_EQ(hint, c.polygonHint);
        // Popping the variant's push restores the stack, so the next case starts at the same
        // depth.
        if (c.pushes) glPopMatrix();
    }
    // Restores the clear colour and depth testing that some variants changed, for later tests in
    // the same context.
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
}

TEST_F(FrameIdiomTest, PresentStoresTheClockInThreeForms) {
    struct Case {
        ClockStore store;
        int32_t sceneTime, lastSceneTime, stored;
    };
    // Plain stores sceneTime, and None leaves lastSceneTime alone. Stepped moves lastSceneTime by
    // whole 12 ms steps. From 0 to 100 that is 8 steps to 96, carrying 4 ms. From 130, 30 ms ahead
    // of 100, it keeps 30 mod 12 = 6 ahead, giving 106. From 1000 against 5, it keeps 995 mod 12 =
    // 11 ahead, giving 16.
    const Case cases[] = {
        {ClockStore::Plain, 1234, 5000, 1234},
        {ClockStore::None, 1234, 5000, 5000},
        {ClockStore::Stepped, 100, 0, 96},     // 8 steps emitted, 4 ms carried
        {ClockStore::Stepped, 100, 76, 100},   // exactly 2 steps
        {ClockStore::Stepped, 100, 130, 106},  // a clock ahead moves less than a step ahead
        {ClockStore::Stepped, 5, 1000, 16},
    };
    for (const Case& c : cases) {
        // Packs both times into one trace number, e.g. 100 and 76 give 1000076.
        SCOPED_TRACE(c.sceneTime * 10000 + c.lastSceneTime);
        show.clock.sceneTime = c.sceneTime;
        show.clock.lastSceneTime = c.lastSceneTime;
        const uint64_t presented = presentedFrameCount();
        presentSceneFrame(c.store);
        // Each present counts exactly one frame, whatever the store mode.
        EXPECT_EQ(presentedFrameCount(), presented + 1);
        EXPECT_EQ(show.clock.lastSceneTime, c.stored);
    }
}

// Emission at one particle per 12 ms: a stale clock far ahead emits nothing
// on the first frame; afterwards the count keeps pace whatever the frame rate.
TEST_F(FrameIdiomTest, SteppedEmissionKeepsTheLongRunRate) {
    // Frame lengths below, equal to and above the 12 ms emission step.
    for (int32_t frameMs : {5, 7, 12, 16, 33}) {
        SCOPED_TRACE(frameMs);
        show.clock.sceneTime = 3;
        // lastSceneTime far ahead of sceneTime models a stale clock. The first advance realigns
        // it, and start is read only after that.
        show.clock.lastSceneTime = 90000;
        EXPECT_EQ(emissionCount(), 0);
        advanceEmissionClock();
        const int32_t start = show.clock.lastSceneTime;
        int32_t emitted = 0, emptyFrames = 0;
        for (int f = 0; f < 300; ++f) {
            show.clock.sceneTime += frameMs;
            const int32_t n = emissionCount();
            emitted += n;
            if (f > 0) emptyFrames += n == 0;  // the first frame only realigns the clock
            advanceEmissionClock();
        }
        // Over 300 frames the total matches the whole 12 ms steps elapsed since start. For
        // example, 5 ms frames cover 1500 ms, which gives 125 emissions.
        EXPECT_EQ(emitted, (show.clock.sceneTime - start) / 12);
        // Frames shorter than the step must sometimes emit nothing. At 12 ms or longer, each frame
        // after the first emits at least one.
        EXPECT_EQ(emptyFrames > 0, frameMs < 12);
    }
    EXPECT_EQ(emissionFraction(3, 4), 0.75f);
    // A zero denominator yields 0 instead of a NaN.
    EXPECT_EQ(emissionFraction(0, 0), 0.0f);
}

TEST_F(FrameIdiomTest, ViewToTextureFillsTheCopyAndRestoresTheWindow) {
    makeCopyTexture(kCopyTexture, 0, 0, 0);
    GLint viewportInside[4] = {};
    renderViewToTexture([&] {
        glGetIntegerv(GL_VIEWPORT, viewportInside);
        // The window is filled blue, but only the lower-left 512 x 512 colour may reach the
        // texture. That shows the pass renders into a 512 x 512 viewport and copies that region.
        fillRect(0, 0, 800, 600, 0, 0, 255);
        fillRect(0, 0, 512, 512, 40, 80, 120);
    });
    EXPECT_EQ(viewportInside[2], 512);
    EXPECT_EQ(viewportInside[3], 512);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    std::vector<unsigned char> texels(512 * 512 * 3);
    glBindTexture(GL_TEXTURE_2D, kCopyTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Checks the first, middle and last texels.
    for (size_t i : {size_t(0), texels.size() / 2, texels.size() - 3}) {
        EXPECT_EQ(texels[i], 40);
        EXPECT_EQ(texels[i + 1], 80);
        EXPECT_EQ(texels[i + 2], 120);
    }
}

TEST_F(FrameIdiomTest, DelayedEchoRendersFiftyMillisecondsEarlier) {
    makeCopyTexture(kCopyTexture, 0, 0, 0);
    show.clock.sceneTime = 2000;
    int32_t seen = 0;
    renderDelayedEcho([&] {
        seen = show.clock.sceneTime;
        fillRect(0, 0, 512, 512, 0, 200, 0);
    });
    // The callback runs with the clock 50 ms earlier, and the clock is restored afterwards.
    EXPECT_EQ(seen, 1950);
    EXPECT_EQ(show.clock.sceneTime, 2000);
    // The overlay adds the ghost with the blend function in force.
    fillRect(0, 0, 800, 600, 200, 0, 0);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3ub(255, 255, 255);
    drawEchoOverlay();
    // The additive blend adds the green ghost (0, 200, 0) to the red frame (200, 0, 0), giving
    // (200, 200, 0). The overlay then leaves blending off and depth testing on.
    EXPECT_TRUE(near(framePixel(400, 300), 200, 200, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    const int32_t parity = show.clock.echoFrameParity;
    // The parity alternates, and two advances return to the starting value.
    EXPECT_EQ(advanceEchoFrameParity(), (parity + 1) % 2);
    EXPECT_EQ(advanceEchoFrameParity(), parity);
}

// Silhouettes differ from the white background only in alpha: 1/255 where
// a model was drawn, 255 elsewhere.
TEST_F(FrameIdiomTest, SilhouetteTextureHoldsTheShapesInAlpha) {
    glClearColor(1, 1, 1, 1);
    // Depth is cleared too, so stale depth values cannot hide the square.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    renderSilhouetteTexture({0, 20, 0}, {0, 0, 0}, {1, 0, 0}, 144, 44, true, [] {
        glBegin(GL_QUADS);  // a square under the camera, in the middle of the view
        glVertex3f(-0.5f, 10, -0.5f);
        glVertex3f(-0.5f, 10, 0.5f);
        glVertex3f(0.5f, 10, 0.5f);
        glVertex3f(0.5f, 10, -0.5f);
        glEnd();
    });
    GLint bound = 0, width = 0, format = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The silhouette texture is left bound, 512 texels wide in RGBA8.
    EXPECT_EQ(bound, 2061);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(format, GL_RGBA8);
    std::vector<unsigned char> texels(512 * 512 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The texel at (256, 256) lies under the square, while (5, 5) is background near a corner.
    const unsigned char* centre = &texels[(256 * 512 + 256) * 4];
    const unsigned char* corner = &texels[(5 * 512 + 5) * 4];
    EXPECT_EQ(centre[3], 1);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(corner[3], 255);
    EXPECT_EQ(corner[0], 255);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(FrameIdiomTest, LightmapScrollsOnUnitOne) {
    // At 4000 ms, rates of 0.001 and -0.0003 per ms give texture translations of 4.0 and -1.2 in
    // m[12] and m[13].
    show.clock.sceneTime = 4000;
    scrollLightmap(tex::kLightmap, 0.001f, -0.0003f);
    GLint unit = 0, mode = 0, env = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    // On return, unit 0 is active in modelview mode with its replace environment untouched. Unit 1
    // holds the scrolling lightmap in modulate mode.
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(env, GL_REPLACE);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 4.0f);
    EXPECT_FLOAT_EQ(m[13], -1.2f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    // endLightmap turns unit 1 texturing off and leaves unit 0 texturing on.
    endLightmap();
    glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(FrameIdiomTest, SkyDomeFollowsTheCameraHorizontally) {
    // Only with a stand-in dome: one point at the origin.
    if (glIsList(157)) GTEST_SKIP() << "the real sky dome is loaded";
    glNewList(157, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glEndList();
    // Identity projection and modelview let the window position follow directly from the dome's
    // own transform in the 800 x 600 viewport. Normalised (0, 0) maps to (400, 300).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    show.view.camera.position = {0.5f, 7.0f, -0.25f};
    struct Case {
        bool follow;
        float offset, scale;
        float x, y;  // window position of the dome's origin
    };
    // Following moves the origin by the camera's x of 0.5 and the offset -0.2 in y. That gives 400
    // + 0.5 * 400 = 600 and 300 - 0.2 * 300 = 240. Without following, the origin stays at the
    // centre, and a scale of 1.3 does not move it.
    const Case cases[] = {{true, -0.2f, 1.0f, 600.0f, 240.0f}, {false, -0.2f, 1.0f, 400.0f, 300.0f},
                          {false, 0.0f, 1.3f, 400.0f, 300.0f}};
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    for (const Case& c : cases) {
        GLfloat buffer[16] = {};
        glFeedbackBuffer(16, GL_3D, buffer);
        glRenderMode(GL_FEEDBACK);
        drawSkyDome(c.follow, c.offset, c.scale);
        // One 3D point in feedback returns four values: token, x, y and z.
        ASSERT_EQ(glRenderMode(GL_RENDER), 4);
        EXPECT_EQ(GLenum(buffer[0]), GLenum(GL_POINT_TOKEN));
        EXPECT_NEAR(buffer[1], c.x, 1e-3);
        EXPECT_NEAR(buffer[2], c.y, 1e-3);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // The dome drawing must balance its matrix pushes.
        EXPECT_EQ(depth, depthBefore);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
    glDeleteLists(157, 1);
    // Reloads the view's projection, which this test replaced with identity.
    resizeView(windowWidth, windowHeight);
}

}  // namespace
