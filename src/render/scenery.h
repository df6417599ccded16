// scenery: the static scenery of the show, compiled into display lists.
//
// Sky and space spheres, grass patches, terrain, forests, the airfield, the
// depot, the tunnel, tank rows, city blocks, barrel fields and the sea patch
// with its lighthouse. Scenes draw each with one glCallList under the fixed
// names of assets/ids.h (dlist::). The load sequence calls:
//
//   buildTerrainHeight(landshaftRgb);   // step 3, from the decoded picture
//   compileSkyDomeList();               // step 5, right after the sky sphere
//                                       //   went into flat slot 0
//   loadGeneratedScenery();             // after progress 14: the remaining
//                                       //   lists and tables, progress 16..33
//
// Everything is compiled with GL_COMPILE, so nothing is drawn while loading
// apart from the loading screens. State a list changes stays changed after
// it is called (see assets/ids.h); callers set what
// they need around the calls.
#pragma once

#include <cstdint>

#include "assets/dataTables.h"
#include "assets/ids.h"
#include "assets/proceduralInputs.h"


// Compiles list kSkyDome, the sky dome, from flat slot 0 as it stands now.
void compileSkyDomeList();
// Load steps 15 to 23: the remaining tables and lists, in the show's order
// of random draws, with the loading screens 16, 18, 20, 22, 26, 28, 30, 32
// and 33.
void loadGeneratedScenery();
