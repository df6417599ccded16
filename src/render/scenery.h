// scenery: the static scenery of the show, compiled into display lists.
//
// Sky and space spheres, grass patches, terrain, forests, the airfield, the
// depot, the tunnel, tank rows, city blocks, barrel fields and the sea patch
// with its lighthouse. Scenes draw each with one glCallList under the fixed
// numbers below. The load sequence calls:
//
//   buildTerrainHeight(landshaftRgb);   // step 3, from the decoded picture
//   compileSkyDomeList();               // step 5, right after the sky sphere
//                                       //   went into flat slot 0
//   loadGeneratedScenery();             // after progress 14: the remaining
//                                       //   lists and tables, progress 16..33
//
// Everything is compiled with GL_COMPILE, so nothing is drawn while loading
// apart from the loading screens. State a list changes stays changed after
// it is called (list 1 leaves one extra matrix on the modelview stack, list 8
// clockwise front faces, list 151 lighting off and fog on); callers set what
// they need around the calls.
#pragma once

#include <cstdint>

#include "assets/dataTables.h"
#include "assets/proceduralInputs.h"

// Display-list numbers scenes call.
enum SceneryList : uint32_t {
    listSpaceAndEarth = 1,      // leaves one pushed modelview matrix
    listRingForest = 2,         // 240 trees in rings
    listTerrain = 3,            // no texture bound inside
    listGrassWithTrees = 4,
    listTunnel = 6,
    listGlowStrips = 7,
    listMeadow = 8,             // leaves clockwise front faces
    listGrassPatch = 29,
    listForest = 51,
    listTankRow = 53,
    listAirfield = 55,
    listModel33 = 58,
    listDepot = 66,
    listModel46 = 67,
    listGroundShadow = 151,     // leaves lighting off, fog on
    listSkyDome = 157,
    listTerrainShadow = 173,
    listTanksFacingBack = 200,
    listTanksFacingSide = 201,
    listCityBlock0 = 300,       // 300..303: slots 21..24, caller binds the atlas
    listCityBlock1 = 301,
    listCityBlock2 = 302,
    listCityBlock3 = 303,
    listCitySlot8 = 310,        // caller binds 2221
    listCitySlot7 = 311,        // caller binds 2241
    listModel50 = 312,
    listModel69 = 400,
    listBarrelsInFog = 401,
    listBarrels = 402,
    listFirTree = 498,
    listSeaAndLighthouse = 499,
};

// Compiles list 157, the sky dome, from flat slot 0 as it stands now.
void compileSkyDomeList();
// Load steps 15 to 23: the remaining tables and lists, in the show's order
// of random draws, with the loading screens 16, 18, 20, 22, 26, 28, 30, 32
// and 33.
void loadGeneratedScenery();
