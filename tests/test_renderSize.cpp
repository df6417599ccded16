// The show at any 4:3 size: the pixel measures that follow the frame's
// width, the options that ask for a size, supersampling and the pillarbox,
// the sizes refused before anything renders, and the frames themselves: at
// 800 x 600 exactly today's, at 1600 x 1200 the same picture with twice the
// pixels.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runProgram.h"

#include "app/commandLine.h"
#include "assets/textureCatalogue.h"
#include "platform/frameScale.h"
#include "platform/showClock.h"
#include "shell/headlessShow.h"
#include "shell/showLoop.h"
#include "shell/timeline.h"
#include "testFolder.h"
#include "tools/frameReduce.h"

namespace {

// Sets windowWidth for one check and puts 800 x 600 back after it.
struct FrameWidthFixture {
    explicit FrameWidthFixture(int32_t width) {
        windowWidth = width;
        windowHeight = width * 3 / 4;
    }
    ~FrameWidthFixture() {
        windowWidth = 800;
        windowHeight = 600;
    }
};

TEST(FrameScale, PixelMeasuresFollowTheFrameWidth) {
    struct Case {
        int32_t width, pixels, expected;
    };
    const Case cases[] = {
        {800, 512, 512},   {800, 144, 144},   {800, -196, -196}, {1600, 512, 1024}, {1600, 44, 88},
        {1600, -220, -440}, {640, 144, 115},  {640, 44, 35},     {640, 512, 410},   {1440, 256, 461},
        {2880, 512, 1843}, {1000, 2, 3},      {1000, -2, -3},
    };
    for (const Case& c : cases) {
        FrameWidthFixture frame(c.width);
        EXPECT_EQ(scaledPixels(c.pixels), c.expected) << c.pixels << " px at width " << c.width;
        EXPECT_EQ(scaledPixelsAt(c.pixels, c.width), c.expected);
    }
    // The copy block stays inside the frame at every size the show takes.
    for (int32_t width = kSmallestRenderWidth; width <= 4096; width += 4) {
        const int32_t height = width * 3 / 4;
        EXPECT_LE(scaledPixelsAt(144, width) + scaledPixelsAt(512, width), width) << width;
        EXPECT_LE(scaledPixelsAt(44, width) + scaledPixelsAt(512, width), height) << width;
    }
}

TEST(FrameScale, LineWidthsAndPointSizes) {
    struct Case {
        int32_t width;
        float given, expected;
    };
    // 800 x 600 keeps the value as given, even below a pixel; elsewhere the
    // pixel the driver draws is what scales.
    const Case cases[] = {{800, 3.0f, 3.0f},   {800, 0.01f, 0.01f}, {1600, 3.0f, 6.0f}, {1600, 1.0f, 2.0f},
                          {1600, 0.01f, 2.0f}, {1440, 3.0f, 5.0f},  {640, 1.0f, 1.0f},  {2880, 3.0f, 11.0f}};
    for (const Case& c : cases) {
        FrameWidthFixture frame(c.width);
        EXPECT_FLOAT_EQ(scaledLineWidth(c.given), c.expected) << c.given << " at width " << c.width;
    }
}

bool parse(std::vector<const char*> args, CommandLine& cl, std::string& error) {
    args.insert(args.begin(), "dravonteks");
    return parseCommandLine(int(args.size()), args.data(), cl, error);
}

TEST(RenderSizeOptions, SizesSupersamplingAndPillarbox) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parse({"--frame", "1000", "--out", "f.png", "--size", "1600x1200", "--supersample", "2"}, cl, error));
    EXPECT_EQ(cl.outputWidth(), 1600);
    EXPECT_EQ(cl.outputHeight(), 1200);
    EXPECT_EQ(cl.supersample, 2);
    ASSERT_TRUE(parse({"--export", "a.mp4", "--size", "1440X1080", "--pillarbox"}, cl, error));
    EXPECT_TRUE(cl.pillarbox);
    EXPECT_EQ(cl.outputWidth(), 1440);
    ASSERT_TRUE(parse({"--bench"}, cl, error));
    EXPECT_EQ(cl.outputWidth(), 800);
    EXPECT_EQ(cl.outputHeight(), 600);
    EXPECT_EQ(cl.width, 0) << "no --size: the mode chooses";
    for (std::vector<const char*> every :
         {std::vector<const char*>{"--size", "640x480"}, {"--window", "--size", "640x480"},
          {"--gallery", "g", "--size", "640x480"}, {"--model-sheet", "m", "--size", "640x480"},
          {"--bench", "--size", "640x480"}, {"--export", "a.mkv", "--size", "640x480"}}) {
        EXPECT_TRUE(parse(every, cl, error)) << error;
        EXPECT_EQ(cl.width, 640);
    }

    struct Refused {
        std::vector<const char*> args;
        const char* says;
    };
    const Refused refused[] = {
        {{"--size", "800x601"}, "4:3"},
        {{"--size", "0x0"}, "4:3"},
        {{"--size", "-800x-600"}, "WIDTHxHEIGHT"},
        {{"--size", "800"}, "WIDTHxHEIGHT"},
        {{"--size", "800x600x"}, "WIDTHxHEIGHT"},
        {{"--size", "x600"}, "WIDTHxHEIGHT"},
        {{"--size", "1.5x2"}, "WIDTHxHEIGHT"},
        {{"--size", "160x120"}, "320"},
        {{"--size", "20000x15000"}, "16384"},
        {{"--size"}, "needs a value"},
        {{"--frame", "1", "--out", "f.png", "--supersample", "5"}, "1, 2, 3 or 4"},
        {{"--frame", "1", "--out", "f.png", "--supersample", "0"}, "1, 2, 3 or 4"},
        {{"--frame", "1", "--out", "f.png", "--supersample", "two"}, "1, 2, 3 or 4"},
        {{"--supersample", "2"}, "does not go with playing"},
        {{"--bench", "--supersample", "2"}, "does not go with --bench"},
        {{"--frame", "1", "--out", "f.png", "--pillarbox"}, "does not go with --frame"},
        {{"--dump-resources", "d", "--size", "640x480"}, "does not go with --dump-resources"},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(parse(r.args, cl, error)) << r.args.back();
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
}

