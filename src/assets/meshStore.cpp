#include "assets/meshStore.h"

float meshPositions[kMeshSlotCount][kMeshMaxVertices][3];
float meshTexCoords[kMeshSlotCount][kMeshMaxVertices][2];
uint16_t meshTriangles[kMeshSlotCount][kMeshMaxTriangles][3];
int32_t meshTriangleCount[kMeshSlotCount];
int32_t meshVertexCount[kMeshSlotCount];
int32_t meshFirstTexture[kMeshSlotCount];
float meshNormals[kNormalSlotCount][kMeshMaxVertices][3];
FlatMesh flatMeshes[kFlatSlotCount];

static_assert(sizeof(FlatTriangle) == 24 * sizeof(float));
static_assert(sizeof(FlatMesh) == 60000 * sizeof(float));
