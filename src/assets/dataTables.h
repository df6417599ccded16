// dataTables: the tables scenes and effects look things up in every frame.
//
// Star points around the globe, four fixed orbit emitters, 200 frames of a
// rippling water surface, the start places of the marching column, the city
// block map and the triangles of a bursting shell. Each is filled once while
// loading; scenes only read them.
//
//   buildStarPoints();                       // draws from showRand()
//   float h = assets.tables.waterHeightFrames[f][p][q];  // f < 200, p and q < 63 used
//   int16_t type = assets.tables.cityMap[row][column];
//
// The random tables draw from showRand() in the load order (stars, water,
// marchers, shells, with the scenery lists in between), so every run sees
// the same sky, sea and column.
#pragma once

#include <cstdint>

#include "math/vector.h"

inline constexpr int32_t starPointCount = 3000;
inline constexpr int32_t orbitEmitterCount = 4;
inline constexpr int32_t waterFrameCount = 200;
inline constexpr int32_t waterFrameSize = 64;   // rows and columns 0..62 are used
inline constexpr int32_t marcherCount = 40;
inline constexpr int32_t cityMapSize = 120;
inline constexpr int32_t shellTriangleCount = 999;

struct OrbitEmitter {
    float radius;
    float phaseA;   // radians
    float phaseB;   // radians
};

struct MarcherStart {
    float x;
    float z;
};

// Twelve floats: three corners, then the direction the triangle flies off in.
struct ShellTriangle {
    Vector3 corners[3];
    Vector3 direction;
};

static_assert(sizeof(Vector3) == 12, "tables are read as packed float triples");
static_assert(sizeof(ShellTriangle) == 48, "a shell record is twelve floats");

struct DataTables {
    // Points in the cube [-4, 4)^3, none closer than 1.5 to the origin.
    Vector3 starPoints[starPointCount];
    OrbitEmitter orbitEmitters[orbitEmitterCount];
    // [frame][row][column]; heights between -0.3 and -0.3 + 63/512.
    float waterHeightFrames[waterFrameCount][waterFrameSize][waterFrameSize];
    // x grows by 1 to 1.40009 per record, z in [-0.4, 0.4).
    MarcherStart marchers[marcherCount];
    // Block types, row j and column k: a chessboard of 0 and 1.
    int16_t cityMap[cityMapSize][cityMapSize];
    ShellTriangle shellTriangles[shellTriangleCount];
};

// Each of these draws from showRand(). The water runs 200 frames of the
// ripple rule, dropping splashClusters clusters of 19 splashes into the grid
// before each (the show uses 29; 0 leaves the surface calm).
void buildStarPoints();
void buildWaterHeightFrames(int32_t splashClusters = 29);
void buildMarcherTable();
void buildShellTriangles();
// The ripple rule on its own: 256 x 256 integer heights resting at 20. For
// rows 1..86 and columns 0..85, the new height is (sum of the eight
// neighbours in current) div 4 - previous, raised to 20 when below and taken
// mod 64 otherwise; neighbours outside the grid count as the rest value. The
// result replaces `previous` there (the caller then swaps the grids); other
// cells are left as they are.
inline constexpr int32_t waterGridSize = 256;
using WaterGrid = int32_t[waterGridSize][waterGridSize];
void stepWaterGrid(const WaterGrid& current, WaterGrid& previous);

// These draw nothing.
void buildOrbitEmitters();
void buildCityMap();

// Returns the two simulation grids the water frames are built with (set in
// full before each build) to the system once loading is done.
void releaseWaterScratch();
