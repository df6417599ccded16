/*
 * Compile-time checks that the flat records are packed with no padding.
 */
#include "assets/meshStore.h"


static_assert(sizeof(FlatTriangle) == 24 * sizeof(float));
static_assert(sizeof(FlatMesh) == 60000 * sizeof(float));
