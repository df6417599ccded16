// modelSheet: contact sheets of every model and every image, for reviewing
// the artwork (`dravonteks --model-sheet DIR`). Not used by the show.
//
// For each model family (modelCatalogue.h) one or a few pages
// DIR/model-<first model on the page>-<family>.png: per frame one row of six
// views (front, back, left, right, top, three-quarter) textured with the
// lightmap as the show draws it, and one row without, each view labelled
// with model, slot, triangle and vertex counts, frame, view, the cell's
// width in model units and culling. The views along the axes are
// orthographic (true proportions), the three-quarter view in perspective.
// All views of a family share one camera per direction, framed on the
// union of its frames, so poses can be compared cell by cell. Families the
// show draws with culling are drawn culled with clockwise fronts, so holes
// and reversed triangles show as missing faces; each cell of a culled
// family also counts the pixels only an unculled draw would fill
// ("SEE-THROUGH n PX", painted magenta in the row without the lightmap,
// where the show would show whatever lies behind), and the run prints
// each family's worst view.
//
// DIR/images.png: all 186 catalogue images at their own size on grey, each
// labelled with its name and where it lives: "TEX 2002" is read back from
// that texture, "RES 116" is decoded from the resource (images that only
// reach the screen through an atlas); "UNUSED" marks images that no fixed
// texture and no loaded material list names.
//
//   return runModelSheet("sheets");    // headless start, every page
//
// Rendering uses the show's frame (800 x 600 unless --size asks for
// another); each view is drawn full-frame and reduced by an area filter
// into its 400 x 300 cell (2 x 2 at 800 x 600). All OpenGL state is
// restored afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/modelCatalogue.h"

enum class SheetView { Front, Back, Left, Right, Top, ThreeQuarter };
inline constexpr int32_t kSheetViewCount = 6;
inline constexpr int32_t kSheetCellWidth = 400;
inline constexpr int32_t kSheetCellHeight = 300;
inline constexpr int32_t kSheetFramesPerPage = 4;
inline constexpr uint8_t kSheetBackground = 128;   // neutral mid grey, all channels

// The frames (indices into family.frames) of each page of the family.
std::vector<std::vector<int32_t>> familyPages(const ModelFamily& family);

// "model-13-warship.png" for a page starting with model 13.
std::string modelSheetFileName(const ModelFamily& family, int32_t firstFrame);

// Every file a full run writes, model pages first, images.png last.
std::vector<std::string> modelSheetFileNames();

// Draws frame `frame` of `family` from `view` into the show's frame on the
// sheet's grey background (with or without the lightmap), framed for the
// whole family, and reads it back as top-down RGBA at the frame's size into `rgba`.
// Needs the loaded assets and a current context.
void renderModelView(const ModelFamily& family, int32_t frame, SheetView view, bool lightmap,
                     uint8_t* rgba);

// Pixels of frame `frame` seen from `view` that only an unculled draw
// fills (holes, reversed or one-sided faces); 0 for families the show
// draws without culling.
int32_t seeThroughPixels(const ModelFamily& family, int32_t frame, SheetView view);

// The frame and view with the most see-through pixels of a family.
struct SeeThroughReport {
    int32_t pixels = 0;
    int32_t frame = 0;
    SheetView view = SheetView::Front;
};

// Writes the family's pages into dir; appends the paths written. Reports
// the worst see-through view through `worst` when given.
bool writeFamilySheets(const ModelFamily& family, const std::string& dir,
                       std::vector<std::string>& written, std::string& error,
                       SeeThroughReport* worst = nullptr);

// Writes dir/images.png.
bool writeImagesSheet(const std::string& dir, std::string& error);

// Creates dir, starts the headless show (loads everything), writes every
// page and the images sheet. Returns the process exit code.
int runModelSheet(const std::string& dir, int32_t width = 800, int32_t height = 600);
