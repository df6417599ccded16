// showState: everything a frame of the show reads that an earlier frame
// wrote, in one trivially copyable struct.
//
// The show is a function of its state and the clock: a frame reads `show`,
// draws, and leaves `show` for the next frame. Nothing else a frame writes
// survives it except OpenGL's own state (textures the frame copies the
// screen into, attributes, matrices), which the headless host snapshots
// beside this struct. Loaded assets are read-only once loading ends; the
// display and the tick source belong to the process, not to the show.
//
// Because the struct is plain data, a snapshot is an assignment, and two
// states compare field by field with ==:
//
//   const ShowState saved = show;   // 1.5 MB, most of it the particle pools
//   ...draw frames...
//   show = saved;                   // the frames drawn since leave no trace
//
// Reading order: clocks, generator, view, particles, effects, timeline,
// meshes, then each scene's carry-overs under the scene's name.
#pragma once

#include <cstdint>
#include <type_traits>

#include "math/camera.h"
#include "math/vector.h"

// --- clocks -------------------------------------------------------------

// `showTime` counts milliseconds since the show started; the timeline sets
// `sceneTime`, the running scene's own clock, before calling the scene, and
// each scene stores `lastSceneTime` when it presents. `previousShowTime` is
// the show time of the frame before (signed: it starts at 0 and is compared
// with window starts); echo scenes flip `echoFrameParity` once a frame.
struct ClockState {
    uint32_t showTime = 0;
    int32_t previousShowTime = 0;
    int32_t sceneTime = 0;
    int32_t lastSceneTime = 0;
    int32_t echoFrameParity = 0;
    bool operator==(const ClockState&) const = default;
};

// --- generator ----------------------------------------------------------

// The show's one pseudo-random generator (math/random.h): 1 when the
// process starts, never reseeded; loading draws first.
struct GeneratorState {
    uint32_t state = 1;
    bool operator==(const GeneratorState&) const = default;
};

// --- view ---------------------------------------------------------------

// The last perspective a shot loaded, for a millisecond no shot covers.
struct Perspective {
    float fov = 45.0f, nearPlane = 0.1f, farPlane = 20.0f;
    bool operator==(const Perspective&) const = default;
};

struct ViewState {
    Camera camera;
    Perspective lastPerspective;
    bool operator==(const ViewState&) const = default;
};

// --- particles ----------------------------------------------------------

// One particle record; nine 32-bit fields in this order.
struct Particle {
    Vector3 start;     // start position
    Vector3 drift;     // half of (target - start)
    float reserved;    // written 0, never read
    float lifetime;    // milliseconds; <= 0 means free
    float startTime;   // milliseconds on the sceneTime clock
    bool operator==(const Particle&) const = default;
};

constexpr int32_t kParticlePoolSize = 20000;
constexpr int32_t kParticlePoolCount = 2;

struct ParticlePool {
    Particle records[kParticlePoolSize];
    bool operator==(const ParticlePool&) const = default;
};

// The frame's billboard corners: offsets right and up of the centre, each
// `size` long, facing the camera as setupBillboard found it.
struct Billboard {
    float size = 0.0f;
    Vector3 right;
    Vector3 up;
    bool operator==(const Billboard&) const = default;
};

struct ParticleState {
    ParticlePool pools[kParticlePoolCount];
    // Record index where the next emitParticle search starts (both pools).
    int32_t scanIndex = 0;
    Billboard billboard;
    // How many times the pools have been reset: a scene sees its own entry
    // as a change of this count.
    uint32_t resets = 0;
    bool operator==(const ParticleState&) const = default;
};

// --- effects ------------------------------------------------------------

// Afterburner state shared by the two twin-trail functions: when the flames
// were last refreshed (scene ms) and where they sit behind the engines.
struct AfterburnerFlames {
    float time = 0.0f;
    float offsetX = 0.0f;
    float z0 = 0.0f;
    float z1 = 0.0f;
    bool operator==(const AfterburnerFlames&) const = default;
};

// --- timeline -----------------------------------------------------------

struct TimelineState {
    // The close request latches: made once, however many frames follow.
    bool closeRequested = false;
    int32_t closeRequests = 0;
    // Scene resets since the show started.
    uint32_t sceneResets = 0;
    bool operator==(const TimelineState&) const = default;
};

// --- meshes -------------------------------------------------------------

inline constexpr int32_t kFlatSlotCount = 6;

// Run k of flat slot s's material list is drawn with texture
// flatFirstTexture[s] + k + 1. Loading sets them; the space scenes
// re-texture the star sphere before drawing it.
struct MeshState {
    int32_t flatFirstTexture[kFlatSlotCount] = {};
    bool operator==(const MeshState&) const = default;
};

// --- scene carry-overs --------------------------------------------------

// One leapfrogging street explosion of the city flight: where it bursts and
// when it started.
struct GroundBlast {
    float x;
    float startTime;
    bool operator==(const GroundBlast&) const = default;
};
constexpr int32_t kGroundBlastCount = 2;

// What the city flight's frames hand on to each other.
struct CityFlightState {
    // Which blocks around the camera the city draws: 1 looking ahead (-x),
    // 2 looking back (+x), 4 looking to the side (+z).
    int32_t viewMode = 2;
    // Set by the slow-motion and fast-forward frames, which draw the smoke
    // themselves under their rewritten clock.
    bool motionEffect = false;
    GroundBlast groundBlasts[kGroundBlastCount] = {};
    // The particle-pool reset count the scene last entered at.
    uint32_t enteredAtReset = ~0u;
    bool operator==(const CityFlightState&) const = default;
};

// The missile ascent's exhaust point of the previous frame, and the show
// time of the last ascent frame drawn (to tell a first frame from a
// continued one).
struct MissileAscentState {
    Vector3 previousExhaust;
    int64_t lastShowTime = -1;
    bool operator==(const MissileAscentState&) const = default;
};

// Start-up pushes the texture attributes; entering the end title pops them,
// once, so the title draws under the texture state start-up saved.
struct EndTitleState {
    bool textureAttribPushed = false;
    bool operator==(const EndTitleState&) const = default;
};

struct SceneCarryOvers {
    CityFlightState cityFlight;
    MissileAscentState missileAscent;
    EndTitleState endTitle;
    bool operator==(const SceneCarryOvers&) const = default;
};

// --- screen copies ------------------------------------------------------

// The textures frames copy the screen into: the inset's screen copy and
// the silhouettes' blank frame.
inline constexpr int32_t kScreenCopyCount = 2;

// What the frame being drawn did with the picture it inherits: which screen
// copies it filled, which it sampled before filling them (so it shows what
// an earlier frame copied), and whether it cleared the frame before drawing
// (if not, an earlier frame's picture stays in it). The headless host clears
// this before each frame it tracks: an export whose lead-in plays at a
// small size learns from it which frames to draw again at the export's size.
struct ScreenCopyUse {
    bool written[kScreenCopyCount] = {};
    bool readFirst[kScreenCopyCount] = {};
    bool frameCleared = false;
    bool operator==(const ScreenCopyUse&) const = default;
};

// --- the state ----------------------------------------------------------

struct ShowState {
    ClockState clock;
    GeneratorState generator;
    ViewState view;
    ParticleState particles;
    AfterburnerFlames flames;
    TimelineState timeline;
    MeshState meshes;
    SceneCarryOvers scenes;
    ScreenCopyUse screenCopies;
    bool operator==(const ShowState&) const = default;
};

static_assert(std::is_trivially_copyable_v<ShowState>, "a snapshot of the show is an assignment");

// The one show state of the process.
extern ShowState show;
