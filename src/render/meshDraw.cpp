/*
 * Draws the asset store's meshes with fixed-function GL, each under a placement matrix that the
 * same call pushes and pops. Triangles are sent either in immediate mode or through client vertex
 * arrays, and a mesh's material list splits them into runs, each run binding the next texture
 * after the slot's firstTexture. Morph draws first blend two slots' positions into the shared
 * morphVertices buffer, then draw slot A's triangles and uv over it. Lightmapped variants put a
 * lightmap on texture unit 1 over unit 0's material texture and finish with endLightmap; the bind*
 * functions only point arrays for a later draw.
 */
#include "render/meshDraw.h"

#include "assets/assetStore.h"
#include "assets/materials.h"
#include "assets/meshStore.h"
#include "platform/gl.h"
#include "render/textureUnits.h"

// Shared output of morphSlots, overwritten by every morph. GL reads arrays pointed at it when the
// draw call runs, so a second morph before that draw changes what the first one shows.
float morphVertices[kMorphMaxVertices][3];

// GL applies the last transform nearest the vertex: a vertex is turned about Z, then Y, then X,
// then scaled and moved. Every caller must pop the matrix pushed here.
void pushModelPlacement(const Placement& place) {
    glPushMatrix();
    glTranslatef(place.position.x, place.position.y, place.position.z);
    glScalef(place.scale, place.scale, place.scale);
    glRotatef(place.turn.x, 1.0f, 0.0f, 0.0f);
    glRotatef(place.turn.y, 0.0f, 1.0f, 0.0f);
    glRotatef(place.turn.z, 0.0f, 0.0f, 1.0f);
}

namespace {


// One offset added to all three corners of a flat triangle, so each triangle moves as a whole.
struct Offset3 {
    float x, y, z;
};

// Texture numbers are used directly as GL texture names.
void bindTexture(int32_t textureNumber) { glBindTexture(GL_TEXTURE_2D, GLuint(textureNumber)); }

// Immediate-mode runs: one triangle batch per run; at the triangle where
// the next run starts the batch is closed, the next texture bound and a new
// batch opened (at most one switch per triangle, so two runs starting at
// the same triangle switch once and the later one is never reached).
template <typename Submit>
void drawRunsImmediate(int32_t triangleCount, const MaterialList& list, int32_t firstTexture,
                       Submit submitTriangle) {
    // A cursor of -1 means no run has started; triangles before run 0 use whatever texture is
    // bound. Run k then binds firstTexture + k + 1: with firstTexture 100 and runs at 0 and 12,
    // triangle 0 binds 101 and triangle 12 binds 102.
    int32_t cursor = -1;
    int32_t texture = firstTexture;
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < triangleCount; ++i) {
        if (cursor + 1 < kMaterialRunSlots && i == list.runs[cursor + 1].firstTriangle) {
            glEnd();
            ++cursor;
            bindTexture(++texture);
            glBegin(GL_TRIANGLES);
        }
        submitTriangle(i);
    }
    glEnd();
}

// One indexed draw of `count` triangles of the slot from triangle `first`.
void drawTriangleRange(int32_t slot, int32_t first, int32_t count) {
    // Clamps so that first + count never exceeds kMeshMaxTriangles; an empty or negative range
    // draws nothing.
    if (count > kMeshMaxTriangles - first) count = kMeshMaxTriangles - first;
    if (count <= 0) return;
    // Indices are three unsigned shorts per triangle, read from the slot's array starting at
    // triangle `first`.
    glDrawElements(GL_TRIANGLES, 3 * count, GL_UNSIGNED_SHORT, assets.meshes.triangles[slot][first]);
}

// Vertex-array runs: one indexed draw per run with the arrays as they are
// pointed now. The last run ends one triangle before the end of the slot;
// `skipRunHeads` leaves out each run's first triangle; a run of no
// triangles (two runs starting together) is skipped.
void drawRunsArrays(int32_t slot, const MaterialList& list, bool skipRunHeads) {
    const int32_t count = assets.meshes.triangleCount[slot];
    // A slot with one triangle or none draws nothing, since the last triangle is always left out.
    if (count <= 1) return;
    int32_t cursor = -1;
    int32_t texture = assets.meshes.firstTexture[slot];
    for (int32_t i = 1; i < count;) {
        // A run is entered when it starts at i - 1, and each run entered binds the next texture
        // after firstTexture.
        if (cursor + 1 < kMaterialRunSlots && list.runs[cursor + 1].firstTriangle == i - 1) {
            ++cursor;
            bindTexture(++texture);
        }
        if (cursor < 0) return;  // a list whose run 0 does not start at 0
        const int32_t start = list.runs[cursor].firstTriangle;
        const int32_t next = cursor + 1 < kMaterialRunSlots ? list.runs[cursor + 1].firstTriangle : 0;
        // Example with 50 triangles and runs at 0 and 20, where run 2's start of 0 marks no next
        // run: run 0 draws 20 triangles from 0 and i becomes 21; run 1 draws 50 - 20 - 1 = 29 from
        // 20, i becomes 50 and the loop ends.
        const int32_t length = next != 0 ? next - start : count - start - 1;
        if (length < 0) return;  // runs out of order: nothing sensible left
        // Skipping heads draws from start + 1 with one triangle fewer, so the run still ends where
        // the next one begins.
        if (skipRunHeads) drawTriangleRange(slot, start + 1, length - 1);
        else drawTriangleRange(slot, start, length);
        i += length;
    }
}

