// screenCopyUse: what a frame does with earlier frames' pictures (see screenCopyUse.h).
#include "render/screenCopyUse.h"

#include "assets/ids.h"
#include "math/showState.h"
#include "platform/gl.h"

// Slots 0 and 1 index show.screenCopies; the -1 lets every note function ignore other textures.
int32_t screenCopyIndex(int32_t texture) {
    if (texture == tex::kScreenCopy) return 0;
    if (texture == tex::kBlankFrame) return 1;
    return -1;
}

// Any index other than 0 yields kBlankFrame.
int32_t screenCopyTexture(int32_t index) { return index == 0 ? tex::kScreenCopy : tex::kBlankFrame; }

void noteScreenCopyWritten(int32_t texture) {
    const int32_t i = screenCopyIndex(texture);
    if (i >= 0) show.screenCopies.written[i] = true;
}

void noteScreenCopyRead(int32_t texture) {
    const int32_t i = screenCopyIndex(texture);
    // A read counts as reading an earlier frame only if this frame has not yet filled that copy;
    // nothing here clears readFirst again.
    if (i >= 0 && !show.screenCopies.written[i]) show.screenCopies.readFirst[i] = true;
}

void noteBoundScreenCopyRead() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    noteScreenCopyRead(int32_t(bound));
}

void noteFrameCleared() { show.screenCopies.frameCleared = true; }