// A 4 x 2 picture rendered at 2x: each output pixel is its 2 x 2 block's
// rounded mean; at 1x the picture is copied.
TEST(BoxReduce, AveragesBlocksAndRounds) {
    std::vector<uint8_t> source(8 * 4 * 4);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t((i * 37) % 256);
    std::vector<uint8_t> target(4 * 2 * 4);
    boxReduce(source.data(), 4, 2, 2, target.data());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            for (int32_t c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (int32_t dy = 0; dy < 2; ++dy)
                    for (int32_t dx = 0; dx < 2; ++dx) sum += source[size_t(((2 * y + dy) * 8 + 2 * x + dx) * 4 + c)];
                EXPECT_EQ(target[size_t((y * 4 + x) * 4 + c)], (sum + 2) / 4) << x << "," << y << " c" << c;
            }
    // Rounding: a 3 x 3 block of eight 1s and one 0 gives 1 (8/9), of four
    // 1s gives 0 (4/9).
    for (const int32_t ones : {8, 4}) {
        std::vector<uint8_t> block(9 * 4, 0);
        for (int32_t k = 0; k < ones; ++k) block[size_t(k) * 4] = 1;
        uint8_t one[4] = {9, 9, 9, 9};
        boxReduce(block.data(), 1, 1, 3, one);
        EXPECT_EQ(one[0], ones == 8 ? 1 : 0);
        EXPECT_EQ(one[1], 0);
    }
    std::vector<uint8_t> copy(target.size());
    boxReduce(target.data(), 4, 2, 1, copy.data());
    EXPECT_EQ(copy, target);
}

TEST(Pillarbox, SixteenByNineFrameWithThePictureInTheMiddle) {
    EXPECT_EQ(pillarboxWidth(1080), 1920);
    EXPECT_EQ(pillarboxWidth(2160), 3840);
    EXPECT_EQ(pillarboxWidth(600), 1068);  // 1066.7, made even
    EXPECT_EQ(pillarboxWidth(480), 854);
    const int32_t width = 4, height = 3, frameWidth = 8;
    std::vector<uint8_t> picture(size_t(width * height * 4), 200), frame(size_t(frameWidth * height * 4), 7);
    pillarbox(picture.data(), width, height, frameWidth, frame.data());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < frameWidth; ++x) {
            const uint8_t* p = &frame[size_t((y * frameWidth + x) * 4)];
            const bool inside = x >= 2 && x < 6;
            EXPECT_EQ(p[0], inside ? 200 : 0) << x << "," << y;
            EXPECT_EQ(p[3], inside ? 200 : 255) << x << "," << y;
        }
}

