// screenCopyUse: the record of what a frame does with the pictures earlier
// frames left: the two screen copies (tex::kScreenCopy, tex::kBlankFrame)
// and the frame itself. Kept in show.screenCopies (math/showState.h).
//
// Every place that copies the screen into a texture notes the fill, every
// place that samples one notes the read, and the frame skeleton notes the
// clear. A read after the frame's own fill is no read of an earlier frame.
//
//   glCopyTexSubImage2D(...);  noteScreenCopyWritten(tex::kScreenCopy);
//   noteScreenCopyRead(tex::kBlankFrame);  glCallList(dlist::kGroundShadow);
#pragma once

#include <cstdint>

// 0 for tex::kScreenCopy, 1 for tex::kBlankFrame, -1 for any other texture.
int32_t screenCopyIndex(int32_t texture);
// The texture whose index is `index` (0 .. kScreenCopyCount - 1).
int32_t screenCopyTexture(int32_t index);

// `texture` was filled from the screen (nothing for other textures).
void noteScreenCopyWritten(int32_t texture);
// `texture` is about to be sampled (nothing for other textures).
void noteScreenCopyRead(int32_t texture);
// The texture bound on the active unit is about to be sampled.
void noteBoundScreenCopyRead();
// The frame was cleared: nothing of the previous frame's picture stays.
void noteFrameCleared();
