/*
 * Renders the offline review sheets from the loaded show. For each model family, every frame is
 * drawn off screen in six views: five orthographic views along the axes and one three-quarter view
 * in perspective. Each view is drawn once with the lightmap unit and once without, shrunk into a
 * cell and written as PNG pages. A final sheet lays out every catalogue image at its own size. The
 * framing is computed once per family from the points of all its frames, so all cells of a family
 * share one scale. Each render runs inside SavedGlState. runModelSheet starts the headless show
 * before any drawing and stops it at the end.
 */
#include "tools/modelSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "assets/assetStore.h"
#include "assets/ids.h"
#include "assets/materials.h"
#include "assets/meshLoaders.h"
#include "assets/meshStore.h"
#include "assets/textureCatalogue.h"
#include "assets/textures.h"
#include "math/vector.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/outputFile.h"
#include "render/meshDraw.h"
#include "tools/frameCapture.h"
#include "shell/headlessShow.h"
#include "render/labelFont.h"

namespace {

// frameView's tanY and beginView's gluPerspective both use this angle. If the two differed, the
// three-quarter framing would no longer fit the cell.
constexpr float kFieldOfViewY = 20.0f;   // narrow: the three-quarter view is only mildly foreshortened
// The extents are divided by 0.9, so the model's widest extent covers 90% of the cell and leaves
// about 5% on each side.
constexpr float kFrameFill = 0.9f;       // share of the cell the model may fill
constexpr int32_t kMargin = 8;
constexpr int32_t kGap = 6;
// drawCellLabels writes two text lines above each cell, plus 2 px of spacing.
constexpr int32_t kCellLabelHeight = 2 * kLabelGlyphHeight + 2;
// The header holds the title line and the legend line.
constexpr int32_t kHeaderHeight = 2 * kLabelGlyphHeight + 8;
// Rows of images wrap before a cell would cross the right margin of this width.
constexpr int32_t kImagesSheetWidth = 2048;

// This array is indexed with int32_t(view), so its order must follow SheetView's values.
const char* const kViewNames[kSheetViewCount] = {"FRONT Z", "BACK -Z", "LEFT -X",
                                                 "RIGHT X", "TOP Y",   "3/4"};

// One picture being composed: top-down RGBA.
struct Canvas {
    // Pixels are stored row by row from the top, four bytes each.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    // Every byte starts at `grey`, and the loop then sets each alpha byte to 255, so the canvas is
    // opaque.
    Canvas(int32_t w, int32_t h, uint8_t grey) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, grey) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    // at() does no bounds check, so callers must stay inside the canvas. put() clips instead.
    uint8_t* at(int32_t x, int32_t y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void put(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
        // Frames, strips and underscores that fall off the canvas are dropped without error.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

// The label font has no underscore; catalogue names need one ("E_CLOUDS").
void drawText(Canvas& c, int32_t x, int32_t y, const std::string& text, uint8_t r, uint8_t g, uint8_t b) {
    drawLabel(c.rgba.data(), c.width, c.height, x, y, text, r, g, b);
    // The underscore is a 5 px line on glyph row 6 of character i's cell. In "E_CLOUDS", i = 1
    // puts it at x + kLabelGlyphWidth.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '_')
            for (int32_t dx = 0; dx < 5; ++dx) c.put(x + int32_t(i) * kLabelGlyphWidth + dx, y + 6, r, g, b);
}

// Text on a dark strip, readable over any background.
void drawTextOnDark(Canvas& c, int32_t x, int32_t y, const std::string& text, uint8_t r, uint8_t g, uint8_t b) {
    // The strip is one glyph width per character plus 1, and it starts one pixel left of and above
    // the text.
    const int32_t w = int32_t(text.size()) * kLabelGlyphWidth + 1;
    for (int32_t dy = -1; dy < kLabelGlyphHeight; ++dy)
        for (int32_t dx = -1; dx < w; ++dx) c.put(x + dx, y + dy, 30, 30, 30);
    drawText(c, x, y, text, r, g, b);
}

// The result is dereferenced without a check, so every frame listed in modelFamilies needs a
// placement in its storage.
const ModelPlacement& placementOf(const FamilyFrame& f) { return *findModelPlacement(f.model, f.storage); }

int32_t triangleCountOf(const ModelPlacement& p) {
    // Flat slots keep their triangle count apart from the indexed store's count array.
    return p.storage == MeshStorage::Flat ? flatTriangleCount(p.slot) : assets.meshes.triangleCount[p.slot];
}

// Flat slots keep no vertex count: the resource's is shown.
int32_t vertexCountOf(const ModelPlacement& p) {
    // The indexed store records a vertex count for each slot. For a flat slot, the model entry's
    // count is used, or 0 when there is no entry.
    if (p.storage == MeshStorage::Indexed) return assets.meshes.vertexCount[p.slot];
    const ModelEntry* e = findModelEntry(p.model);
    return e ? e->vertices : 0;
}

// Positions the frame's triangles reach (unreferenced anchor vertices are
// left out, so the framing hugs what is drawn).
void collectPoints(const ModelPlacement& p, std::vector<Vector3>& out) {
    if (p.storage == MeshStorage::Flat) {
        // The count is clamped to the slot's capacity. Flat triangles carry their corners by
        // value, so shared corners are pushed more than once, which leaves the extents unchanged.
        const int32_t n = std::min(flatTriangleCount(p.slot), kFlatMaxTriangles);
        for (int32_t i = 0; i < n; ++i)
            for (const FlatCorner& c : assets.meshes.flat[p.slot].triangles[i].corner) out.push_back({c.x, c.y, c.z});
        return;
    }
    const int32_t n = std::min(assets.meshes.triangleCount[p.slot], kMeshMaxTriangles);
    const int32_t v = std::min(assets.meshes.vertexCount[p.slot], kMeshMaxVertices);
    // `seen` adds each referenced vertex once. Any index of v or more is skipped rather than read.
    std::vector<bool> seen(size_t(v), false);
    for (int32_t t = 0; t < n; ++t)
        for (const uint16_t i : assets.meshes.triangles[p.slot][t])
            if (i < v && !seen[i]) {
                seen[i] = true;
                const float* q = assets.meshes.positions[p.slot][i];
                out.push_back({q[0], q[1], q[2]});
            }
}

struct ViewCamera {
    Vector3 eye, centre, up;
    float nearPlane = 0.01f, farPlane = 10.0f;
    // This value is printed in the cell labels as "CELL ... WIDE".
    float cellSpan = 1.0f;   // model units across the cell (at the centre's depth)
    bool orthographic = false;
    float halfWidth = 0.0f, halfHeight = 0.0f;   // orthographic extent
};

Vector3 add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 scaled(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// towardsEye points from the centre to the eye. The top view needs a different up, because the
// default up would be parallel to the line of sight. The three-quarter direction (0.8, 0.6, 1) has
// length √2, so after normalizing it is about (0.57, 0.42, 0.71): to the right, above and in
// front.
void viewAxes(SheetView view, Vector3& towardsEye, Vector3& up) {
    up = {0.0f, 1.0f, 0.0f};
    switch (view) {
    case SheetView::Front: towardsEye = {0.0f, 0.0f, 1.0f}; break;
    case SheetView::Back: towardsEye = {0.0f, 0.0f, -1.0f}; break;
    case SheetView::Left: towardsEye = {-1.0f, 0.0f, 0.0f}; break;
    case SheetView::Right: towardsEye = {1.0f, 0.0f, 0.0f}; break;
    case SheetView::Top:
        towardsEye = {0.0f, 1.0f, 0.0f};
        up = {0.0f, 0.0f, -1.0f};
        break;
    case SheetView::ThreeQuarter: towardsEye = {0.8f, 0.6f, 1.0f}; break;
    }
    normalize(towardsEye);
}

// Places the camera so that every point fits the cell with a margin, looking
// at the middle of the points' extent across the view. The five views along
// the axes are orthographic, so sizes compare across the model (a tall
// model seen from the top would otherwise show its top greatly enlarged);
// the three-quarter view has the show's kind of perspective.
ViewCamera frameView(const std::vector<Vector3>& points, SheetView view) {
    Vector3 d, upHint;
    viewAxes(view, d, upHint);
    // right = up × d and then up = d × right give an orthonormal frame. For Front, this gives
    // right = (1,0,0) and up = (0,1,0). For Top, it gives right = (1,0,0) and up = (0,0,−1).
    Vector3 right = upHint.cross(d);
    normalize(right);
    const Vector3 up = d.cross(right);

    // With no points, lo and hi stay at the origin, the centre is the origin, and radius later
    // falls back to 1.
    Vector3 lo = points.empty() ? Vector3{} : points[0], hi = lo;
    for (const Vector3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vector3 centre = scaled(add(lo, hi), 0.5f);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Vector3& p : points) {
        const Vector3 q = sub(p, centre);
        minX = std::min(minX, q.dot(right));
        maxX = std::max(maxX, q.dot(right));
        minY = std::min(minY, q.dot(up));
        maxY = std::max(maxY, q.dot(up));
    }
    // Only the view-plane position of the box centre moves, to the middle of the projected extent,
    // so the model sits centred in the cell. Along d the centre keeps the box's middle.
    centre = add(centre, add(scaled(right, 0.5f * (minX + maxX)), scaled(up, 0.5f * (minY + maxY))));

    const float aspect = float(kFrameWidth) / float(kFrameHeight);
    // tanY is shrunk by kFrameFill, so fitting the points to tanX and tanY leaves the margin.
    const float tanY = std::tan(kFieldOfViewY * 0.5f * 3.14159265f / 180.0f) * kFrameFill;
    const float tanX = tanY * aspect;
    float distance = 0.0f, nearest = 0.0f, farthest = 0.0f, radius = 0.0f, halfX = 0.0f, halfY = 0.0f;
    for (const Vector3& p : points) {
        const Vector3 q = sub(p, centre);
        const float depth = q.dot(d);
        // A point at depth z toward the eye and lateral offset s lies at z + 0 … more precisely,
        // it is D − z from an eye at distance D. It fits when |s| / (D − z) ≤ tan, that is when D
        // ≥ z + |s| / tan. The largest such value over all points is kept.
        distance = std::max(distance, depth + std::fabs(q.dot(right)) / tanX);
        distance = std::max(distance, depth + std::fabs(q.dot(up)) / tanY);
        // nearest starts at 0 and becomes the greatest depth toward the eye. farthest starts at 0
        // and becomes the most negative depth.
        nearest = std::max(nearest, depth);
        farthest = std::min(farthest, depth);
        radius = std::max(radius, std::sqrt(q.dot(q)));
        halfX = std::max(halfX, std::fabs(q.dot(right)));
        halfY = std::max(halfY, std::fabs(q.dot(up)));
    }
    // radius is 0 only when there are no points or all points coincide. Using 1 keeps the clip
    // planes apart.
    if (radius <= 0.0f) radius = 1.0f;
    ViewCamera cam;
    if (view != SheetView::ThreeQuarter) {
        // The 1e-6 floor keeps the box non-zero for a model that is flat edge-on. The smaller
        // half-extent then grows to the frame's aspect. For example, with halfX = 1, halfY = 1 and
        // aspect 1.5, halfX becomes 1.5.
        halfX = std::max(halfX / kFrameFill, 1e-6f);
        halfY = std::max(halfY / kFrameFill, 1e-6f);
        if (halfX < halfY * aspect) halfX = halfY * aspect;
        else halfY = halfX / aspect;
        cam.orthographic = true;
        cam.halfWidth = halfX;
        cam.halfHeight = halfY;
        cam.centre = centre;
        // The eye sits one radius beyond the nearest point. The near plane, half a radius from the
        // eye, therefore lies between the eye and every point. The far plane reaches half a radius
        // past the farthest point.
        cam.eye = add(centre, scaled(d, nearest + radius));
        cam.up = up;
        cam.nearPlane = 0.5f * radius;
        cam.farPlane = nearest + radius - farthest + 0.5f * radius;
        cam.cellSpan = 2.0f * halfX;
        return cam;
    }
    // This keeps the eye at least 5% of the radius in front of the nearest point, even for a very
    // flat model.
    distance = std::max(distance, nearest + 0.05f * radius);
    cam.centre = centre;
    cam.eye = add(centre, scaled(d, distance));
    cam.up = up;
    // The near plane sits halfway to the nearest point, but never below 1e-4 of the distance, so
    // the depth range stays bounded.
    cam.nearPlane = std::max(0.5f * (distance - nearest), 1e-4f * distance);
    cam.farPlane = (distance - farthest) * 1.1f + 0.01f * radius;
    // 2·D·tanX is the fill-reduced width at the centre's depth. Dividing by kFrameFill gives the
    // full width of the cell.
    cam.cellSpan = 2.0f * distance * tanX / kFrameFill;
    return cam;
}

// Saves everything the sheet changes and puts it back, so the show's state
// (and the next test's) is as it was.
class SavedGlState {
public:
    // The attributes are pushed before the matrix mode and active unit are changed, so the pushed
    // copy holds the caller's values.
    SavedGlState() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
            glActiveTextureARB(unit);
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
        }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    // The matrices are popped first. glPopAttrib comes last and restores the matrix mode and
    // active texture unit that these pops changed. Copying is deleted so that each push is popped
    // exactly once.
    ~SavedGlState() {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
            glActiveTextureARB(unit);
            glMatrixMode(GL_TEXTURE);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();
    }
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;
};

// A plain textured scene: grey background, depth test, no fog, light,
// blending or texture generation, identity texture matrices, unit 1 off.
void beginView(const ViewCamera& cam, bool culled) {
    // The viewport uses the render frame size, which is the size readFrameRgba reads back.
    glViewport(0, 0, renderFrameWidth(), renderFrameHeight());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The clear colour is kSheetBackground, so isBackground can tell pixels the draw never
    // touched.
    const float grey = kSheetBackground / 255.0f;
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (GLenum cap : {GL_FOG, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_POLYGON_SMOOTH,
                       GL_POLYGON_OFFSET_FILL, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                       GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
        glDisable(cap);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Culled draws match the show: clockwise faces are fronts and back faces are dropped.
    if (culled) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // The loop ends on unit 0, so the enable and texture environment that follow apply to unit 0.
    // Both units are left with identity texture matrices and no texture generation.
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
            glDisable(gen);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Vertex-array texture coordinates go to unit 0. With REPLACE and a white colour, texels
    // appear unchanged.
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (cam.orthographic)
        glOrtho(-cam.halfWidth, cam.halfWidth, -cam.halfHeight, cam.halfHeight, cam.nearPlane, cam.farPlane);
    else
        gluPerspective(kFieldOfViewY, double(kFrameWidth) / kFrameHeight, cam.nearPlane, cam.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(cam.eye.x, cam.eye.y, cam.eye.z, cam.centre.x, cam.centre.y, cam.centre.z, cam.up.x, cam.up.y,
              cam.up.z);
}

// Unit 1 shows the lightmap (MODULATE) or is off; unit 0 is selected with
// REPLACE and, when given, `texture` bound.
void setUnits(int32_t texture, bool lightmap) {
    // A texture of 0 binds nothing and leaves unit 0's current binding in place. The function
    // always ends with unit 0 active.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    if (lightmap) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, GLuint(tex::kLightmap));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (texture > 0) glBindTexture(GL_TEXTURE_2D, GLuint(texture));
}

// The texture an atlas frame is drawn with.
int32_t atlasTextureOf(const ModelFamily& family, const ModelPlacement& p) {
    // When atlasSlot is 0 or more, every frame is drawn with that slot's atlas. The atlas texture
    // is the slot's first texture plus 1; for example, a first texture of 500 gives 501.
    const int32_t slot = family.atlasSlot >= 0 ? family.atlasSlot : p.slot;
    return assets.meshes.firstTexture[slot] + 1;
}

// Draws one frame the way the show textures it: plain runs through the
// mesh-drawing family (the lightmapped one with vertex arrays, the plain one
// immediate, so every triangle shows), atlases and flat slots through the
// two-unit immediate functions with the units set up here.
void drawPlacement(const ModelFamily& family, const ModelPlacement& p, bool lightmap) {
    // Flat slots and atlas placements go through the two-unit immediate functions, with the units
    // set here. Plain runs use the store's mesh drawers with the placement's material list.
    if (p.storage == MeshStorage::Flat) {
        setUnits(0, lightmap);
        drawTriangleMeshTwoUnits(p.slot, 0.0f, 0.0f, 0.0f);
    } else if (p.materials != MaterialKind::Plain) {
        setUnits(atlasTextureOf(family, p), lightmap);
        drawMeshTwoUnitsImmediate(p.slot, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    } else if (lightmap) {
        drawMeshLightmapped(p.slot, p.materialList, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}, tex::kLightmap);
    } else {
        setUnits(0, false);
        drawMeshImmediate(p.slot, p.materialList, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    }
    // Unit 1 is turned off again, so it does not affect the next draw.
    setUnits(0, false);
}

// The points of every frame are pooled, so all frames of a family share one camera per view and
// keep their relative position and size.
std::vector<Vector3> familyPoints(const ModelFamily& family) {
    std::vector<Vector3> points;
    for (int32_t i = 0; i < family.frameCount; ++i) collectPoints(placementOf(family.frames[i]), points);
    return points;
}

void renderView(const ModelFamily& family, int32_t frame, const ViewCamera& cam, bool lightmap, bool culled,
                uint8_t* rgba) {
    // `saved` lives until the function returns, so the read-back happens before the show's state
    // is restored.
    SavedGlState saved;
    beginView(cam, culled);
    drawPlacement(family, placementOf(family.frames[frame]), lightmap);
    readFrameRgba(rgba);
}

// The frame reduced into a cell with its top-left corner at (x, y): each
// cell pixel is the rounded mean of the frame pixels whose centres fall
// inside it (2 x 2 at 800 x 600).
void placeReduced(const std::vector<uint8_t>& frame, Canvas& c, int32_t left, int32_t top) {
    // Cell pixel x covers frame columns x·W/cw to (x+1)·W/cw. With integer division, these boxes
    // differ in size when the dimensions don't divide evenly. For example, 800 columns into a
    // 400-wide cell gives 2 columns per pixel; a sum of 5 over 4 pixels rounds to (5 + 2) / 4 = 1.
    // Alpha is not written, so the canvas's 255 stays.
    const int32_t width = renderFrameWidth(), height = renderFrameHeight();
    for (int32_t y = 0; y < kSheetCellHeight; ++y) {
        const int32_t y0 = y * height / kSheetCellHeight, y1 = (y + 1) * height / kSheetCellHeight;
        for (int32_t x = 0; x < kSheetCellWidth; ++x) {
            const int32_t x0 = x * width / kSheetCellWidth, x1 = (x + 1) * width / kSheetCellWidth;
            const int32_t count = (y1 - y0) * (x1 - x0);
            uint8_t* out = c.at(left + x, top + y);
            for (int32_t k = 0; k < 3; ++k) {
                int32_t sum = 0;
                for (int32_t fy = y0; fy < y1; ++fy)
                    for (int32_t fx = x0; fx < x1; ++fx)
                        sum += frame[(size_t(fy) * size_t(width) + size_t(fx)) * 4 + size_t(k)];
                out[k] = uint8_t(count > 0 ? (sum + count / 2) / count : 0);
            }
        }
    }
}

// For plain runs, the label shows run 0's texture, base + 1. For atlases, it shows the texture
// actually bound. "ATLAS UNSC" stands for AtlasUnscaled.
std::string materialText(const ModelFamily& family, const ModelPlacement& p) {
    char text[64];
    if (p.materials == MaterialKind::Plain)
        std::snprintf(text, sizeof text, "L%d RUNS FROM %d", p.materialList, p.textureBase + 1);
    else
        std::snprintf(text, sizeof text, "L%d %s %d", p.materialList,
                      p.materials == MaterialKind::Atlas ? "ATLAS" : "ATLAS UNSC", atlasTextureOf(family, p));
    return text;
}

std::string storageText(const ModelPlacement& p) {
    char text[16];
    std::snprintf(text, sizeof text, p.storage == MeshStorage::Flat ? "FLAT%d" : "S%d", p.slot);
    return text;
}

// Exact equality on all three channels. Any shaded model pixel that happens to match is counted as
// background.
bool isBackground(const uint8_t* p) {
    return p[0] == kSheetBackground && p[1] == kSheetBackground && p[2] == kSheetBackground;
}

// Pixels where the culled picture shows background but the unculled one
// shows the model: holes, single-sided sheets seen from behind. With
// `mark` they are painted magenta in the culled picture.
int32_t countSeeThrough(std::vector<uint8_t>& culled, const std::vector<uint8_t>& unculled, bool mark) {
    // Both buffers must have the same size. Only `culled` is marked, so the magenta shows only in
    // the picture that is passed in.
    int32_t n = 0;
    for (size_t i = 0; i + 3 < culled.size(); i += 4)
        if (isBackground(&culled[i]) && !isBackground(&unculled[i])) {
            ++n;
            if (mark) {
                culled[i] = 255;
                culled[i + 1] = 0;
                culled[i + 2] = 255;
            }
        }
    return n;
}

void drawCellLabels(Canvas& c, const ModelFamily& family, int32_t frame, SheetView view, float cellSpan,
                    bool lightmap, int32_t seeThrough, int32_t left, int32_t top) {
    const ModelPlacement& p = placementOf(family.frames[frame]);
    char line[96];
    std::snprintf(line, sizeof line, "M%d %s T%d V%d F%d/%d %s  CELL %.3g WIDE", p.model,
                  storageText(p).c_str(), triangleCountOf(p), vertexCountOf(p), frame, family.frameCount,
                  kViewNames[int32_t(view)], cellSpan);
    drawText(c, left, top, line, 255, 255, 255);
    // Lit rows get yellow labels (255,220,120) and unlit rows blue ones (170,210,255), matching
    // the sheet legend.
    std::snprintf(line, sizeof line, "%s %s %s", materialText(family, p).c_str(), lightmap ? "LIGHTMAP" : "NO LIGHTMAP",
                  family.culledClockwise ? "CULL CW" : "NO CULL");
    drawText(c, left, top + kLabelGlyphHeight, line, lightmap ? 255 : 170, lightmap ? 220 : 210,
             lightmap ? 120 : 255);
    if (seeThrough > 0) {
        std::snprintf(line, sizeof line, "SEE-THROUGH %d PX", seeThrough);
        // The see-through count is right-aligned to the cell's width on the second label line.
        const int32_t x = left + kSheetCellWidth - int32_t(std::strlen(line)) * kLabelGlyphWidth;
        drawText(c, x, top + kLabelGlyphHeight, line, 255, 120, 60);
    }
}

bool savePicture(const Canvas& c, const std::string& path, std::string& error) {
    return writePng(path, c.rgba.data(), c.width, c.height, error);
}

// Catalogue images: where their pixels come from.
struct SheetImage {
    int32_t width = 0, height = 0;
    // writeImagesSheet flips these rows with h − 1 − ty so that texture row 0 lands at the bottom.
    std::vector<uint8_t> rgb;   // rows bottom-up (texture row t = 0 first)
    std::string source;
    bool unused = false;   // neither a fixed texture nor named by a loaded material list
};

// Reads level 0 of an uploaded texture.
void readTexture(int32_t number, SheetImage& image) {
    // The texture binding changes here, and GL_PACK_ALIGNMENT is client pixel-store state; both
    // are restored when `saved` is destroyed.
    SavedGlState saved;
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, GLuint(number));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    image.width = w;
    image.height = h;
    image.rgb.assign(size_t(w) * size_t(h) * 3, 0);
    // An alignment of 1 packs RGB rows of any width tightly into the w·h·3 buffer. An undefined
    // texture reports width 0 and is not read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (w > 0 && h > 0) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    image.source = "TEX " + std::to_string(number);
}

bool loadSheetImage(const CatalogueEntry& e, SheetImage& image) {
    // An uploaded texture is read back as the show has it. Only images that no texture holds are
    // decoded from their resource, and only these can be marked unused.
    const int32_t number = uploadedTextureFor(e.name);
    if (number > 0) {
        readTexture(number, image);
        return image.width > 0;
    }
    if (!decodeCatalogueImage(e.name)) return false;
    image.width = bitmapWidth;
    image.height = bitmapHeight;
    image.rgb.assign(pixelBuffer, pixelBuffer + size_t(bitmapWidth) * size_t(bitmapHeight) * 3);
    image.source = "RES " + std::to_string(e.resourceId);
    image.unused = !imageInMaterialLists(e.name);
    return true;
}

}  // namespace

std::vector<std::vector<int32_t>> familyPages(const ModelFamily& family) {
    // pages = ceil(frames / limit), and the frames are then spread evenly. With a limit of 5, 12
    // frames give 3 pages of 4, not 5, 5 and 2. Zero frames give no pages, and the loop never
    // reaches the modulo.
    const int32_t pages = (family.frameCount + kSheetFramesPerPage - 1) / kSheetFramesPerPage;
    const int32_t perPage = pages > 0 ? (family.frameCount + pages - 1) / pages : 0;
    std::vector<std::vector<int32_t>> out;
    for (int32_t f = 0; f < family.frameCount; ++f) {
        if (f % perPage == 0) out.emplace_back();
        out.back().push_back(f);
    }
    return out;
}

std::string modelSheetFileName(const ModelFamily& family, int32_t firstFrame) {
    // Pages are named by their first frame's model, so pages of one family get distinct names only
    // when their first models differ.
    return "model-" + std::to_string(family.frames[firstFrame].model) + "-" + family.name + ".png";
}

std::vector<std::string> modelSheetFileNames() {
    std::vector<std::string> names;
    for (const ModelFamily& family : modelFamilies)
        for (const auto& page : familyPages(family)) names.push_back(modelSheetFileName(family, page.front()));
    names.push_back("images.png");
    return names;
}

void renderModelView(const ModelFamily& family, int32_t frame, SheetView view, bool lightmap, uint8_t* rgba) {
    renderView(family, frame, frameView(familyPoints(family), view), lightmap, family.culledClockwise, rgba);
}

int32_t seeThroughPixels(const ModelFamily& family, int32_t frame, SheetView view) {
    // Unculled families have nothing for culling to remove, so they return 0 without rendering.
    if (!family.culledClockwise) return 0;
    const ViewCamera cam = frameView(familyPoints(family), view);
    std::vector<uint8_t> culled(size_t(renderFrameWidth()) * size_t(renderFrameHeight()) * 4), unculled(culled.size());
    renderView(family, frame, cam, false, true, culled.data());
    renderView(family, frame, cam, false, false, unculled.data());
    return countSeeThrough(culled, unculled, false);
}

bool writeFamilySheets(const ModelFamily& family, const std::string& dir, std::vector<std::string>& written,
                       std::string& error, SeeThroughReport* worst) {
    const std::vector<Vector3> points = familyPoints(family);
    ViewCamera cams[kSheetViewCount];
    // The cameras are computed once per family and view, and every frame and page reuses them.
    for (int32_t v = 0; v < kSheetViewCount; ++v) cams[v] = frameView(points, SheetView(v));
    const auto pages = familyPages(family);
    const int32_t rowHeight = kCellLabelHeight + kSheetCellHeight + kGap;
    const int32_t width = 2 * kMargin + kSheetViewCount * kSheetCellWidth + (kSheetViewCount - 1) * kGap;
    // These three frame buffers are reused for every cell: lit, unlit culled, and unlit unculled.
    std::vector<uint8_t> lit(size_t(renderFrameWidth()) * size_t(renderFrameHeight()) * 4), plain(lit.size()), open(lit.size());
    // The report is reset here and keeps the single cell with the most see-through pixels across
    // all pages.
    if (worst) *worst = SeeThroughReport{};
    for (size_t pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
        const std::vector<int32_t>& page = pages[pageIndex];
        // Each frame takes two label-and-cell rows plus a gap.
        const int32_t height = kMargin + kHeaderHeight + int32_t(page.size()) * (2 * rowHeight + kGap) + kMargin;
        Canvas c(width, height, 40);
        const int32_t first = family.frames[page.front()].model, last = family.frames[page.back()].model;
        char line[320];
        std::snprintf(line, sizeof line, "%s  MODELS %d TO %d  PAGE %d/%d", family.title, first, last,
                      int32_t(pageIndex) + 1, int32_t(pages.size()));
        drawText(c, kMargin, kMargin, line, 255, 255, 255);
        std::snprintf(line, sizeof line,
                      "EACH FRAME: A ROW WITH LIGHTMAP 2057 - YELLOW LABELS - AND A ROW WITHOUT - BLUE.  "
                      "CELL WIDTHS IN MODEL UNITS.  AXIS VIEWS ORTHOGRAPHIC, 3/4 IN PERSPECTIVE.  %s",
                      family.culledClockwise
                          ? "CULLED, CLOCKWISE FRONTS, AS IN THE SHOW.  SEE-THROUGH: PIXELS ONLY AN UNCULLED "
                            "DRAW FILLS - HOLES, ONE-SIDED FACES - MAGENTA IN THE ROW WITHOUT LIGHTMAP"
                          : "NOT CULLED, AS IN THE SHOW");
        drawText(c, kMargin, kMargin + kLabelGlyphHeight + 2, line, 200, 200, 200);
        int32_t top = kMargin + kHeaderHeight;
        for (const int32_t frame : page) {
            for (int32_t v = 0; v < kSheetViewCount; ++v) {
                const bool culled = family.culledClockwise;
                renderView(family, frame, cams[v], true, culled, lit.data());
                renderView(family, frame, cams[v], false, culled, plain.data());
                int32_t seeThrough = 0;
                // An extra unculled render is needed only for culled families. The see-through
                // pixels are marked magenta in `plain` before it is shrunk, so they show in the
                // unlit row.
                if (culled) {
                    renderView(family, frame, cams[v], false, false, open.data());
                    seeThrough = countSeeThrough(plain, open, true);
                }
                if (worst && seeThrough > worst->pixels) *worst = {seeThrough, frame, SheetView(v)};
                const int32_t left = kMargin + v * (kSheetCellWidth + kGap);
                drawCellLabels(c, family, frame, SheetView(v), cams[v].cellSpan, true, seeThrough, left, top);
                placeReduced(lit, c, left, top + kCellLabelHeight);
                drawCellLabels(c, family, frame, SheetView(v), cams[v].cellSpan, false, seeThrough, left,
                               top + rowHeight);
                placeReduced(plain, c, left, top + rowHeight + kCellLabelHeight);
            }
            top += 2 * rowHeight + kGap;
        }
        const std::string path = (std::filesystem::path(dir) / modelSheetFileName(family, page.front())).string();
        InterruptsHeld held;  // the sheet and its "wrote" line together
        // On failure, earlier pages stay on disk and in `written`.
        if (!savePicture(c, path, error)) return false;
        written.push_back(path);
        std::printf("wrote %s\n", path.c_str());
        std::fflush(stdout);
    }
    return true;
}

bool writeImagesSheet(const std::string& dir, std::string& error) {
    struct Placed {
        SheetImage image;
        bool ok = false;
        int32_t x = 0, y = 0;
    };
    constexpr int32_t kLabelChars = 15;
    // A first pass loads and places every image, so the canvas height is known before the canvas
    // is created.
    std::vector<Placed> placed(kCatalogueSize);
    // Flow the images in catalogue order into rows, each cell wide enough
    // for its two label lines.
    int32_t x = kMargin, y = kMargin + kHeaderHeight, rowHeight = 0;
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        const CatalogueEntry& e = textureCatalogue[i];
        Placed& p = placed[size_t(i)];
        p.ok = loadSheetImage(e, p.image);
        // An image that fails to load keeps the catalogue's size and is later filled with magenta.
        if (!p.ok) {
            p.image.width = e.width;
            p.image.height = e.height;
        }
        // A cell is at least 15 glyphs wide, so its labels fit beside narrow images.
        const int32_t cellWidth = std::max(p.image.width + 2, kLabelChars * kLabelGlyphWidth);
        const int32_t cellHeight = p.image.height + 2 + 3 * kLabelGlyphHeight + 2;
        // The check `x > kMargin` keeps an image wider than the sheet alone on its own row instead
        // of wrapping forever.
        if (x + cellWidth > kImagesSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += cellWidth + kGap;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    Canvas c(kImagesSheetWidth, y + rowHeight + kMargin, kSheetBackground);
    drawTextOnDark(c, kMargin, kMargin,
             "ALL 186 CATALOGUE IMAGES AT THEIR OWN SIZE, TEXTURE ROW 0 AT THE BOTTOM.  "
             "TEX N: READ BACK FROM TEXTURE N.  RES N: DECODED FROM RESOURCE N, ONLY IN AN ATLAS.  "
             "RES N UNUSED: NO LOADED LIST NAMES IT",
             255, 255, 255);
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        const CatalogueEntry& e = textureCatalogue[i];
        const Placed& p = placed[size_t(i)];
        const int32_t w = p.image.width, h = p.image.height;
        // A dark frame, so dark and grey images keep their edges.
        for (int32_t bx = -1; bx <= w; ++bx) {
            c.put(p.x + 1 + bx, p.y, 20, 20, 20);
            c.put(p.x + 1 + bx, p.y + h + 1, 20, 20, 20);
        }
        for (int32_t by = 0; by < h + 2; ++by) {
            c.put(p.x, p.y + by, 20, 20, 20);
            c.put(p.x + w + 1, p.y + by, 20, 20, 20);
        }
        for (int32_t ty = 0; ty < h; ++ty)
            for (int32_t tx = 0; tx < w; ++tx) {
                if (!p.ok) {
                    c.put(p.x + 1 + tx, p.y + 1 + ty, 255, 0, 255);
                    continue;
                }
                // Source rows are bottom-up, so canvas row ty reads source row h − 1 − ty.
                const uint8_t* s = &p.image.rgb[(size_t(h - 1 - ty) * size_t(w) + size_t(tx)) * 3];
                c.put(p.x + 1 + tx, p.y + 1 + ty, s[0], s[1], s[2]);
            }
        const int32_t labelTop = p.y + h + 3;
        drawTextOnDark(c, p.x, labelTop, e.name, 255, 255, 255);
        char line[48];
        std::snprintf(line, sizeof line, "%s %dX%d", p.ok ? p.image.source.c_str() : "MISSING", w, h);
        // A missing image or an unused one gets reddish labels, and an unused one also gets a
        // third "UNUSED" line.
        const bool warn = !p.ok || p.image.unused;
        drawTextOnDark(c, p.x, labelTop + kLabelGlyphHeight, line, warn ? 255 : 220, warn ? 110 : 220,
                       warn ? 110 : 120);
        if (p.ok && p.image.unused) drawTextOnDark(c, p.x, labelTop + 2 * kLabelGlyphHeight, "UNUSED", 255, 110, 110);
    }
    return savePicture(c, (std::filesystem::path(dir) / "images.png").string(), error);
}

int runModelSheet(const std::string& dir, int32_t width, int32_t height) {
    // This is the byte size of three RGBA frames at width × height.
    const uint64_t views = uint64_t(width) * uint64_t(height) * 4 * 3;
    // A non-zero start code is returned at once.
    if (const int code = startHeadlessShowInto(dir, {width, height, views})) return code;
    std::string error;
    int code = 0;
    std::vector<std::string> written;
    for (const ModelFamily& family : modelFamilies) {
        SeeThroughReport worst;
        // The first family that fails stops the loop, and the images sheet is then skipped.
        if (!writeFamilySheets(family, dir, written, error, &worst)) {
            code = 1;
            break;
        }
        if (worst.pixels > 0)
            std::printf("  %s: culled, up to %d see-through pixels of %d x %d (model %d, %s view)\n", family.name,
                        worst.pixels, width, height, family.frames[worst.frame].model,
                        kViewNames[int32_t(worst.view)]);
        std::fflush(stdout);  // the lines of each family whole, even when a signal ends the run
    }
    if (code == 0) {
        // Interrupts are held around the images sheet, its "wrote" line and the list of unused
        // images.
        InterruptsHeld held;
        if (writeImagesSheet(dir, error)) {
            std::printf("wrote %s\n", (std::filesystem::path(dir) / "images.png").string().c_str());
            std::fflush(stdout);
            const std::vector<std::string> unused = unusedCatalogueImages();
            if (!unused.empty()) {
                std::printf("images no fixed texture and no loaded material list uses (%zu):", unused.size());
                for (const std::string& name : unused) std::printf(" %s", name.c_str());
                std::printf("\n");
            }
        } else {
            code = 1;
        }
    }
    // The error text comes from whichever write failed.
    if (code != 0) std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
    stopHeadlessShow();
    return code;
}