TEST(LiveRenderSize, LargestFittingOnHardwareAndSmallOnSoftware) {
    struct Case {
        int32_t drawableWidth, drawableHeight;
        bool software;
        int32_t largestSide, width, height;
    };
    const Case cases[] = {
        {2560, 1440, false, 16384, 1920, 1440}, {3840, 2160, false, 16384, 2880, 2160},
        {1600, 1200, false, 16384, 1600, 1200}, {1000, 1000, false, 16384, 1000, 750},
        {1366, 768, false, 16384, 1024, 768},   {1601, 1203, false, 16384, 1600, 1200},
        {3840, 2160, false, 2048, 2048, 1536},  {2560, 1440, true, 16384, 800, 600},
        {200, 150, false, 16384, 800, 600},     {0, 0, false, 16384, 800, 600},
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        liveRenderSize(c.drawableWidth, c.drawableHeight, c.software, c.largestSide, width, height);
        EXPECT_EQ(width, c.width) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(height, c.height) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(width * 3, height * 4);
    }
}

TEST(RenderMemory, CheckedBeforeTheRun) {
    const uint64_t mb = 1ull << 20;
    // The frame (8 bytes a pixel) and two 512 x 512 RGBA copy textures.
    EXPECT_EQ(renderMemoryBytes(800, 600), 800ull * 600 * 8 + 512ull * 512 * 8);
    EXPECT_EQ(renderMemoryBytes(1600, 1200), 4 * renderMemoryBytes(800, 600));
    const uint64_t fourK4x = renderMemoryBytes(11520, 8640);  // 2880 x 2160, 4 x 4 samples
    EXPECT_GT(fourK4x, 1100 * mb);
    EXPECT_NE(memoryProblem(fourK4x, 1024 * mb), "");
    EXPECT_NE(memoryProblem(fourK4x, 1024 * mb).find("MB"), std::string::npos);
    EXPECT_EQ(memoryProblem(fourK4x, 32768 * mb), "");
    EXPECT_EQ(memoryProblem(renderMemoryBytes(800, 600), 512 * mb), "");
    EXPECT_EQ(memoryProblem(fourK4x, 0), "") << "unknown free memory refuses nothing";
}

// The detailed images count where the size or --art picks them, and only
// there: 186 images at 16 times their texels are a few hundred MB.
TEST(RenderMemory, TheDetailedImagesCountWhereTheyAreUsed) {
    const uint64_t mb = 1ull << 20;
    const ArtChoice asked = artChoice();
    struct Case {
        ArtChoice art;
        int32_t width;
        bool detailed;
    };
    const Case cases[] = {{ArtChoice::BySize, 800, false},   {ArtChoice::BySize, 1199, false},
                          {ArtChoice::BySize, 1200, true},   {ArtChoice::BySize, 2880, true},
                          {ArtChoice::Classic, 2880, false}, {ArtChoice::Detailed, 800, true}};
    for (const Case& c : cases) {
        setArtChoice(c.art);
        const uint64_t bytes = imageSetMemoryBytes(c.width);
        if (c.detailed) {
            EXPECT_GT(bytes, 200 * mb) << c.width;
            EXPECT_LT(bytes, 600 * mb) << c.width;
        } else {
            EXPECT_EQ(bytes, 0u) << c.width;
        }
    }
    setArtChoice(asked);
}

// ---- The program at other sizes ------------------------------------------

struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top-down
    const uint8_t* at(int32_t x, int32_t y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

Picture readPicture(const std::string& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        p.rgba.clear();
        return p;
    }
    p.width = int32_t(image.width);
    p.height = int32_t(image.height);
    return p;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One time in every scene, a little after the scene starts (short replays).
std::vector<uint32_t> timeInEveryScene() {
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        const SceneWindow& w = sceneWindow(i);
        times.push_back(w.start + std::min<uint32_t>(2500, (w.last - w.start) / 2) + 1);
    }
    return times;
}