// Triangles 0..count-2 in one draw, with the arrays as they are pointed now.
void drawAllButLast(int32_t slot) { drawTriangleRange(slot, 0, assets.meshes.triangleCount[slot] - 1); }

// Lightmap set-up: unit 1 shows `lightmap` with `unit1Mode` over unit 0's
// material texture (REPLACE), both from the same uv (`uvSlot`'s, pointed
// into both client units when `pointTexCoords`). Leaves unit 0 selected
// and client unit 0 current.
void beginLightmap(int32_t textureSlot, int32_t uvSlot, int32_t lightmap, GLint unit1Mode,
                   bool pointTexCoords) {
    // Unit 1 is set first so that unit 0, set last, stays selected. The material texture is the
    // slot's firstTexture + 1, the same one run 0 binds.
    useTextureUnit(GL_TEXTURE1_ARB, unit1Mode, lightmap);
    // Both client units read the same uv array; immediate draws pass false because they send uv
    // per vertex instead.
    if (pointTexCoords) {
        glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[uvSlot]);
    }
    useTextureUnit(GL_TEXTURE0_ARB, GL_REPLACE, assets.meshes.firstTexture[textureSlot] + 1);
    if (pointTexCoords) {
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[uvSlot]);
    }
}

void pointVertices(const float (*positions)[3]) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
}

void uvBothUnits(const float* uv) {
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, uv[0], uv[1]);
    glMultiTexCoord2fARB(GL_TEXTURE1_ARB, uv[0], uv[1]);
}

// Indexed immediate runs with positions from `positions` and slot's uv;
// `twoUnits` sends the uv to both units.
void drawIndexedImmediate(int32_t slot, int32_t materialList, const float (*positions)[3],
                          bool twoUnits) {
    // With twoUnits, each corner's uv goes to both texture units, as the lightmapped immediate
    // draws need; otherwise only the current unit receives it.
    const uint16_t(*triangles)[3] = assets.meshes.triangles[slot];
    const float(*uv)[2] = assets.meshes.texCoords[slot];
    drawRunsImmediate(assets.meshes.triangleCount[slot], assets.materials[materialList], assets.meshes.firstTexture[slot],
                      [&](int32_t i) {
                          for (const uint16_t v : triangles[i]) {
                              if (twoUnits) uvBothUnits(uv[v]);
                              else glTexCoord2fv(uv[v]);
                              glVertex3fv(positions[v]);
                          }
                      });
}

// Flat immediate runs of list `flatSlot`, corners moved by `offset(record)`.
template <typename Offset>
void drawFlatImmediate(int32_t flatSlot, bool twoUnits, Offset offset) {
    // The runs come from the material list at index flatSlot; each corner sends its own normal
    // before its uv and position.
    const FlatMesh& mesh = assets.meshes.flat[flatSlot];
    drawRunsImmediate(flatTriangleCount(flatSlot), assets.materials[flatSlot], flatFirstTexture(flatSlot),
                      [&](int32_t i) {
                          const FlatTriangle& r = mesh.triangles[i];
                          const Offset3 d = offset(r);
                          for (int32_t k = 0; k < 3; ++k) {
                              const FlatCorner& c = r.corner[k];
                              glNormal3fv(r.normal[k]);
                              if (twoUnits) {
                                  glMultiTexCoord2fARB(GL_TEXTURE0_ARB, c.u, c.v);
                                  glMultiTexCoord2fARB(GL_TEXTURE1_ARB, c.u, c.v);
                              } else {
                                  glTexCoord2f(c.u, c.v);
                              }
                              glVertex3f(c.x + d.x, c.y + d.y, c.z + d.z);
                          }
                      });
}

}  // namespace

