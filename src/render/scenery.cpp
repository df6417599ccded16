#include "render/scenery.h"

#include <cmath>
#include <initializer_list>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "assets/meshStore.h"
#include "render/sceneryHelpers.h"
#include "math/random.h"
#include "platform/gl.h"
#include "render/meshDraw.h"
#include "render/particles.h"
#include "render/textureUnits.h"

namespace {

// Mesh calls whose last argument is not read get the lightmap, as every
// other caller passes.
constexpr int32_t unusedTexture = tex::kLightmap;

// Opens display list `number` for compiling only.
void beginList(GLuint number) { glNewList(number, GL_COMPILE); }

// Texture coordinate (u, v) for texture units 0 and 1 alike.
void texCoordBothUnits(float u, float v) {
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, u, v);
    glMultiTexCoord2fARB(GL_TEXTURE1_ARB, u, v);
}

// A fir tree (list kFirTree) standing at p.
void placeTree(const Vector3& p) {
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glCallList(dlist::kFirTree);
    glPopMatrix();
}

void placeTrees(const Vector3* points, int32_t count) {
    for (int32_t i = 0; i < count; ++i) placeTree(points[i]);
}

// A 19 x 19 quad patch of grass over grassBump, corners `spacing` apart
// starting at (offset, offset), textured with the grass on both units. The grass
// patch, the grass with trees and the meadow share it.
void emitGrassPatch(float spacing, float offset) {
    glBindTexture(GL_TEXTURE_2D, tex::kGrass);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (int32_t i = 0; i < 19; ++i) {
        for (int32_t j = 0; j < 19; ++j) {
            const int32_t corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto& c : corners) {
                const int32_t a = c[0], b = c[1];
                texCoordBothUnits(0.05f * float(a), 0.05f * float(b));
                glVertex3f(spacing * float(a) + offset, assets.inputs.grassBump[a][b] - 0.4f, spacing * float(b) + offset);
            }
        }
    }
    glEnd();
}

// The 63 x 63 terrain quads over terrainHeight[0..63][0..63], x and z from
// -8 in steps of 0.25. The plain terrain (list kTerrain) carries its uv on both
// units; the shadow copy (list kTerrainShadow) is raised by 0.05 and maps the shadow
// frame texture with swapped, shifted coordinates.
void emitTerrainQuads(bool shadow) {
    glBegin(GL_QUADS);
    for (int32_t r = 1; r < 64; ++r) {
        for (int32_t c = 0; c < 63; ++c) {
            const int32_t corners[4][2] = {{r - 1, c}, {r, c}, {r, c + 1}, {r - 1, c + 1}};
            for (const auto& k : corners) {
                const int32_t a = k[0], b = k[1];
                float height = assets.inputs.terrainHeight[a][b];
                if (shadow) {
                    height += 0.05f;
                    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, float(b) / 64.0f + 0.15f, float(a) / 64.0f - 0.025f);
                } else {
                    texCoordBothUnits(float(a) / 64.0f, float(b) / 64.0f);
                }
                glVertex3f(0.25f * float(a) - 8.0f, height, 0.25f * float(b) - 8.0f);
            }
        }
    }
    glEnd();
}

// One quad with the whole texture, corners given as (x, z) at height y:
// (0,0), (0,1), (1,1), (1,0).
void groundQuad(float y, const float (&xz)[4][2]) {
    const float uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int32_t i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3f(xz[i][0], y, xz[i][1]);
    }
}

// 50 barrels scattered over the 8 x 8 square at height 0.3, each turned at
// random about (1, 1, 1). Draws three numbers per barrel while compiling,
// so the list holds fixed positions.
void emitBarrels() {
    for (int32_t n = 0; n < 50; ++n) {
        glPushMatrix();
        const int32_t d1 = showRand();
        const int32_t d2 = showRand();
        glTranslatef(float(d2) / 4096.0f - 4.0f, 0.3f, float(d1) / 4096.0f - 4.0f);
        const int32_t d3 = showRand();
        glRotatef(float(d3) * 45.0f / 4096.0f, 1.0f, 1.0f, 1.0f);
        drawCylinder8(0.0f, 0.0f, 0.0f, 0.0f);
        glPopMatrix();
    }
}

// ---- the lists, one function each ----

