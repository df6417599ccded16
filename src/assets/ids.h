// ids: the one table of resource numbers. Every texture, display list,
// mesh slot and material list the show uses is named here, after the image
// or model it holds, and everything else uses these names.
//
//   glBindTexture(GL_TEXTURE_2D, tex::kEnsign);
//   glCallList(dlist::kSeaAndLighthouse);
//   drawMorph(slot::kSoldier + k, slot::kSoldier + next, mats::kSoldier, ...);
//
// Numbers of one family (animation frames, poses) are named by their first
// member and reached by adding the index.
#pragma once

#include <cstdint>

// Texture names (OpenGL texture objects).
namespace tex {
// Fixed textures, uploaded from the named catalogue images in this order.
inline constexpr int32_t kCartridge = 1999;       // PATRON.BMP: the loading progress block
inline constexpr int32_t kLoadingPicture = 2000;  // LOADING.BMP
// Once loading is over, the loading picture's texture is where the frame is
// copied for insets, echoes and the water's reflection.
inline constexpr int32_t kScreenCopy = kLoadingPicture;
inline constexpr int32_t kClouds = 2001;          // CLOUDS.BMP: the sky dome
inline constexpr int32_t kGrass = 2002;           // GRASS.BMP
inline constexpr int32_t kSea = 2003;             // SEA.BMP
inline constexpr int32_t kCosmos = 2004;          // COSMOS.BMP: the star sphere
inline constexpr int32_t kEarth = 2005;           // EARTH.BMP
inline constexpr int32_t kEarthClouds = 2006;     // E_CLOUDS.BMP
inline constexpr int32_t kGlowAtlas = 2007;       // PP1.BMP: 4 x 4 glow particles (orbit trails)
inline constexpr int32_t kLensRing = 2008;        // LENS1.BMP: flare ghost
inline constexpr int32_t kLensDisc = 2009;        // LENS2.BMP: flare ghost
inline constexpr int32_t kEnsign = 2010;          // FLAG.BMP: the ships' and the radar post's flags
inline constexpr int32_t kLandscape = 2011;       // LANDSHAFT.BMP: the terrain's picture and height
inline constexpr int32_t kImpactFrames = 2012;    // EXP0.BMP .. EXP19.BMP: hits and afterburner flames
inline constexpr int32_t kImpactFrameCount = 20;
inline constexpr int32_t kSparkAtlas = 2032;      // PP2.BMP: 4 x 4 sparks and exhaust
inline constexpr int32_t kBarrel = 2033;          // BOCHKA.BMP
inline constexpr int32_t kSmokeAtlas = 2034;      // PP3.BMP: 4 x 4 smoke and trails
inline constexpr int32_t kSecondFlag = 2035;      // PP4.BMP: the building's flag cloth
inline constexpr int32_t kTunnelWall = 2036;      // TONNEL.BMP
inline constexpr int32_t kFireballFrames = 2037;  // EXPL0.BMP .. EXPL15.BMP: big explosions
inline constexpr int32_t kFireballFrameCount = 16;
inline constexpr int32_t kFloorTiles = 2053;      // FLOOR.BMP: the hall floor
inline constexpr int32_t kCrate = 2054;           // FORBOX.BMP
inline constexpr int32_t kAirfield = 2055;        // AERODROM.BMP
inline constexpr int32_t kSun = 2056;             // SUN.BMP
inline constexpr int32_t kLightmap = 2057;        // LIGHTMAP.BMP: the common lightmap
inline constexpr int32_t kLightmapFanPool = 2058; // LIGHTMAP_V.BMP: light pool with fan-blade shadows
inline constexpr int32_t kLightmapGlints = 2059;  // LIGHTMAP2.BMP: glints added on trees and helicopters
inline constexpr int32_t kEndPicture = 2060;      // END.BMP
inline constexpr int32_t kFirstFixed = kCartridge;
inline constexpr int32_t kLastFixed = kEndPicture;
// A blank 512 x 512 texture, the silhouette's and some insets' copy target.
inline constexpr int32_t kBlankFrame = 2061;

// Material texture blocks: a material list loaded with base b draws its
// run k with texture b + k + 1; an atlas list packs its images into b + 1.
inline constexpr int32_t kLauncherBase = 2100;
inline constexpr int32_t kFirTreeBase = 2140;
inline constexpr int32_t kSatelliteBase = 2160;
inline constexpr int32_t kWarshipBase = 2180;
inline constexpr int32_t kTankBase = 2200;
inline constexpr int32_t kTankAtlas = kTankBase + 1;
inline constexpr int32_t kJetBase = 2220;
inline constexpr int32_t kJetAtlas = kJetBase + 1;
inline constexpr int32_t kEnemyAircraftBase = 2240;
inline constexpr int32_t kEnemyAircraftAtlas = kEnemyAircraftBase + 1;
inline constexpr int32_t kLighthouseBase = 2260;
inline constexpr int32_t kRadarPostBase = 2280;
inline constexpr int32_t kAscentMissileBase = 2300;
inline constexpr int32_t kSoldierBase = 2320;
inline constexpr int32_t kCeilingFanBase = 2340;
inline constexpr int32_t kSentryBase = 2360;
inline constexpr int32_t kMissileBase = 2380;
inline constexpr int32_t kCarrierBase = 2400;
inline constexpr int32_t kCityBlockBase = 2420;  // block type i: kCityBlockBase + kCityBlockBaseStep * i
inline constexpr int32_t kCityBlockBaseStep = 20;
// Every city block is drawn with the last block type's atlas.
inline constexpr int32_t kCityAtlas = kCityBlockBase + 3 * kCityBlockBaseStep + 1;
inline constexpr int32_t kHelicopterBase = 2540;
inline constexpr int32_t kDesertTankBase = 2560;
inline constexpr int32_t kSuitFigureBase = 2600;
inline constexpr int32_t kFigureBase = 2800;
inline constexpr int32_t kFlowerBase = 3000;
}  // namespace tex

