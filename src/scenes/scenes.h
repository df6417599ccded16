// scenes: the eighteen scene frame functions of the show, in timeline order.
//
// Each reads `sceneTime`, draws one whole frame into the offscreen frame and
// presents it. The timeline calls exactly one of them per frame.
#pragma once

void sceneSatelliteOrbit();
void sceneWarshipAtSea();
void sceneRadarPost();
void sceneDogfight();
void sceneTunnelMarch();
void sceneTankColumn();
void sceneMissileLauncher();
void sceneMissileAscent();
void sceneTankBattle();
void sceneSeaStrike();
void sceneBuildingStrike();
void sceneCarrier();
void sceneHelicopterFormation();
void sceneAirfieldStrike();
void sceneCityFlight();
void sceneExplodingEarth();
void sceneFigureAndFlower();
void sceneEndTitle();

// Start-up pushes the texture attributes (noteTextureAttribPushed says so);
// entering the end title pops them, once, so the title draws under the
// texture state start-up saved.
void enterEndTitle();
void noteTextureAttribPushed();
bool textureAttribPushOutstanding();
