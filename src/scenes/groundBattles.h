// groundBattles: the drawing steps of the tank battle and the airfield
// strike that tests look at under a camera of their own.
//
// Each step draws what its scene draws at scene time t after the shot has
// set the camera; the scene frames call them in their order.
//
//   setPerspective(0.0f);
//   cameraLookAt(0, 0, -1.5f, 0, 0, 1.3f, 0, 1, 0);
//   drawTankBattleVehicles(5000);     // the helicopter still at full size
#pragma once

#include <cstdint>

// Tank battle: the tanks of the time window, the helicopter, the shell
// bursts (with the lightmapped tank lists); front faces as the frame culls.
void drawTankBattleVehicles(int32_t t);

// Airfield strike: the two parked rows and the blasts that take them apart.
void drawAirfieldParkedAircraft(int32_t t);
// Airfield strike: the V of three helicopters (only while 0 < t <= 4000).
void drawAirfieldHelicopters(int32_t t);
// Airfield strike: the forty runway lights (only while 0 < t < 4000),
// blended with whatever blend function is in force.
void drawAirfieldRunwayLights(int32_t t);
