// kit: the modelling kit every mesh builder uses.
//
// A model is authored in model units (the coordinates the show sees after
// loading and centring) with a MeshBuilder. Parts are emitted in material
// run order: beginRun() opens a run for one catalogue texture and puts a
// zero-area "sacrificial" head triangle first (several drawing functions
// skip the first triangle of a run, all of them skip the last triangle of a
// mesh). Primitives (box, prism/cylinder, cone, lathe, loft, extrusion,
// double-sided sheet) emit triangles through the current transform, wound
// counter-clockwise by the right-hand rule around the OUTWARD normal in the
// builder's API; the stored order is reversed, so the file holds every
// triangle clockwise as seen from outside, i.e. (p1 - p0) x (p1 - p2) points
// outward. finish() appends zero-area padding up to the model's exact
// triangle and vertex counts and, for indexed meshes, the final sacrificial
// triangle. Flat meshes draw every triangle: their builders open runs with
// beginRun(name, false) and may end on a real triangle.
//
// Texture coordinates are given per part as (s, t) of the texture's own
// image (t = 0 is the image's bottom row), mapped through a UvRect (a
// sub-rectangle of the image) and, for textures painted with shade bands,
// squeezed into the band that the face's normal picks against the key
// light: band 0 (brightest) is the top strip of the image (t near 1), band
// B-1 the bottom strip. Coordinates are kept half a texel inside each rect.
// Atlas meshes need no special care here: the writer transposes (s, t) into
// the (u, v) = (t, s) the atlas loaders expect.
//
//   MeshBuilder b(22);                       // counts and load facts of model 22
//   b.setKeyLight({-0.4, 1.0, 0.3});
//   b.beginRun("PLANE.BMP");
//   b.push(translate({0, -0.03, 0}));
//   b.lathe(profile, 16, UvRect::whole());  // closed surface of revolution about y
//   b.pop();
//   b.anchor({-0.25, -0.07, -0.18});        // unreferenced box pins
//   Mesh m = b.finish();
//
// Frames of one model: run the same builder code once per pose. Parts that
// move between poses go inside pushPose()/popPose(): a pose transform moves
// positions only, after the shade band is chosen, so texture coordinates
// stay identical in every frame.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/artSink.h"

namespace art::mesh {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(double k, Vec3 a) { return a * k; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
    const double l = length(a);
    return l > 0 ? a * (1.0 / l) : Vec3{0, 1, 0};
}
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
constexpr double kPi = 3.14159265358979323846;
inline double radians(double deg) { return deg * kPi / 180.0; }

// An affine map p -> m p + t (row-major 3x3).
struct Affine {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 t{};
    Vec3 apply(Vec3 p) const {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + t.x, m[3] * p.x + m[4] * p.y + m[5] * p.z + t.y,
                m[6] * p.x + m[7] * p.y + m[8] * p.z + t.z};
    }
    Vec3 applyLinear(Vec3 p) const {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                m[6] * p.x + m[7] * p.y + m[8] * p.z};
    }
    double determinant() const {
        return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }
    // Transforms a normal (inverse transpose, renormalised).
    Vec3 applyNormal(Vec3 n) const;
};
// a * b: apply b first, then a.
Affine operator*(const Affine& a, const Affine& b);
Affine translate(Vec3 d);
Affine scale(Vec3 s);
inline Affine scale(double s) { return scale(Vec3{s, s, s}); }
Affine rotateX(double degrees);
Affine rotateY(double degrees);
Affine rotateZ(double degrees);
// Rotation by `degrees` about the axis through `pivot` along `axis` (right-hand rule).
Affine rotateAbout(Vec3 pivot, Vec3 axis, double degrees);
// Maps x to `xAxis`, y to `yAxis`, z to `zAxis` (columns), then translates to `origin`.
Affine frame(Vec3 origin, Vec3 xAxis, Vec3 yAxis, Vec3 zAxis);

// A sub-rectangle of a texture image in (s, t), t = 0 at the image's bottom.
struct UvRect {
    double s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    static UvRect whole() { return {}; }
    // The rect's own sub-rectangle (fractions of this rect).
    UvRect sub(double a0, double b0, double a1, double b1) const {
        return {s0 + (s1 - s0) * a0, t0 + (t1 - t0) * b0, s0 + (s1 - s0) * a1, t0 + (t1 - t0) * b1};
    }
};