// Space and earth: the star sphere without depth, the earth inside it, and
// one extra pushed matrix that the scenes calling it pop at frame end.
void compileSpaceAndEarth() {
    beginList(dlist::kSpaceAndEarth);
    glDisable(GL_DEPTH_TEST);
    setFlatFirstTexture(flatSlot::kStarSphere, tex::kCosmos - 1);
    drawTriangleMesh(flatSlot::kStarSphere, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glPushMatrix();
    glScalef(0.2f, 0.2f, 0.2f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    setFlatFirstTexture(flatSlot::kStarSphere, tex::kEarth - 1);
    drawTriangleMesh(flatSlot::kStarSphere, 0.0f, 0.0f, 0.0f);
    glPopMatrix();
    glPushMatrix();
    glDisable(GL_CULL_FACE);
    glEndList();
}

void compileGrassPatch() {
    beginList(dlist::kGrassPatch);
    emitGrassPatch(0.4f, -4.0f);
    glEndList();
}

void compileFirTree() {
    beginList(dlist::kFirTree);
    drawTriangleMeshTwoUnits(flatSlot::kFirTree, 0.0f, 0.0f, 0.0f);
    glEndList();
}

void compileCeilingFan() {
    beginList(dlist::kCeilingFan);
    drawTriangleMesh(flatSlot::kCeilingFan, 0.0f, 0.0f, 0.0f);
    glEndList();
}

void compileRingForest() {
    beginList(dlist::kRingForest);
    for (int32_t k = 0; k < ringTreeRecords; ++k)
        for (int32_t p = 0; p < 3; ++p) placeTree(assets.inputs.ringTreePoints[k][p]);
    glEndList();
}

void compileGrassWithTrees() {
    beginList(dlist::kGrassWithTrees);
    emitGrassPatch(0.4f, -4.0f);
    endLightmap();  // the trees and crates alone
    for (int32_t k = 0; k < ringTreeRecords; ++k) placeTree(assets.inputs.ringTreePoints[k][0]);
    glEndList();
}

void compileAscentMissile() {
    beginList(dlist::kAscentMissile);
    drawTriangleMeshTwoUnits(flatSlot::kAscentMissile, 0.0f, 0.0f, 0.0f);
    glEndList();
}

// Seven tanks in a row; the forest's points are scattered before the list
// closes (they draw nothing, only the order of random draws matters).
void compileTankRow() {
    beginList(dlist::kTankRow);
    glBindTexture(GL_TEXTURE_2D, GLuint(assets.meshes.firstTexture[slot::kTank] + 1));
    glEnable(GL_CULL_FACE);
    for (int32_t k = 0; k < 7; ++k)
        drawMeshTwoUnitsImmediate(slot::kTank, {{0.5f * float(k) - 2.0f, -0.35f, 0.0f}, {0.0f, -90.0f, 0.0f}, 1.0f});
    glDisable(GL_CULL_FACE);
    buildForestTreePoints();
    glEndList();
}

void compileForest() {
    beginList(dlist::kForest);
    glEnable(GL_CULL_FACE);
    placeTrees(assets.inputs.forestTreePoints, forestTreeCount);
    glDisable(GL_CULL_FACE);
    glEndList();
}

// Runway and two aprons (drawn without depth so they lie on the grass),
// then the trees around them.
void compileAirfield() {
    buildAirfieldTreePoints();
    beginList(dlist::kAirfield);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, tex::kAirfield);
    glBegin(GL_QUADS);
    groundQuad(-0.4f, {{-4.0f, -0.5f}, {4.0f, -0.5f}, {4.0f, 0.5f}, {-4.0f, 0.5f}});
    groundQuad(-0.4f, {{0.0f, -0.5f}, {4.0f, -0.5f}, {4.0f, -1.2f}, {0.0f, -1.2f}});
    groundQuad(-0.4f, {{0.0f, 0.5f}, {4.0f, 0.5f}, {4.0f, 1.2f}, {0.0f, 1.2f}});
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    placeTrees(assets.inputs.airfieldTreePoints, airfieldTreeCount);
    glDisable(GL_CULL_FACE);
    glEndList();
}

// The frame texture laid flat on the ground as a shadow; transparent where
// the rendered silhouette left alpha >= 0.1.
void compileGroundShadow() {
    beginList(dlist::kGroundShadow);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LESS, 0.1f);
    glBindTexture(GL_TEXTURE_2D, tex::kBlankFrame);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.71f, -0.38f, -1.75f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(-1.71f, -0.38f, 2.45f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(2.29f, -0.38f, 2.45f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(2.29f, -0.38f, -1.75f);
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_FOG);
    glEndList();
}

void compileTerrain() {
    beginList(dlist::kTerrain);
    emitTerrainQuads(false);
    glEndList();
}

void compileTerrainShadow() {
    beginList(dlist::kTerrainShadow);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LESS, 0.1f);
    glBindTexture(GL_TEXTURE_2D, tex::kBlankFrame);
    emitTerrainQuads(true);
    glDisable(GL_ALPHA_TEST);
    glEndList();
}

