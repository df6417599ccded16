/*
 * Renders key show times headlessly, writes each one as a PNG named after its scene, and tiles a
 * reduced copy of each into one captioned contact sheet. runGallery takes its times from
 * defaultGalleryTimes when none are given. It shares one ReplayCursor across captures and
 * box-reduces supersampled frames before writing them. It then places each frame as a thumbnail
 * cell. The sheet is written only after every frame succeeded. The show is stopped on every path
 * once it has started.
 */
#include "tools/gallery.h"

#include <cstdio>
#include <filesystem>

#include "platform/display.h"
#include "tools/frameCapture.h"
#include "shell/headlessShow.h"
#include "render/labelFont.h"
#include "shell/timeline.h"

namespace {

// Cells are a quarter of kFrameWidth by kFrameHeight, whatever size the frames are rendered at.
constexpr int32_t kThumbWidth = kFrameWidth / 4;
constexpr int32_t kThumbHeight = kFrameHeight / 4;
// Leaves room for two label lines (show time and scene name), with 2 pixels above and 2 below.
constexpr int32_t kCaptionHeight = 2 * kLabelGlyphHeight + 4;
constexpr int32_t kSheetColumns = 6;

std::string sceneNameAt(uint32_t t) {
    // A negative window index means t lies in no scene window.
    const int32_t w = sceneWindowAt(t);
    return w < 0 ? std::string("no scene") : std::string(sceneWindow(w).name);
}

// Averages blocks of the frame (frameWidth x frameHeight) into one
// 200 x 150 cell of the sheet: each cell pixel is the mean of the frame
// pixels whose centres fall inside it (4 x 4 at 800 x 600).
void placeThumbnail(const std::vector<uint8_t>& frame, int32_t frameWidth, int32_t frameHeight,
                    std::vector<uint8_t>& sheet, int32_t sheetWidth, int32_t left, int32_t top) {
    for (int32_t y = 0; y < kThumbHeight; ++y) {
        // Integer bounds spread uneven sizes over the cells. With 200 cells across 1024 pixels,
        // cell 0 spans 0 to 5 and cell 1 spans 5 to 10.
        const int32_t y0 = y * frameHeight / kThumbHeight, y1 = (y + 1) * frameHeight / kThumbHeight;
        for (int32_t x = 0; x < kThumbWidth; ++x) {
            const int32_t x0 = x * frameWidth / kThumbWidth, x1 = (x + 1) * frameWidth / kThumbWidth;
            // count is zero only when the frame has fewer pixels than cells on a side. Such cells
            // are painted black.
            const int32_t count = (y1 - y0) * (x1 - x0);
            for (int32_t c = 0; c < 3; ++c) {
                int32_t sum = 0;
                for (int32_t fy = y0; fy < y1; ++fy)
                    for (int32_t fx = x0; fx < x1; ++fx)
                        sum += frame[(size_t(fy) * size_t(frameWidth) + size_t(fx)) * 4 + size_t(c)];
                sheet[(size_t(top + y) * size_t(sheetWidth) + size_t(left + x)) * 4 + size_t(c)] =
                    uint8_t(count > 0 ? sum / count : 0);
            }
            // Alpha is made opaque whatever the frame held.
            sheet[(size_t(top + y) * size_t(sheetWidth) + size_t(left + x)) * 4 + 3] = 255;
        }
    }
}

}  // namespace

std::vector<uint32_t> defaultGalleryTimes() {
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = sceneWindow(i);
        // q = 1, 2 and 3 give the quarter, half and three-quarter points. For a window with start
        // 1000 and last 5000, these are 2000, 3000 and 4000.
        for (uint32_t q = 1; q <= 3; ++q) times.push_back(w.start + (w.last - w.start) * q / 4);
    }
    return times;
}

std::string galleryFileName(uint32_t t) {
    // The NN prefix is w + 1. A time outside every window gets "00" and the name "no-scene",
    // giving for example 00-no-scene-123.png.
    const int32_t w = sceneWindowAt(t);
    std::string name = sceneNameAt(t);
    for (char& c : name)
        if (c == ' ') c = '-';
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", w + 1);
    return std::string(prefix) + name + "-" + std::to_string(t) + ".png";
}

