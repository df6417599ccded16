// loadAssets: the show's whole load sequence, once, before the clock starts.
//
//   std::string error;
//   if (!loadAssets(error)) { fprintf(stderr, "%s\n", error.c_str()); exit(1); }
//
// In one fixed order it uploads every named texture under its fixed number
// (tex::kFirstFixed onwards, named in assets/ids.h), parses every mesh and material list into its slot and
// texture block, generates the procedural tables and compiles the display
// lists, redrawing the loading screen 22 times with 2..33 blocks. The first
// broken or missing resource stops loading; `error` then names it.
#pragma once

#include <string>

bool loadAssets(std::string& error);

// Gives the screen copy and the blank frame texture the side of the inset's copy
// block at the frame's size (512 at 800 x 600), keeping their pictures;
// loading ends with it and every change of the frame's size calls it.
// Each also gets its half-side level for frames drawn below the full size;
// level 0 is the one sampled until such a frame copies into them.
// Textures not yet made are left alone.
void fitFrameCopyTextures();

// After loading: hands back what only loading used (the decode and atlas
// buffers, the normal-averaging scratch) and the embedded data's resident
// pages. Pixels are unchanged: each is rewritten before it is read again.
void releaseLoadingMemory();