// Display lists compiled at load time (render/scenery.h). State a list
// changes stays changed after it is called.
namespace dlist {
inline constexpr uint32_t kSpaceAndEarth = 1;     // leaves one pushed modelview matrix
inline constexpr uint32_t kRingForest = 2;        // 240 fir trees in rings
inline constexpr uint32_t kTerrain = 3;           // no texture bound inside
inline constexpr uint32_t kGrassWithTrees = 4;
inline constexpr uint32_t kTunnel = 6;
inline constexpr uint32_t kGlowStrips = 7;
inline constexpr uint32_t kMeadow = 8;            // leaves clockwise front faces
inline constexpr uint32_t kGrassPatch = 29;
inline constexpr uint32_t kForest = 51;
inline constexpr uint32_t kTankRow = 53;
inline constexpr uint32_t kAirfield = 55;
inline constexpr uint32_t kAscentMissile = 58;
inline constexpr uint32_t kDepot = 66;            // crates, barrels and sentries along the hall
inline constexpr uint32_t kCeilingFan = 67;
inline constexpr uint32_t kGroundShadow = 151;    // leaves lighting off, fog on
inline constexpr uint32_t kSkyDome = 157;
inline constexpr uint32_t kTerrainShadow = 173;
inline constexpr uint32_t kTanksFacingBack = 200;
inline constexpr uint32_t kTanksFacingSide = 201;
inline constexpr uint32_t kCityBlocks = 300;      // 300..303: block types 0..3, caller binds the atlas
inline constexpr uint32_t kJet = 310;             // caller binds tex::kJetAtlas
inline constexpr uint32_t kEnemyAircraft = 311;   // caller binds tex::kEnemyAircraftAtlas
inline constexpr uint32_t kMissile = 312;
inline constexpr uint32_t kSuitFigure = 400;
inline constexpr uint32_t kFigureAmongBarrels = 401;
inline constexpr uint32_t kBarrels = 402;
inline constexpr uint32_t kFirTree = 498;
inline constexpr uint32_t kSeaAndLighthouse = 499;
}  // namespace dlist