enum class VertexKind : uint8_t { Normal, Hidden, Anchor };
enum class TriangleKind : uint8_t { Real, Sacrificial, Padding };

struct Vertex {
    Vec3 p;
    double s = 0.5, t = 0.5;  // texture coordinates of the run's own image
    VertexKind kind = VertexKind::Normal;
};

struct Triangle {
    int a = 0, b = 0, c = 0;  // file order: clockwise seen from outside
    TriangleKind kind = TriangleKind::Real;
    int part = -1;  // closed part the triangle belongs to (winding check), -1 none
};

struct Run {
    int first = 0;
    std::string name;
};

// One finished frame of a model, ready for the writers.
struct Mesh {
    int model = -1;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Run> runs;
    // Per part id (Triangle::part): true when the part is a closed surface,
    // whose normals the winding check wants pointing away from its centroid.
    std::vector<bool> partClosed;
    // Wanted painter's order for models with a triangle-order table: order[p]
    // is the original index of the triangle that must end at position p.
    // Empty means identity.
    std::vector<int> drawOrder;
    // Points the scenes attach effects to: some drawn vertex of the decoded
    // mesh must lie within 0.01 model units of each.
    struct Marker {
        std::string name;
        Vec3 expected;
    };
    std::vector<Marker> markers;
    // When set, the decoded box (after centring) must match within 0.01.
    bool checkBox = false;
    Vec3 expectedMin{}, expectedMax{};
};

// How the show loads a model: the facts the writers and checks need.
enum class AtlasKind : uint8_t { None, Scaled, Unscaled };
struct LoadFacts {
    int model;
    double scale;
    bool centre[3];  // x, y, z
    bool flat;       // parsed by the flat parser (signed coordinates)
    bool dualRead;   // also parsed by the indexed parser (model 25): raw 0..32767
    AtlasKind atlas;
};
// The load facts of `model`, nullptr if it has none.
const LoadFacts* findLoadFacts(int model);

// Shade bands painted into a texture (0 = none): the kit maps each face into
// the band its normal picks.
int shadeBandsOf(const std::string& textureName);

// A profile point for lathes: radius r at height y, with the texture t there.
struct ProfilePoint {
    double r, y;
};

class MeshBuilder {
public:
    explicit MeshBuilder(int model);

    int model() const { return info.model; }
    // The key light for shade bands, in model space (pointing toward the light).
    void setKeyLight(Vec3 toLight) { keyLight = normalized(toLight); }

    // Opens a material run; emits its sacrificial head triangle unless
    // `head` is false (flat meshes draw every triangle and need none).
    void beginRun(const std::string& texture, bool head = true);
    int currentRun() const { return int(runs.size()) - 1; }

    // Modelling transforms (affect shading) and pose transforms (positions only).
    void push(const Affine& a);
    void pop();
    void pushPose(const Affine& a);
    void popPose();

    // Closed-part bookkeeping for the winding check: triangles emitted between
    // beginPart and endPart form one part; a closed part's normals must point
    // away from its centroid. Each primitive is its own part unless a user
    // part is open; low-level triangles outside any part are not checked.
    void beginPart(bool closed = true);
    void endPart();
    // A part that is emitted in pieces across several runs: newPart() makes
    // it, usePart() reopens it (until endPart()).
    int newPart(bool closed = true);
    void usePart(int part) { openPart = part; }