std::string timeList(const std::vector<uint32_t>& times) {
    std::string list;
    for (uint32_t t : times) {
        if (!list.empty()) list += ',';
        list += std::to_string(t);
    }
    return list;
}

// The file --out DIR/f%d.png writes for show time t.
std::string frameName(uint32_t t) {
    std::string name = "f";
    name += std::to_string(t);
    name += ".png";
    return name;
}

// The frames of every scene at one size, written once per test process.
class SizedFrames : public ::testing::Test {
protected:
    static std::string render(const std::string& name, const std::string& options) {
        const std::string dir = testFolder() + name + "/";
        if (std::filesystem::exists(dir + "done")) return dir;
        std::filesystem::create_directories(dir);
        std::string out;
        EXPECT_EQ(run("--frame " + timeList(timeInEveryScene()) + " --step 250 --out " + dir + "f%d.png " + options,
                      &out),
                  0)
            << out;
        std::ofstream(dir + "done") << out;
        return dir;
    }
};

// No --size and --size 800x600 write the same bytes in every scene, the
// frames the show has always drawn (the scaled measures are exact at 800).
TEST_F(SizedFrames, At800By600EveryFrameIsTheSameFile) {
    const std::string plain = render("plain", ""), sized = render("800", "--size 800x600");
    for (uint32_t t : timeInEveryScene()) {
        const std::string a = readFile(plain + frameName(t));
        ASSERT_FALSE(a.empty()) << t;
        EXPECT_TRUE(a == readFile(sized + frameName(t))) << "show time " << t;
        const Picture p = readPicture(plain + frameName(t));
        EXPECT_EQ(p.width, 800);
        EXPECT_EQ(p.height, 600);
    }
}

// At 1600 x 1200 with the same images (--art classic) each frame,
// box-filtered to 800 x 600, is close to the 800 x 600 frame; the inset's
// white frame sits at twice its place, twice as thick; and a frame
// supersampled 2 x is exactly the larger one reduced.
TEST_F(SizedFrames, At1600By1200TheSamePictureWithTwiceThePixels) {
    const std::string small = render("800", "--size 800x600"),
                      large = render("1600classic", "--size 1600x1200 --art classic");
    const std::vector<uint32_t> times = timeInEveryScene();
    for (size_t i = 0; i < times.size(); ++i) {
        const std::string name = frameName(times[i]);
        const Picture a = readPicture(small + name), b = readPicture(large + name);
        ASSERT_EQ(a.width, 800) << name;
        ASSERT_EQ(b.width, 1600) << name;
        ASSERT_EQ(b.height, 1200) << name;
        std::vector<uint8_t> reduced(a.rgba.size());
        boxReduce(b.rgba.data(), 800, 600, 2, reduced.data());
        double difference = 0;
        for (size_t k = 0; k < reduced.size(); k += 4)
            for (size_t c = 0; c < 3; ++c) difference += std::abs(int(reduced[k + c]) - int(a.rgba[k + c]));
        const double mean = difference / (800.0 * 600.0 * 3.0);
        EXPECT_LT(mean, 4.0) << sceneWindow(int32_t(i)).name << " at " << times[i];
        std::printf("%-22s mean absolute difference %.2f\n", sceneWindow(int32_t(i)).name, mean);

        // The three closing scenes have no inset.
        if (int32_t(i) >= kSceneWindowCount - 3) continue;
        // The inset frame's lines: x 0.4 and 0.9, y -0.9 and -0.4 in the 2D
        // projection (columns 560 and 760, rows 570 and 420 top-down), 3
        // pixels wide; checked at the middle of each side. Where the 800 x 600
        // frame shows the line white the 1600 x 1200 frame shows it white at
        // twice the place, 6 pixels wide. The tunnel keeps the depth test on
        // for its inset: its walls cover parts of the frame, and the lines'
        // inner half ties in depth with the inset picture, so there only the
        // outer half of the thicker line must show.
        const bool depthKept = std::string(sceneWindow(int32_t(i)).name) == "tunnel march";
        struct Side {
            int32_t x, y;
            bool vertical;
        };
        int32_t sidesSeen = 0;
        for (const Side s : {Side{560, 495, true}, Side{760, 495, true}, Side{660, 570, false}, Side{660, 420, false}}) {
            const uint8_t* p = a.at(s.x, s.y);
            if (p[0] + p[1] + p[2] != 765) continue;
            ++sidesSeen;
            int32_t white = 0;
            for (int32_t d = -3; d <= 2; ++d) {
                const uint8_t* q = b.at(s.vertical ? 2 * s.x + d : 2 * s.x, s.vertical ? 2 * s.y : 2 * s.y + d);
                white += q[0] + q[1] + q[2] == 765;
            }
            EXPECT_GE(white, depthKept ? 3 : 6) << name << " 1600 x 1200 at " << 2 * s.x << "," << 2 * s.y;
            // Just outside the thick line the 800 x 600 frame's neighbour shows.
            const uint8_t* outside = b.at(s.vertical ? 2 * s.x - 6 : 2 * s.x, s.vertical ? 2 * s.y : 2 * s.y - 6);
            EXPECT_NE(outside[0] + outside[1] + outside[2], 765) << name << " line no thicker than 6 pixels";
        }
        EXPECT_GE(sidesSeen, 1) << name << ": the inset frame shows at 800 x 600";
    }

    // --supersample 2 at 800 x 600 is the 1600 x 1200 frame box-filtered down.
    const std::string dir = testFolder() + "ss/";
    std::filesystem::create_directories(dir);
    const std::vector<uint32_t> some = {times[3], times[13]};
    std::string out;
    ASSERT_EQ(run("--frame " + timeList(some) + " --step 250 --supersample 2 --art classic --out " + dir + "f%d.png",
                  &out),
              0)
        << out;
    for (uint32_t t : some) {
        const Picture s = readPicture(dir + frameName(t));
        const Picture b = readPicture(large + frameName(t));
        ASSERT_EQ(s.width, 800);
        ASSERT_EQ(b.width, 1600);
        std::vector<uint8_t> reduced(s.rgba.size());
        boxReduce(b.rgba.data(), 800, 600, 2, reduced.data());
        // The PNG drops the frame's alpha; compare colour.
        size_t differing = 0;
        for (size_t k = 0; k < reduced.size(); k += 4)
            for (size_t c = 0; c < 3; ++c) differing += reduced[k + c] != s.rgba[k + c];
        EXPECT_EQ(differing, 0u) << "show time " << t;
    }
}

