// water: the rippling sea grid (see water.h).
#include "scenes/kit/water.h"

#include "assets/dataTables.h"
#include "platform/gl.h"
#include "render/meshDraw.h"

namespace {

float waterTexCoords[kWaterVertices][2];
uint16_t waterIndices[kWaterTriangles * 3];

// Texture coordinates and triangles never change: laid out on first use.
// Row p, column q is vertex 63 p + q; the cell at (k, j) is split into
// (v(k-1, j-1), v(k, j-1), v(k-1, j)) and (v(k, j-1), v(k-1, j), v(k, j)),
// cells taken column by column.
void layOutWaterGrid() {
    static bool laidOut = false;
    if (laidOut) return;
    laidOut = true;
    for (int32_t p = 0; p < kWaterSide; ++p) {
        for (int32_t q = 0; q < kWaterSide; ++q) {
            waterTexCoords[kWaterSide * p + q][0] = 0.015f * float(p + 1);
            waterTexCoords[kWaterSide * p + q][1] = 0.015f * float(q);
        }
    }
    int32_t n = 0;
    for (int32_t j = 1; j < kWaterSide; ++j) {
        for (int32_t k = 1; k < kWaterSide; ++k) {
            const int32_t b = kWaterSide * k + j;
            const int32_t corners[6] = {b - 64, b - 1, b - 63, b - 1, b - 63, b};
            for (const int32_t v : corners) waterIndices[n++] = uint16_t(v);
        }
    }
}

// Positions of wave frame `frame`: x = -5 + 0.16 (p + 1), written as
// -4.84 + 0.16 p so every scene's sea rounds to the very same floats.
void buildWaterPositions(int32_t frame) {
    const float(*h)[waterFrameSize] = waterHeightFrames[frame];
    for (int32_t p = 0; p < kWaterSide; ++p) {
        const float x = -4.84f + 0.16f * float(p);
        for (int32_t q = 0; q < kWaterSide; ++q) {
            float* v = morphVertices[kWaterSide * p + q];
            v[0] = x;
            v[1] = h[p][q];
            v[2] = -5.0f + 0.16f * float(q);
        }
    }
}

}  // namespace

int32_t clampWaterFrame(int32_t frame) {
    if (frame < 0) return 0;
    return frame < waterFrameCount ? frame : waterFrameCount - 1;
}

void drawWaterSurface(int32_t frame) {
    layOutWaterGrid();
    buildWaterPositions(clampWaterFrame(frame));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, waterTexCoords);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, waterTexCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, morphVertices);
    glDrawElements(GL_TRIANGLES, kWaterTriangles * 3, GL_UNSIGNED_SHORT, waterIndices);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
}