    // --- low level --------------------------------------------------------
    // A vertex at local p (through transforms) with texture (s, t) inside
    // `rect` and band `band` (use bandFor()).
    int vertex(Vec3 p, double s, double t, const UvRect& rect = UvRect::whole(), int band = -1);
    // Triangle a, b, c counter-clockwise around the outward normal.
    void triangle(int a, int b, int c);
    // Quad a, b, c, d counter-clockwise around the outward normal.
    void quad(int a, int b, int c, int d);
    // The shade band for a local-space normal under the current transform.
    int bandFor(Vec3 localNormal) const;
    // A flat polygon (convex, counter-clockwise around its outward normal),
    // each corner with its own (s, t) in rect; one band for the face.
    void face(const std::vector<Vec3>& pts, const std::vector<std::array<double, 2>>& st,
              const UvRect& rect = UvRect::whole());
    // A flat quad face with (s, t) = (0,0), (1,0), (1,1), (0,1) at its corners.
    void quadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect = UvRect::whole());

    // --- primitives (local space, closed unless noted) ---------------------
    // Axis-aligned box; each face maps the whole rect, s along the face's
    // first tangent. `tileX/Y/Z` split the faces into that many segments
    // along the axis, each mapping the whole rect (texture tiling).
    void box(Vec3 lo, Vec3 hi, const UvRect& rect = UvRect::whole(), int tileX = 1, int tileY = 1,
             int tileZ = 1);
    // A prism/cylinder along y from y0 to y1 with `sides` sides, radii r0
    // (bottom) and r1 (top), optional caps. The side maps s around, t up;
    // caps map a disc centred in capRect.
    void cylinder(double r0, double r1, double y0, double y1, int sides, const UvRect& side,
                  const UvRect& cap, bool capBottom = true, bool capTop = true, double phase = 0);
    // A surface of revolution about y through the profile points (bottom to
    // top). A point with r = 0 closes the surface there with a fan (apex
    // valence = sides; duplicate apices are emitted per segment). The side
    // maps s around, t along the profile's arc length.
    void lathe(const std::vector<ProfilePoint>& profile, int sides, const UvRect& rect, double phase = 0,
               bool capEnds = true);
    // A cone/pyramid along y: base radius r at y0, apex at y1 (either way
    // up); the base is capped with a disc mapped into `cap`.
    void cone(double r, double y0, double y1, int sides, const UvRect& side, const UvRect& cap);
    // A loft through cross-sections: section k is a closed loop of points
    // (counter-clockwise seen from the loft's +direction, i.e. looking from
    // the last section back toward the first), all with the same point count.
    // Ends are capped (fan from the centroid) when capStart/capEnd.
    void loft(const std::vector<std::vector<Vec3>>& sections, const UvRect& rect, bool capStart = true,
              bool capEnd = true, const UvRect& capRect = UvRect::whole());
    // Extrudes a 2D outline (x, y) in the z direction from z0 to z1; the
    // outline is counter-clockwise seen from +z and must be convex (caps fan
    // from the first point).
    void extrude(const std::vector<std::array<double, 2>>& outline, double z0, double z1, const UvRect& side,
                 const UvRect& cap);
    // A thin double-sided sheet: the quad a, b, c, d (counter-clockwise seen
    // from the front) with its reverse copy, `thickness` apart along the
    // normal (0 = coincident back face). Front maps `front`, back `back`.
    void sheet(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& front, const UvRect& back, double thickness = 0);
    // Compact caps: cylinder caps reuse the side's rim vertices (their texture
    // is the side's edge row) - for small parts where vertices are scarce.
    void setCompactCaps(bool on) { compactCaps = on; }
    // A surface through a grid of points: rows[k][i], s along i, t along k.
    // Each cell (k,i), (k,i+1), (k+1,i+1), (k+1,i) is counter-clockwise
    // around the outward normal (reversed when `flip`). Degenerate triangles
    // (collapsed rows, e.g. a nose point) are skipped.
    void grid(const std::vector<std::vector<Vec3>>& rows, const UvRect& rect, bool flip = false);
    // As grid(), oriented so the summed normal points along `outward` (local).
    void gridFacing(const std::vector<std::vector<Vec3>>& rows, const UvRect& rect, Vec3 outward);
    // A flat polygon given in any order, turned to face `outward` (local).
    void faceFacing(std::vector<Vec3> pts, std::vector<std::array<double, 2>> st, Vec3 outward,
                    const UvRect& rect = UvRect::whole());
    // A double-sided quad whose two faces share their four vertices (and so
    // their texture): for thin parts of meshes short of vertices.
    void sheetShared(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect);
    // A thin rod (square or hexagonal prism) between two points.
    void rod(Vec3 a, Vec3 b, double radius, int sides, const UvRect& rect, bool caps = true);

    // --- hidden geometry ----------------------------------------------------
    // An unreferenced vertex that pins the bounding box (never moved by poses).
    void anchor(Vec3 p);
    // Pins the box to [lo, hi]: anchors at its eight corners (x outermost,
    // z innermost) and records it as the decoded box the validation expects.
    void anchorBox(Vec3 lo, Vec3 hi);
    // A hidden vertex with a chosen texture coordinate in the current run's
    // image (for zero-area triangles whose uv matters, e.g. the burst colour).
    int hiddenVertex(double s, double t, const UvRect& rect = UvRect::whole());
    // A hidden vertex that stays at model point p (e.g. a reference vertex the
    // loader anchors on); the caller keeps p inside the box.
    int hiddenVertexAt(Vec3 p);
    // A zero-area triangle (h, h, h) in the current run.
    void zeroTriangle(int h);
    // Records a scene attachment point the validation checks (see Mesh::markers).
    void expectPoint(const std::string& name, Vec3 p) { markers.push_back({name, p}); }
    // Records the decoded box the validation expects.
    void expectBox(Vec3 lo, Vec3 hi) {
        boxSet = true;
        boxLo = lo;
        boxHi = hi;
    }
    // The most triangle corners padding may put on one vertex (default: 12
    // for flat meshes, 18 for 32-bit, unlimited otherwise). Frames of one
    // model must pad alike: set the strictest value of the family.
    void setPaddingValence(int corners) { paddingValence = corners; }
    // Where hidden vertices sit (default: the centre of the real geometry).
    void setHiddenPoint(Vec3 p) { hiddenPoint = p; hiddenPointSet = true; }

    struct FinishOptions {
        // When >= 0, the padding triangle at position T-2 uses this vertex as
        // its third corner (the last vertex the whole-mesh draws emit).
        int lastDrawnCorner = -1;
        // When >= 0, the final triangle (position T-1) uses this vertex as its
        // third corner (flat meshes draw it).
        int finalCorner = -1;
    };
    // Pads to the exact counts and returns the frame; on overflow the mesh
    // keeps the excess and the validation reports it. Indexed meshes always
    // end with a zero-area triangle; flat meshes only when padding is needed
    // or finalCorner is set.
    Mesh finish(const FinishOptions& options);
    Mesh finish() { return finish(FinishOptions{}); }

    int triangleCount() const { return int(tris.size()); }
    int vertexCount() const { return int(verts.size()); }
    const ModelInfo& modelInfo() const { return info; }
    const LoadFacts& loadFacts() const { return *facts; }