// Two rows of six vehicles facing each other, crates between them and
// barrels, standing and lying, on both sides.
void compileDepot() {
    beginList(dlist::kDepot);
    endLightmap();  // the trees and crates alone
    for (int32_t k = 0; k < 6; ++k) {
        const float x = float(k) - 1.5f;
        drawMesh(slot::kSentry, mats::kSentry, {{x, 0.2f, -0.85f}, {0.0f, 90.0f, 0.0f}, 1.0f});
        drawMesh(slot::kSentry, mats::kSentry, {{x, 0.2f, 0.85f}, {0.0f, -90.0f, 0.0f}, 1.0f});
    }
    endLightmap();  // the trees and crates alone
    glBindTexture(GL_TEXTURE_2D, tex::kCrate);
    for (int32_t k = 0; k < 6; ++k) {
        const float fk = float(k);
        if (k % 2 == 0) {
            drawOpenBoxBack(fk - 1.5f, -0.3f, 0.8f);
            drawOpenBoxFront(fk - 1.5f, -0.3f, -0.8f);
        } else {
            drawOpenBoxBack(fk - 1.39f, -0.3f, 0.8f);
            drawOpenBoxBack(fk - 1.61f, -0.3f, 0.8f);
            drawOpenBoxFront(fk - 1.39f, -0.3f, -0.8f);
            drawOpenBoxFront(fk - 1.61f, -0.3f, -0.8f);
        }
    }
    glBindTexture(GL_TEXTURE_2D, tex::kBarrel);
    for (int32_t k = 0; k < 6; ++k) {
        const float fk = float(k);
        if (k % 2 == 0) {
            drawCylinder8(fk - 1.0f, -0.3f, 0.8f, 0.0f);
            drawCylinder8(fk - 1.0f, -0.3f, -0.8f, 0.0f);
        } else {
            for (const float z : {0.8f, -0.8f}) {
                drawCylinder8(fk - 1.1f, -0.3f, z, 90.0f);
                drawCylinder8(fk - 0.9f, -0.3f, z, 90.0f);
                drawCylinder8(fk - 1.0f, -0.16f, z, 90.0f);
            }
        }
    }
    glEndList();
}

// One point of the vault's half circle: (y, z) at angle phi (degrees).
void vaultVertex(float x, int32_t m) {
    const float phi = float(15 * m) * 3.1415927f / 180.0f;
    glVertex3f(x, 0.9f * std::sin(phi) + 0.4f, 0.9f * std::cos(phi));
}

