// dravonteks-icon: the application icon, cut from a frame of the show.
//
//   dravonteks-icon frame.png OUTDIR LEFT TOP SIDE 48 64 128 256
//
// Takes the SIDE x SIDE square at (LEFT, TOP) of the frame (a PNG the show
// wrote with --frame), reduces it to each size by area averaging (every source pixel weighted by
// how much of it an icon pixel covers, so the result is the same on every
// machine and free of aliasing), rounds the corners off with an
// anti-aliased alpha edge and writes OUTDIR/<size>.png.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<float> rgba;  // straight alpha, 0..1
};

bool readPng(const char* path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return false;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.assign(bytes.begin(), bytes.end());
    for (float& v : image.rgba) v /= 255.0f;
    return true;
}

bool writePng(const std::string& path, const Image& image) {
    std::vector<png_byte> bytes(image.rgba.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = png_byte(std::lround(std::clamp(image.rgba[i], 0.0f, 1.0f) * 255.0f));
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// How much of source pixel `s` (unit wide) lies in [from, to).
float overlap(int s, double from, double to) {
    return float(std::max(0.0, std::min(to, s + 1.0) - std::max(from, double(s))));
}

// The side x side square at (left, top) of `source`, area-averaged to size x size.
Image reduce(const Image& source, int left, int top, int side, int size) {
    Image out;
    out.width = out.height = size;
    out.rgba.assign(size_t(size) * size * 4, 0.0f);
    const double scale = double(side) / size;
    for (int y = 0; y < size; ++y) {
        const double y0 = y * scale, y1 = (y + 1) * scale;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * scale, x1 = (x + 1) * scale;
            float sum[4] = {0, 0, 0, 0};
            float weightSum = 0;
            for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
                const float wy = overlap(sy, y0, y1);
                for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
                    const float w = wy * overlap(sx, x0, x1);
                    const float* p = &source.rgba[(size_t(top + sy) * source.width + left + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    weightSum += w;
                }
            }
            float* q = &out.rgba[(size_t(y) * size + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = sum[c] / weightSum;
        }
    }
    return out;
}

// Rounded corners of radius size / 8: alpha is the pixel's coverage of the
// rounded square, so the edge stays smooth at 48 pixels as at 256.
void roundCorners(Image& image) {
    const int size = image.width;
    const double radius = size / 8.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double cx = std::clamp(x + 0.5, radius, size - radius);
            const double cy = std::clamp(y + 0.5, radius, size - radius);
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            image.rgba[(size_t(y) * size + x) * 4 + 3] *= float(coverage);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: dravonteks-icon FRAME.png OUTDIR LEFT TOP SIDE SIZE...\n");
        return 2;
    }
    Image frame;
    if (!readPng(argv[1], frame)) {
        std::fprintf(stderr, "dravonteks-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const int left = std::atoi(argv[3]), top = std::atoi(argv[4]), side = std::atoi(argv[5]);
    if (left < 0 || top < 0 || side < 16 || left + side > frame.width || top + side > frame.height) {
        std::fprintf(stderr, "dravonteks-icon: the square %d,%d side %d is not inside the %d x %d frame\n", left,
                     top, side, frame.width, frame.height);
        return 2;
    }
    for (int i = 6; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > side) {
            std::fprintf(stderr, "dravonteks-icon: size %s is not between 16 and %d\n", argv[i], side);
            return 2;
        }
        Image icon = reduce(frame, left, top, side, size);
        roundCorners(icon);
        const std::string path = std::string(argv[2]) + "/" + argv[i] + ".png";
        if (!writePng(path, icon)) {
            std::fprintf(stderr, "dravonteks-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