// Mean of channel c over the frame, and the variance of its 4-neighbour
// Laplacian: the fine detail a picture carries.
struct Detail {
    double mean[3] = {0, 0, 0};
    double laplacian = 0;
};
Detail detailOf(const Picture& p) {
    Detail d;
    double sum = 0, sum2 = 0, n = 0;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            for (int c = 0; c < 3; ++c) d.mean[c] += q[c];
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) continue;
            auto grey = [&](int32_t u, int32_t v) {
                const uint8_t* r = p.at(u, v);
                return (double(r[0]) + r[1] + r[2]) / 3.0;
            };
            const double l = grey(x - 1, y) + grey(x + 1, y) + grey(x, y - 1) + grey(x, y + 1) - 4 * grey(x, y);
            sum += l;
            sum2 += l * l;
            ++n;
        }
    for (double& m : d.mean) m /= double(p.width) * double(p.height);
    d.laplacian = sum2 / n - (sum / n) * (sum / n);
    return d;
}

// From 1200 pixels wide the show reads the detailed images: at 1600 x 1200
// every scene shows the same picture (mean colour within 8 levels of the
// classic images' frame), none with less fine detail, and over the show
// more. (Whole frames hold geometry edges, stars and film scratches that
// no image changes; the crops where an image fills the view gain more.)
TEST_F(SizedFrames, At1600By1200TheDetailedImagesShowTheSamePictureSharper) {
    const std::string classic = render("1600classic", "--size 1600x1200 --art classic"),
                      detailed = render("1600", "--size 1600x1200");
    const std::vector<uint32_t> times = timeInEveryScene();
    double classicDetail = 0, detailedDetail = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const std::string name = frameName(times[i]);
        const Detail a = detailOf(readPicture(classic + name)), b = detailOf(readPicture(detailed + name));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a.mean[c], b.mean[c], 8.0) << sceneWindow(int32_t(i)).name << " channel " << c;
        EXPECT_GE(b.laplacian, 0.98 * a.laplacian) << sceneWindow(int32_t(i)).name;
        classicDetail += a.laplacian;
        detailedDetail += b.laplacian;
        std::printf("%-22s Laplacian variance %.1f classic, %.1f detailed\n", sceneWindow(int32_t(i)).name,
                    a.laplacian, b.laplacian);
    }
    EXPECT_GT(detailedDetail, 1.08 * classicDetail);
}