// A tunnel along x from -2 to 4: dark end walls, two side walls and a
// half-round vault, the walls and vault mapped onto one texture.
void compileTunnel() {
    beginList(dlist::kTunnel);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor3ub(0, 0, 0);
    glVertex3f(4.0f, -0.5f, -1.1f);
    glVertex3f(4.0f, -0.5f, 1.1f);
    glVertex3f(4.0f, 1.5f, 1.1f);
    glVertex3f(4.0f, 1.5f, -1.1f);
    glColor3ub(0, 0, 10);
    glVertex3f(-2.0f, -0.5f, -1.1f);
    glVertex3f(-2.0f, -0.5f, 1.1f);
    glVertex3f(-2.0f, 1.5f, 1.1f);
    glVertex3f(-2.0f, 1.5f, -1.1f);
    glEnd();
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex::kTunnelWall);
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < 3; ++k) {
        const float x0 = float(2 * k - 2), x1 = float(2 * k);
        texCoordBothUnits(0.0f, 0.0f);
        glVertex3f(x0, -0.4f, 0.9f);
        texCoordBothUnits(0.0f, 0.25f);
        glVertex3f(x0, 0.4f, 0.9f);
        texCoordBothUnits(1.0f, 0.25f);
        glVertex3f(x1, 0.4f, 0.9f);
        texCoordBothUnits(1.0f, 0.0f);
        glVertex3f(x1, -0.4f, 0.9f);

        texCoordBothUnits(0.0f, 1.0f);
        glVertex3f(x0, -0.4f, -0.9f);
        texCoordBothUnits(0.0f, 0.75f);
        glVertex3f(x0, 0.4f, -0.9f);
        texCoordBothUnits(1.0f, 0.75f);
        glVertex3f(x1, 0.4f, -0.9f);
        texCoordBothUnits(1.0f, 1.0f);
        glVertex3f(x1, -0.4f, -0.9f);
    }
    for (int32_t k = 0; k < 3; ++k) {
        const float x0 = float(2 * k - 2), x1 = float(2 * k);
        for (int32_t m = 0; m < 12; ++m) {
            const float t0 = float(m) / 24.0f + 0.25f, t1 = float(m + 1) / 24.0f + 0.25f;
            texCoordBothUnits(0.0f, t0);
            vaultVertex(x0, m);
            texCoordBothUnits(0.0f, t1);
            vaultVertex(x0, m + 1);
            texCoordBothUnits(1.0f, t1);
            vaultVertex(x1, m + 1);
            texCoordBothUnits(1.0f, t0);
            vaultVertex(x1, m);
        }
    }
    glEnd();
    glEndList();
}

// Two thin octagonal tubes along x, glowing blue by additive blending.
void compileGlowStrips() {
    beginList(dlist::kGlowStrips);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3ub(0, 0, 128);
    glBegin(GL_QUADS);
    for (int32_t k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f, b = float(k + 1) * 0.785398f;
        for (const float zc : {0.79f, -0.79f}) {
            glVertex3f(-3.0f, 0.05f * std::sin(a), 0.05f * std::cos(a) + zc);
            glVertex3f(3.0f, 0.05f * std::sin(a), 0.05f * std::cos(a) + zc);
            glVertex3f(3.0f, 0.05f * std::sin(b), 0.05f * std::cos(b) + zc);
            glVertex3f(-3.0f, 0.05f * std::sin(b), 0.05f * std::cos(b) + zc);
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glDisable(GL_CULL_FACE);
    glEndList();
}

// The wide meadow with 100 trees; leaves clockwise front faces.
void compileMeadow() {
    buildMeadowTreePoints();
    beginList(dlist::kMeadow);
    emitGrassPatch(0.6f, -6.0f);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    placeTrees(assets.inputs.meadowTreePoints, meadowTreeCount);
    glDisable(GL_CULL_FACE);
    glEndList();
}

// Five tanks (turret forward) in a line, turned by rotY, starting at x = firstX.
void compileTankLine(GLuint number, float firstX, float rotY) {
    beginList(number);
    glBindTexture(GL_TEXTURE_2D, tex::kTankAtlas);
    for (int32_t k = 0; k < 5; ++k)
        drawMeshTwoUnitsImmediate(slot::kTank, {{1.5f * float(k) + firstX, -0.3f, 1.5f}, {0.0f, rotY, 0.0f}, 2.0f});
    glEndList();
}

// A slot's geometry with uv on both units and no texture; the caller binds.
void compileGeometryOnly(GLuint number, int32_t slot) {
    bindMeshArrays(slot);
    beginList(number);
    drawMeshTwoUnitsImmediate(slot, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    glEndList();
}

void compileMissile() {
    beginList(dlist::kMissile);
    drawTriangleMesh(flatSlot::kMissile, 0.0f, 0.0f, 0.0f);
    glEndList();
}

void compileSuitFigure() {
    beginList(dlist::kSuitFigure);
    drawMesh(slot::kSuitFigure, mats::kSuitFigure, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f});
    glEndList();
}

// Model 71 under light fog, then barrels under thick fog.
void compileFigureAmongBarrels() {
    beginList(dlist::kFigureAmongBarrels);
    glFogf(GL_FOG_DENSITY, 0.05f);
    glEnable(GL_FOG);
    drawMeshImmediate(slot::kFigure, mats::kFigure, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f});
    glFogf(GL_FOG_DENSITY, 0.6f);
    glEnable(GL_FOG);
    glBindTexture(GL_TEXTURE_2D, tex::kBarrel);
    glDisable(GL_CULL_FACE);
    emitBarrels();
    glEnable(GL_CULL_FACE);
    glEndList();
}

void compileBarrels() {
    beginList(dlist::kBarrels);
    glBindTexture(GL_TEXTURE_2D, tex::kBarrel);
    glDisable(GL_CULL_FACE);
    emitBarrels();
    glEnable(GL_CULL_FACE);
    glEndList();
}

// A 7 x 7 patch of sea over seaBump, and the lighthouse on it.
void compileSeaAndLighthouse() {
    beginList(dlist::kSeaAndLighthouse);
    glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, tex::kSea);
    glBegin(GL_QUADS);
    for (int32_t r = 1; r < 8; ++r) {
        for (int32_t c = 0; c < 7; ++c) {
            const int32_t corners[4][2] = {{r - 1, c}, {r, c}, {r, c + 1}, {r - 1, c + 1}};
            for (const auto& k : corners) {
                const int32_t a = k[0], b = k[1];
                texCoordBothUnits(float(a) / 64.0f, float(b) / 64.0f);
                glVertex3f(-3.0f + 0.1875f * float(a), assets.inputs.seaBump[a][b], 0.1875f * float(b));
            }
        }
    }
    glEnd();
    drawMeshLightmapped(slot::kLighthouse, mats::kLighthouse, {{-2.25f, 0.2f, 0.75f}, {0.0f, 0.0f, 0.0f}, 1.0f},
                        tex::kLightmap);
    glDisable(GL_CULL_FACE);
    glEndList();
}

}  // namespace

