// warmUp: the show's frames drawn once, unseen, before the show starts.
//
// A software OpenGL driver builds code for every combination of drawing
// state the first time it meets it, which makes the first frame of each
// scene (and the first frame of each new effect) several times slower than
// the rest. The loading screen stays up for 5 seconds while loading takes a
// fraction of that; the warm-up spends the rest drawing every scene's
// opening frames and its effects once, with nothing shown, and then puts
// back everything the show reads, so the show that follows draws the same
// pixels as one without the warm-up.
//
//   if (!loadShow(error)) ...;
//   warmUpShow();               // the live show and the bench alike
#pragma once

#include <cstdint>
#include <vector>

// The show times the warm-up draws, in increasing order: the first frame of
// every scene window and then one every warmUpStepMs inside it.
std::vector<uint32_t> warmUpTimes();

// Draws the frames of warmUpTimes() against a virtual clock with the
// presentation held, then restores the clocks (real or virtual, as they
// were), the generator, timeline, camera, particle pools, the two
// screen-copy textures (tex::kScreenCopy, tex::kBlankFrame) and the OpenGL
// state loading left. Needs loadShow first. Returns the
// number of frames drawn.
int32_t warmUpShow();
