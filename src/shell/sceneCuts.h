// sceneCuts: where each of the show's eighteen scenes begins and ends.
//
// The one table of cut times. The timeline plays each scene in its window,
// the soundtrack generator starts a section at every cut (its tempo and key
// changes land on them), and the tests check both against this table, so a
// re-timed scene moves the picture and the music together.
//
// A window covers show times start + 1 .. last in milliseconds; the music
// reads the same cuts in seconds.
//
//   const SceneCut& cut = kSceneCuts[scene::kCarrier];   // 111000 .. 131000
//   const double at = sceneStartSeconds(scene::kCarrier); // 111.0
//
// Plain data with no dependencies: the build-time generators include it too.
#pragma once

#include <cstdint>

struct SceneCut {
    uint32_t start;  // one below the window's first millisecond
    uint32_t last;   // the window's last millisecond
    const char* name;
};

// The scenes in show order.
namespace scene {
enum : int32_t {
    kSatelliteOrbit,
    kWarshipAtSea,
    kRadarPost,
    kDogfight,
    kTunnelMarch,
    kTankColumn,
    kMissileLauncher,
    kMissileAscent,
    kTankBattle,
    kSeaStrike,
    kBuildingStrike,
    kCarrier,
    kHelicopterFormation,
    kAirfieldStrike,
    kCityFlight,
    kExplodingEarth,
    kFigureAndFlower,
    kEndTitle,
    kCount
};
}  // namespace scene

inline constexpr int32_t kSceneCount = scene::kCount;
// The show asks to close once its clock passes this (milliseconds).
inline constexpr uint32_t kShowEndTime = 200000;

inline constexpr SceneCut kSceneCuts[kSceneCount] = {
    {0, 13000, "satellite orbit"},
    {13000, 33000, "warship at sea"},
    {33000, 38000, "radar post"},
    {38000, 45000, "dogfight"},
    {45000, 53000, "tunnel march"},
    {53000, 58000, "tank column"},
    {58000, 88000, "missile launcher"},
    {88000, 91500, "missile ascent"},
    {91500, 105000, "tank battle"},
    {105000, 108000, "sea strike"},
    {108000, 111000, "building strike"},
    {111000, 131000, "carrier"},
    {131000, 135000, "helicopter formation"},
    {135000, 141000, "airfield strike"},
    {141000, 170000, "city flight"},
    {170000, 175000, "exploding earth"},
    {175000, 192000, "figure and flower"},
    {192000, 199000, "end title"},
};

// Where scene i begins, in seconds of show time.
constexpr double sceneStartSeconds(int32_t i) { return double(kSceneCuts[i].start) / 1000.0; }
// Where the music of scene i ends: the next scene's start, or the show's
// end after the last scene (the end title's music rings past its picture).
constexpr double sceneEndSeconds(int32_t i) {
    return double(i + 1 < kSceneCount ? kSceneCuts[i + 1].start : kShowEndTime) / 1000.0;
}