void morphSlots(const Morph& morph) {
    const int32_t slotA = morph.from, slotB = morph.to;
    const int32_t durationMs = morph.duration, elapsedMs = morph.elapsed;
    // Unclamped, so times past the duration extrapolate; a zero duration
    // (nothing to blend over) shows slot A.
    const float f = durationMs != 0 ? float(elapsedMs) / float(durationMs) : 0.0f;
    // Example: duration 400 and elapsed 100 give f = 0.25, so a coordinate of 2 in slot A and 6 in
    // slot B becomes 3. Vertices are counted from slot A, capped at kMorphMaxVertices, and slot B
    // is read at the same indices.
    const int32_t count = assets.meshes.vertexCount[slotA] < kMorphMaxVertices ? assets.meshes.vertexCount[slotA]
                                                                      : kMorphMaxVertices;
    const float(*a)[3] = assets.meshes.positions[slotA];
    const float(*b)[3] = assets.meshes.positions[slotB];
    for (int32_t v = 0; v < count; ++v)
        for (int32_t k = 0; k < 3; ++k) morphVertices[v][k] = a[v][k] + f * (b[v][k] - a[v][k]);
}

void drawTriangleMesh(int32_t flatSlot, float x, float y, float z) {
    glPushMatrix();
    glTranslatef(x, y, z);
    // The zero offset draws the flat triangles where they stand, moved only by (x, y, z).
    drawFlatImmediate(flatSlot, false, [](const FlatTriangle&) { return Offset3{0.0f, 0.0f, 0.0f}; });
    glPopMatrix();
}

void drawTriangleMeshTwoUnits(int32_t flatSlot, float x, float y, float z) {
    glPushMatrix();
    glTranslatef(x, y, z);
    // Like drawTriangleMesh, except that each corner's uv goes to units 0 and 1.
    drawFlatImmediate(flatSlot, true, [](const FlatTriangle&) { return Offset3{0.0f, 0.0f, 0.0f}; });
    glPopMatrix();
}

// Leaves a pushed matrix and blending on for the caller to undo, as drawTriangleMeshBurst does.
// Example: fraction 0.25 draws at grey 0.75.
void beginBurst(const Vector3& position, const Vector3& turn, float fraction) {
    pushModelPlacement({position, turn, 1.0f});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    const float shade = 1.0f - fraction;
    glColor3f(shade, shade, shade);
}

void drawTriangleMeshBurst(int32_t flatSlot, const Vector3& position, const Vector3& turn,
                           float fraction) {
    beginBurst(position, turn, fraction);
    // Triangles far from the origin fly further.
    const float spread = 5.0f * fraction;
    // Example: fraction 0.2 gives spread 1, so a triangle whose corner 0 has x = 3 moves 3 along
    // x.
    drawFlatImmediate(flatSlot, false, [spread](const FlatTriangle& r) {
        return Offset3{spread * r.corner[0].x, spread * r.corner[1].y, spread * r.corner[2].z};
    });
    // Resets blending and colour so later draws are neither blended nor darkened.
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    glPopMatrix();
}

void drawMeshLightmapped(int32_t slot, int32_t materialList, const Placement& place, int32_t lightmap) {
    pushModelPlacement(place);
    // The array path with unit 1 modulating; each run's first triangle is drawn.
    beginLightmap(slot, slot, lightmap, GL_MODULATE, true);
    pointVertices(assets.meshes.positions[slot]);
    drawRunsArrays(slot, assets.materials[materialList], false);
    endLightmap();
    glPopMatrix();
}

void drawMesh(int32_t slot, int32_t materialList, const Placement& place) {
    pushModelPlacement(place);
    pointVertices(assets.meshes.positions[slot]);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[slot]);
    // Unlike the lightmapped array draw, this leaves out each run's first triangle.
    drawRunsArrays(slot, assets.materials[materialList], true);
    glPopMatrix();
}

void drawMeshImmediate(int32_t slot, int32_t materialList, const Placement& place) {
    pushModelPlacement(place);
    // The only draw in this file that turns texturing on itself.
    glEnable(GL_TEXTURE_2D);
    drawIndexedImmediate(slot, materialList, assets.meshes.positions[slot], false);
    glPopMatrix();
}

void drawMeshImmediateLightmapped(int32_t slot, int32_t materialList, const Placement& place, int32_t lightmap) {
    pushModelPlacement(place);
    beginLightmap(slot, slot, lightmap, GL_MODULATE, false);
    drawIndexedImmediate(slot, materialList, assets.meshes.positions[slot], true);
    endLightmap();
    glPopMatrix();
}