private:
    Affine current() const;
    Affine currentPose() const;
    Vec3 toModel(Vec3 local) const;
    int newHidden();
    // A flat disc of radius r at height y facing +y (up) or -y.
    void disc(double r, double y, bool up, int sides, const UvRect& rect);

    ModelInfo info;
    const LoadFacts* facts;
    Vec3 keyLight{-0.35, 0.85, 0.4};
    std::vector<Affine> stack{Affine{}};
    std::vector<Affine> poseStack{Affine{}};
    std::vector<Vertex> verts;
    std::vector<Triangle> tris;
    std::vector<Run> runs;
    std::vector<bool> partClosed;
    int openPart = -1;
    int primitivePart = -1;
    Vec3 hiddenPoint{};
    bool hiddenPointSet = false;
    std::vector<int> pinnedHidden;  // hidden vertices with their own position
    std::vector<Mesh::Marker> markers;
    bool boxSet = false;
    Vec3 boxLo{}, boxHi{};
    int runTexW = 8, runTexH = 8, runBands = 0;
    bool compactCaps = false;
    int paddingValence = 0;  // 0: from the load facts
};

// Mesh-level helpers ---------------------------------------------------------

// Swaps vertex v with the last vertex (indices follow), so the mesh's last
// vertex is v - for readers that take "the last vertex".
void moveVertexLast(Mesh& mesh, int v);

// Signed area (model units^2) of triangle i.
double triangleArea(const Mesh& mesh, int i);
// The loader's normal (p1 - p0) x (p1 - p2) of triangle i (not normalised).
Vec3 loaderNormal(const Mesh& mesh, int i);

}  // namespace art::mesh
