#include "platform/showClock.h"

uint32_t showTime = 0;
int32_t previousShowTime = 0;
int32_t sceneTime = 0;
int32_t lastSceneTime = 0;
int32_t echoFrameParity = 0;
uint32_t showStartTick = 0;
int32_t windowWidth = 800;
int32_t windowHeight = 600;