void drawMorphLightmapped(const Morph& morph, int32_t materialList, const Placement& place, int32_t lightmap) {
    // Triangles, uv and material runs come from slot A; only the positions are blended.
    morphSlots(morph);
    const int32_t slotA = morph.from;
    pushModelPlacement(place);
    beginLightmap(slotA, slotA, lightmap, GL_MODULATE, true);
    pointVertices(morphVertices);
    drawRunsArrays(slotA, assets.materials[materialList], false);
    endLightmap();
    glPopMatrix();
}

void drawMorph(const Morph& morph, int32_t materialList, const Placement& place) {
    morphSlots(morph);
    const int32_t slotA = morph.from;
    pushModelPlacement(place);
    pointVertices(morphVertices);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[slotA]);
    // Run heads are kept here, unlike in drawMesh.
    drawRunsArrays(slotA, assets.materials[materialList], false);
    glPopMatrix();
}

void drawMorphImmediate(const Morph& morph, int32_t materialList, const Placement& place) {
    morphSlots(morph);
    const int32_t slotA = morph.from;
    pushModelPlacement(place);
    drawIndexedImmediate(slotA, materialList, morphVertices, false);
    glPopMatrix();
}

void drawMorphImmediateLightmapped(const Morph& morph, int32_t materialList, const Placement& place, int32_t lightmap) {
    morphSlots(morph);
    const int32_t slotA = morph.from;
    pushModelPlacement(place);
    beginLightmap(slotA, slotA, lightmap, GL_MODULATE, false);
    drawIndexedImmediate(slotA, materialList, morphVertices, true);
    endLightmap();
    glPopMatrix();
}

void drawMeshWholeLightmapAdd(int32_t slot, const Placement& place, int32_t lightmap) {
    pushModelPlacement(place);
    beginLightmap(slot, slot, lightmap, GL_ADD, true);
    // No vertex array is pointed here, so this draws with whatever vertex array is current, in a
    // single draw without run switching; the whole mesh shows one material texture.
    drawAllButLast(slot);
    endLightmap();
    glPopMatrix();
}

void drawMeshWholeLightmap(int32_t slot, const Placement& place, int32_t lightmap) {
    pushModelPlacement(place);
    beginLightmap(slot, slot, lightmap, GL_MODULATE, true);
    // Like drawMeshWholeLightmapAdd, but unit 1 modulates.
    drawAllButLast(slot);
    endLightmap();
    glPopMatrix();
}

void drawMeshWholeLightmapArrays(int32_t slot, const Placement& place, int32_t lightmap) {
    pushModelPlacement(place);
    beginLightmap(slot, slot, lightmap, GL_MODULATE, true);
    // The only whole-mesh lightmap draw that points the slot's positions itself.
    pointVertices(assets.meshes.positions[slot]);
    drawAllButLast(slot);
    endLightmap();
    glPopMatrix();
}

void drawMeshWhole(int32_t slot, const Placement& place) {
    pushModelPlacement(place);
    // Binds only the first run's texture and points no arrays; the arrays must already be set, for
    // example by bindMeshArrays.
    bindTexture(assets.meshes.firstTexture[slot] + 1);
    drawAllButLast(slot);
    glPopMatrix();
}

void drawMeshTwoUnitsImmediate(int32_t slot, const Placement& place) {
    pushModelPlacement(place);
    const uint16_t(*triangles)[3] = assets.meshes.triangles[slot];
    const float(*positions)[3] = assets.meshes.positions[slot];
    const float(*uv)[2] = assets.meshes.texCoords[slot];
    // No texture is bound here, so whatever is on units 0 and 1 is used; the last triangle is left
    // out, as in the array draws.
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < assets.meshes.triangleCount[slot] - 1; ++i)
        for (const uint16_t v : triangles[i]) {
            uvBothUnits(uv[v]);
            glVertex3fv(positions[v]);
        }
    glEnd();
    glPopMatrix();
}

void bindMeshArrays(int32_t slot) {
    // Normal and colour arrays are switched off so that pointers left from other draws are not
    // read.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, assets.meshes.positions[slot]);
    glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[slot]);
}

void bindMorphArrays(const Morph& morph) {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The morph is computed before its buffer is pointed; uv come from the `from` slot.
    morphSlots(morph);
    glVertexPointer(3, GL_FLOAT, 0, morphVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, assets.meshes.texCoords[morph.from]);
}

void bindMorphVertices(const Morph& morph) {
    glEnableClientState(GL_VERTEX_ARRAY);
    morphSlots(morph);
    // Only the vertex array changes; texture coordinates stay as they were last pointed.
    glVertexPointer(3, GL_FLOAT, 0, morphVertices);
}
