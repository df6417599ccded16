#include "tools/frameCapture.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/display.h"
#include "shell/headlessShow.h"

namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool writePng(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height,
              std::string& error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // the frame's alpha is not a picture's
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * size_t(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string framePath(const std::string& pattern, uint32_t showTimeMs) {
    const size_t at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(showTimeMs) + pattern.substr(at + 2);
}

int captureFrames(const std::vector<uint32_t>& times, const std::string& pattern, uint32_t step,
                  bool exact) {
    std::string error;
    if (!startHeadlessShow(error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> rgba(size_t(kFrameWidth) * kFrameHeight * 4);
    int code = 0;
    for (uint32_t t : times) {
        replayShowTo(t, step, exact);
        readFrameRgba(rgba.data());
        const std::string path = framePath(pattern, t);
        if (!writePng(path, rgba.data(), kFrameWidth, kFrameHeight, error)) {
            std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
            code = 1;
            break;
        }
        std::printf("wrote %s (show time %u ms)\n", path.c_str(), t);
    }
    stopHeadlessShow();
    return code;
}