int runGallery(const std::string& dir, const std::vector<uint32_t>& requested, uint32_t step,
               const OutputSize& out) {
    // Requested times are used in the order given, unsorted. Replays are shared only where
    // consecutive times ascend within a scene.
    const std::vector<uint32_t> times = requested.empty() ? defaultGalleryTimes() : requested;
    const bool reduced = out.supersample > 1;
    // Beside the pictures, the frame copy of frames drawn aside (8 bytes a pixel).
    const uint64_t toolBytes = out.bytes() + (reduced ? out.renderBytes() : 0) + 2 * out.renderBytes();
    // A nonzero start result becomes the exit code at once, before the sheet is allocated.
    if (const int code = startHeadlessShowInto(dir, out.request(toolBytes)))
        return code;
    std::string error;
    // There are at most six columns. Four times give 4 columns in 1 row; thirteen give 6 columns
    // and (13 + 5) / 6 = 3 rows.
    const int32_t columns = int32_t(times.size()) < kSheetColumns ? int32_t(times.size()) : kSheetColumns;
    const int32_t rows = (int32_t(times.size()) + columns - 1) / columns;
    // Each cell is followed by a 4-pixel gutter, with one more gutter at the far edge.
    const int32_t sheetWidth = columns * (kThumbWidth + 4) + 4;
    const int32_t sheetHeight = rows * (kThumbHeight + kCaptionHeight + 4) + 4;
    // Every byte starts at 24, so gutters and empty cells come out dark grey. writePng keeps only
    // the RGB bytes.
    std::vector<uint8_t> sheet(size_t(sheetWidth) * size_t(sheetHeight) * 4, 24);
    std::vector<uint8_t> frame(out.bytes()), rendered(reduced ? out.renderBytes() : 0);
    int code = 0;
    ReplayCursor cursor;  // ascending times of one scene share its replay
    cursor.step = step;
    // The first failed write ends the loop, and the contact sheet is then skipped.
    for (size_t i = 0; i < times.size() && code == 0; ++i) {
        const uint32_t t = times[i];
        bool drewRandom = false;
        // The next time, or kNoNextCapture for the last one, tells captureShowFrame what follows
        // this capture.
        captureShowFrame(cursor, t, i + 1 < times.size() ? times[i + 1] : kNoNextCapture,
                         reduced ? rendered.data() : frame.data(), drewRandom);
        // A supersampled capture lands in rendered and is averaged down into frame. Otherwise the
        // capture writes into frame directly.
        if (reduced) boxReduce(rendered.data(), out.width, out.height, out.supersample, frame.data());
        const std::string path = (std::filesystem::path(dir) / galleryFileName(t)).string();
        if (!writePng(path, frame.data(), out.width, out.height, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            code = 1;
            break;
        }
        std::printf("wrote %s\n", path.c_str());
        std::fflush(stdout);  // each line whole, even when stdout is a file and a signal ends the run
        // Cells are placed row-major. With 6 columns, i = 7 is column 1 of row 1.
        const int32_t left = 4 + int32_t(i % size_t(columns)) * (kThumbWidth + 4);
        const int32_t top = 4 + int32_t(i / size_t(columns)) * (kThumbHeight + kCaptionHeight + 4);
        // The thumbnail is made from the output-size frame, so cells keep their size whatever out
        // is.
        placeThumbnail(frame, out.width, out.height, sheet, sheetWidth, left, top);
        char when[32];
        // The show time is printed in seconds with two decimals: 12340 ms reads "12.34 S".
        std::snprintf(when, sizeof when, "%.2f S", t / 1000.0);
        drawLabel(sheet.data(), sheetWidth, sheetHeight, left, top + kThumbHeight + 2, when, 255, 220, 120);
        drawLabel(sheet.data(), sheetWidth, sheetHeight, left, top + kThumbHeight + 2 + kLabelGlyphHeight,
                  sceneNameAt(t), 230, 230, 230);
    }
    if (code == 0) {
        const std::string sheetPath = (std::filesystem::path(dir) / "contact-sheet.png").string();
        if (!writePng(sheetPath, sheet.data(), sheetWidth, sheetHeight, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            code = 1;
        } else {
            // The count printed is the number of key frames, and all of them were written to reach
            // this line.
            std::printf("wrote %s (%zu frames)\n", sheetPath.c_str(), times.size());
        }
    }
    stopHeadlessShow();
    return code;
}