// Indexed mesh slots (assets/meshStore.h). Frames of one model follow each
// other from the first.
namespace slot {
inline constexpr int32_t kTank = 0;               // turret forward; 1 turned 45 degrees, 2 aimed (90)
inline constexpr int32_t kTankTurned = 1;
inline constexpr int32_t kTankAimed = 2;
inline constexpr int32_t kHelicopter = 3;         // 3..5: rotor frames
inline constexpr int32_t kDesertTank = 6;
inline constexpr int32_t kEnemyAircraft = 7;
inline constexpr int32_t kJet = 8;
inline constexpr int32_t kSoldier = 9;            // 9..20: walk frames
inline constexpr int32_t kSoldierFrames = 12;
inline constexpr int32_t kCityBlocks = 21;        // 21..24: block types 0..3
inline constexpr int32_t kSatelliteFolded = 25;
inline constexpr int32_t kSatelliteUnfolded = 26;
inline constexpr int32_t kWarship = 27;           // 27..34: rocking poses
inline constexpr int32_t kWarshipPoses = 8;
inline constexpr int32_t kLighthouse = 35;
inline constexpr int32_t kSentry = 36;
// The launcher's erecting poses, missile flat to vertical.
inline constexpr int32_t kLauncherFlat = 39;
inline constexpr int32_t kLauncherRaised1 = 38;
inline constexpr int32_t kLauncherRaised2 = 40;
inline constexpr int32_t kLauncherRaised3 = 41;
inline constexpr int32_t kLauncherUpright = 42;
inline constexpr int32_t kRadarPost = 43;         // 43..50: antenna frames
inline constexpr int32_t kRadarPostFrames = 8;
inline constexpr int32_t kCarrier = 51;           // 51..58: radar frames
inline constexpr int32_t kCarrierFrames = 8;
inline constexpr int32_t kSuitFigure = 59;
inline constexpr int32_t kFigureRest = 60;        // never drawn
inline constexpr int32_t kFigure = 61;            // 61..68: poses offering the flower
inline constexpr int32_t kFigurePoses = 8;
inline constexpr int32_t kFigureLastPose = kFigure + kFigurePoses - 1;
inline constexpr int32_t kFlower = 69;            // 69..75: growth stages
inline constexpr int32_t kFlowerStages = 7;
inline constexpr int32_t kFlowerOpen = kFlower + kFlowerStages - 1;
}  // namespace slot

// Flat mesh slots; a flat slot's material list has the slot's number.
namespace flatSlot {
inline constexpr int32_t kSkySphere = 0;          // until the sky dome is compiled
inline constexpr int32_t kCeilingFan = 0;         // from then on
inline constexpr int32_t kStarSphere = 1;         // the sphere of the space backdrop
inline constexpr int32_t kFirTree = 2;
inline constexpr int32_t kAscentMissile = 3;
inline constexpr int32_t kMissile = 4;
inline constexpr int32_t kRadarPost = 5;          // the radar post again, for its burst
}  // namespace flatSlot

// Material lists of the indexed slots.
namespace mats {
inline constexpr int32_t kTank = 21;
inline constexpr int32_t kJet = 22;
inline constexpr int32_t kEnemyAircraft = 23;
inline constexpr int32_t kTankTurned = 48;
inline constexpr int32_t kTankAimed = 49;
inline constexpr int32_t kFigureRest = 49;        // read after the tank's frame, over it
inline constexpr int32_t kCityBlocks = 59;        // 59..62: block types 0..3
inline constexpr int32_t kHelicopter = 65;        // 65..67: one per rotor frame
inline constexpr int32_t kDesertTank = 68;
inline constexpr int32_t kSuitFigure = 70;
inline constexpr int32_t kFigure = 71;
inline constexpr int32_t kFlower = 72;
inline constexpr int32_t kSoldier = 77;
inline constexpr int32_t kCarrier = 78;
inline constexpr int32_t kSentry = 79;
inline constexpr int32_t kLauncher = 80;
inline constexpr int32_t kSatellite = 81;
inline constexpr int32_t kWarship = 82;
inline constexpr int32_t kLighthouse = 83;
inline constexpr int32_t kRadarPost = 84;
}  // namespace mats
