#include "tools/frameCapture.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/display.h"
#include "shell/headlessShow.h"
#include "platform/outputFile.h"

namespace {

// libpng's output: the temporary file, remembering the first write error.
struct PngSink {
    FILE* file = nullptr;
    int writeErrno = 0;
};

void writeToSink(png_structp png, png_bytep data, png_size_t size) {
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    errno = 0;
    if (std::fwrite(data, 1, size, sink->file) != size) {
        sink->writeErrno = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushSink(png_structp png) {
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0 && !sink->writeErrno) sink->writeErrno = errno;
}

// libpng's error report: our own message names the file and the reason.
void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool writePng(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height,
              std::string& error) {
    OutputFile file;
    if (!file.open(path, error)) return false;
    PngSink sink;
    sink.file = file.stream();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (sink.writeErrno) error = writeError(path, sink.writeErrno);
        else error = "cannot encode " + path + " (out of memory)";
        return false;  // the temporary file goes with `file`
    }
    png_set_write_fn(png, &sink, writeToSink, flushSink);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // the frame's alpha is not a picture's
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * size_t(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file.commit(error, sink.writeErrno);
}

std::string framePath(const std::string& pattern, uint32_t showTimeMs) {
    const size_t at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(showTimeMs) + pattern.substr(at + 2);
}

int captureFrames(const std::vector<uint32_t>& times, const std::string& pattern, uint32_t step,
                  bool exact, const OutputSize& out) {
    std::string error;
    if (!times.empty() && !checkWritable(framePath(pattern, times.front()), error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    const bool reduced = out.supersample > 1;
    bool refused = false;
    // Beside the pictures, the copy of the frame a time between two replay
    // steps is drawn aside from (colour and depth, 8 bytes a pixel).
    const uint64_t toolBytes = out.bytes() + (reduced ? out.renderBytes() : 0) + 2 * out.renderBytes();
    if (!startHeadlessShow(error, nullptr, out.request(toolBytes), &refused)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return refused ? 2 : 1;
    }
    std::vector<uint8_t> rgba(out.bytes()), rendered(reduced ? out.renderBytes() : 0);
    int code = 0;
    // In ascending order one replay serves every time of a scene (all of
    // them with --exact), each scene primed once.
    std::vector<uint32_t> ascending = times;
    std::sort(ascending.begin(), ascending.end());
    ReplayCursor cursor;
    cursor.step = step;
    cursor.exact = exact;
    for (size_t i = 0; i < ascending.size(); ++i) {
        const uint32_t t = ascending[i];
        bool drewRandom = false;
        captureShowFrame(cursor, t, i + 1 < ascending.size() ? ascending[i + 1] : kNoNextCapture,
                         reduced ? rendered.data() : rgba.data(), drewRandom);
        if (reduced) boxReduce(rendered.data(), out.width, out.height, out.supersample, rgba.data());
        const std::string path = framePath(pattern, t);
        if (!writePng(path, rgba.data(), out.width, out.height, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            code = 1;
            break;
        }
        // A picture sent to stdout keeps it to itself: the line goes to stderr.
        FILE* report = isStandardOutput(path) ? stderr : stdout;
        std::fprintf(report, "wrote %s (show time %u ms)%s\n", path.c_str(), t,
                     !exact && drewRandom ? "; random numbers drawn, --exact may differ" : "");
        std::fflush(report);  // each line whole, even when stdout is a file and a signal ends the run
    }
    stopHeadlessShow();
    return code;
}