void compileSkyDomeList() {
    beginList(dlist::kSkyDome);
    drawTriangleMesh(flatSlot::kSkySphere, 0.0f, 0.0f, 0.0f);
    glEndList();
}

// Steps 15 to 23 of loading. The order fixes the order of random draws:
// ring trees, stars, forest, airfield, water, meadow, marchers, barrels
// (lists kFigureAmongBarrels, kBarrels), shells.
void loadGeneratedScenery() {
    bindMeshArrays(slot::kTank);
    buildRingTreePoints();
    buildGrassBump();
    buildStarPoints();
    buildOrbitEmitters();
    drawLoadingScreen(16);

    compileSpaceAndEarth();
    drawLoadingScreen(18);

    compileGrassPatch();
    compileFirTree();
    compileCeilingFan();
    compileRingForest();
    compileGrassWithTrees();
    drawLoadingScreen(20);

    compileAscentMissile();
    compileTankRow();
    compileForest();
    compileAirfield();
    drawLoadingScreen(22);

    buildWaterHeightFrames();
    drawLoadingScreen(26);

    compileGroundShadow();
    compileTerrain();
    compileTerrainShadow();
    drawLoadingScreen(28);

    compileDepot();
    compileTunnel();
    drawLoadingScreen(30);

    compileGlowStrips();
    drawLoadingScreen(32);

    compileMeadow();
    buildSeaBump();
    buildMarcherTable();
    compileTankLine(dlist::kTanksFacingBack, -3.0f, 180.0f);
    compileTankLine(dlist::kTanksFacingSide, -2.25f, 270.0f);
    compileGeometryOnly(dlist::kCityBlocks, slot::kCityBlocks);
    compileGeometryOnly(dlist::kCityBlocks + 1, slot::kCityBlocks + 1);
    compileGeometryOnly(dlist::kCityBlocks + 2, slot::kCityBlocks + 2);
    compileGeometryOnly(dlist::kCityBlocks + 3, slot::kCityBlocks + 3);
    compileGeometryOnly(dlist::kJet, slot::kJet);
    compileGeometryOnly(dlist::kEnemyAircraft, slot::kEnemyAircraft);
    compileMissile();
    compileSuitFigure();
    compileFigureAmongBarrels();
    compileBarrels();
    compileSeaAndLighthouse();
    buildCityMap();
    buildShellTriangles();
    drawLoadingScreen(33);
}