// Refused before anything renders: exit 2, the reason, and no file. That
// covers what the encoder would refuse only after the render (too large
// for H.264, a frame longer than the show, a sequence name with a second
// %, MP4 into a pipe) and memory held back by an address-space limit.
TEST(RenderSizeRefusals, ExitTwoBeforeAnythingRenders) {
    const std::string path = testFolder() + "refused.png";
    const std::string fifo = testFolder() + "pipe.mp4";
    ASSERT_EQ(system(("rm -f " + fifo + " && mkfifo " + fifo).c_str()), 0);
    struct Case {
        std::string args;
        const char* says;
        std::string prefix = "";  // shell text first (a limit)
    };
    const Case cases[] = {
        {"--frame 1000 --out " + path + " --size 1024x768x", "WIDTHxHEIGHT"},
        {"--frame 1000 --out " + path + " --size 1000x700", "4:3"},
        {"--frame 1000 --out " + path + " --supersample 9", "1, 2, 3 or 4"},
        // 65536 pixels a side is beyond every driver's largest frame.
        {"--frame 1000 --out " + path + " --size 16384x12288 --supersample 4", "largest"},
        {"--export " + testFolder() + "odd.mp4 --end 1 --size 1004x753", "even height"},
        {"--export " + testFolder() + "huge.mp4 --end 1 --size 16384x12288 --pillarbox", "16384 pixels a side"},
        {"--export " + testFolder() + "slow.mkv --end 1 --fps 1/1000000", "longer than the show"},
        {"--export '" + testFolder() + "s%d-%d.png' --end 1", "one %d and no other %"},
        {"--export " + fifo + " --end 1 --size 320x240", "MP4 cannot be written into a pipe"},
        {"--frame 0 --out " + path + " --size 8192x6144", "memory", "ulimit -v 1500000; "},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.args, &out, "", c.prefix), 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.args;
    }
}

// The other headless modes at a size: a gallery frame at 640 x 480,
// supersampled, and a bench that times 800 x 600 and the size in one run.
TEST(SizedModes, GalleryAndBench) {
    const std::string dir = testFolder() + "sizedGallery";
    std::string out;
    ASSERT_EQ(run("--gallery " + dir + " --gallery-times 20000 --step 1000 --size 640x480 --supersample 2", &out), 0)
        << out;
    EXPECT_EQ(readPicture(dir + "/02-warship-at-sea-20000.png").width, 640);
    EXPECT_EQ(readPicture(dir + "/contact-sheet.png").height > 0, true);

    const std::string json = testFolder() + "sizedBench.json";
    ASSERT_EQ(run("--bench --step 5000 --size 640x480 --json " + json, &out), 0) << out;
    EXPECT_NE(out.find("640x480"), std::string::npos) << out;
    EXPECT_NE(out.find("800x600 ms"), std::string::npos) << out;
    const std::string text = readFile(json);
    EXPECT_NE(text.find("\"width\": 640"), std::string::npos) << text;
    EXPECT_NE(text.find("\"median_ms_800x600\""), std::string::npos) << text;
}

// A pillarboxed export: the 640 x 480 picture in the middle of an
// 854 x 480 frame, black bars on both sides.
TEST(PillarboxExport, PictureCentredOnBlack) {
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string dir = testFolder() + "pillar/";
    std::filesystem::create_directories(dir);
    std::string out;
    ASSERT_EQ(run("--export " + dir + "p%d.png --start 20 --end 20.05 --fps 30 --size 640x480 --pillarbox", &out), 0)
        << out;
    const Picture p = readPicture(dir + "p1.png");
    ASSERT_EQ(p.width, 854) << out;
    ASSERT_EQ(p.height, 480);
    int32_t litInBars = 0, litInPicture = 0;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            const bool lit = q[0] + q[1] + q[2] > 0;
            if (x < 107 || x >= 747) litInBars += lit;
            else litInPicture += lit;
        }
    EXPECT_EQ(litInBars, 0);
    EXPECT_GT(litInPicture, 640 * 480 / 2);
}

}  // namespace
