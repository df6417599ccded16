#include "shell/warmUp.h"

#include "assets/ids.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/quitPoll.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"

namespace {

// Every scene's first frame, then one frame every so often through its
// window, so that effects which start later (blasts, sprites, a second
// pass) are met once too.
constexpr uint32_t kWarmUpStepMs = 250;
constexpr int32_t kEndTitleWindow = kSceneWindowCount - 1;

// The two textures scenes copy the screen into: the screen copy holds the
// loading picture until the first inset, the blank frame stays blank until
// the first silhouette pass.
constexpr GLuint kScreenCopyTextures[] = {GLuint(tex::kScreenCopy), GLuint(tex::kBlankFrame)};
constexpr int32_t kScreenCopyCount = int32_t(sizeof kScreenCopyTextures / sizeof kScreenCopyTextures[0]);

// Level 0 of a texture as it was, to be specified again exactly.
struct SavedTexture {
    GLint internalFormat = GL_RGB;
    GLint width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

void saveTexture(GLuint name, SavedTexture& saved) {
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &saved.internalFormat);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &saved.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &saved.height);
    saved.rgba.resize(size_t(saved.width) * size_t(saved.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, saved.rgba.data());
}

// Specifies level 0 again with the saved format and texels (an RGB texture
// drops the alpha read back as 1); filters and wrapping are untouched.
void restoreTexture(GLuint name, const SavedTexture& saved) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, saved.internalFormat, saved.width, saved.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, saved.rgba.data());
}

// Draws the frames of `times` inside windows fromWindow..toWindow with
// every pixel but one scissored away: the driver builds its code when the
// state is set and a draw is issued, whatever the number of pixels, so the
// warm-up costs the geometry and not the fill.
void drawFramesIn(const std::vector<uint32_t>& times, int32_t fromWindow, int32_t toWindow) {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    for (uint32_t t : times) {
        if (quitRequestedWhileBusy()) break;  // the user left on the loading screen
        const int32_t w = sceneWindowAt(t);
        if (w < fromWindow || w > toWindow) continue;
        setVirtualTicks(showStartTick + t);
        runShowFrame();
    }
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

}  // namespace

std::vector<uint32_t> warmUpTimes() {
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = sceneWindow(i);
        for (uint32_t t = w.start + 1; t <= w.last; t += kWarmUpStepMs) times.push_back(t);
    }
    return times;
}

int32_t warmUpShow() {
    const std::vector<uint32_t> times = warmUpTimes();
    SavedTexture saved[kScreenCopyCount];
    for (int32_t i = 0; i < kScreenCopyCount; ++i) saveTexture(kScreenCopyTextures[i], saved[i]);
    const bool virtualBefore = virtualClockInUse();
    const uint32_t startTickBefore = showStartTick;
    useVirtualClock(0);
    showStartTick = 0;
    holdPresentation(true);

    // Every attribute and client attribute as loading left them, over all
    // scenes but the end title, whose entry pops the texture attributes
    // pushed at start-up (the replay's rewind pushes them again).
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    rewindShow();
    drawFramesIn(times, 0, kEndTitleWindow - 1);
    glPopClientAttrib();
    glPopAttrib();
    rewindShow();
    previousShowTime = int32_t(sceneWindow(kEndTitleWindow).start);
    drawFramesIn(times, kEndTitleWindow, kEndTitleWindow);

    holdPresentation(false);
    for (int32_t i = 0; i < kScreenCopyCount; ++i) restoreTexture(kScreenCopyTextures[i], saved[i]);
    rewindShow();
    showStartTick = startTickBefore;
    if (!virtualBefore) useRealClock();
    return int32_t(times.size());
}
