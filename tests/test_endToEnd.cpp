// The program as a user runs it: options, exit codes, and a frame written
// headless as a real 800 x 600 PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program under test: as CTest names it, else beside the test binary's
// folder (build/tests/dravtests -> build/dravonteks).
std::string binary() {
    if (const char* path = std::getenv("DRAV_BINARY")) return path;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "./dravonteks";
    std::string dir(self, size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/dravonteks";
}

// Runs the program with args (from directory cwd when given) and returns
// its exit code; output collects stdout and stderr.
int run(const std::string& args, std::string* output = nullptr, const std::string& cwd = "") {
    const std::string command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + binary() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(EndToEnd, HelpVersionAndBadOptions) {
    std::string out;
    EXPECT_EQ(run("--help", &out), 0);
    EXPECT_NE(out.find("--frame"), std::string::npos);
    EXPECT_EQ(run("--version", &out), 0);
    EXPECT_NE(out.find("dravonteks"), std::string::npos);
    EXPECT_EQ(run("--no-such-option", &out), 2);
    EXPECT_NE(out.find("usage"), std::string::npos);
    EXPECT_EQ(run("--frame 1000", &out), 2);
}

TEST(EndToEnd, FrameCaptureWritesAn800By600Png) {
    const std::string path = testing::TempDir() + "drav_frame.png";
    std::remove(path.c_str());
    std::string out;
    ASSERT_EQ(run("--frame 20000 --step 250 --out " + path, &out), 0) << out;
    EXPECT_NE(out.find(path), std::string::npos);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<unsigned char> head(33);
    in.read(reinterpret_cast<char*>(head.data()), 33);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(signature, signature + 8, head.begin()));
    EXPECT_EQ(bigEndian(&head[16]), 800u);
    EXPECT_EQ(bigEndian(&head[20]), 600u);
}

// Runs a command without a shell-visible failure; returns its output.
std::string capture(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST(EndToEnd, ExportOfTwoSecondsAtTenFramesPerSecond) {
    const std::string dir = testing::TempDir();
    const std::string video = dir + "drav_export.mp4";
    const std::string music = dir + "track.mp3";
    std::remove(video.c_str());
    // A short tone stands in for the soundtrack; the export trims and lays it in.
    ASSERT_EQ(system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=20 " +
                      music).c_str()), 0);
    std::string out;
    ASSERT_EQ(run("--export " + video + " --fps 10 --start 13 --end 15", &out, dir), 0) << out;
    const std::string probe = capture(
        "ffprobe -v error -count_frames -show_entries stream=codec_type,width,height,nb_read_frames,pix_fmt "
        "-show_entries format=duration -of default=noprint_wrappers=1 " + video);
    EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=800"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=600"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=yuv420p"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=20"), std::string::npos) << probe;
    const size_t at = probe.find("duration=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(probe.substr(at + 9)), 2.0, 0.1);
}

TEST(EndToEnd, ExportRefusesWhatItCannotWrite) {
    std::string out;
    EXPECT_EQ(run("--export /no/such/dir/x.mp4 --end 1", &out), 1);
    EXPECT_NE(out.find("cannot write"), std::string::npos) << out;
    EXPECT_EQ(run("--export x.avi --end 1", &out), 2);
    EXPECT_EQ(run("--export x.mp4 --fps 0", &out), 2);
}

TEST(EndToEnd, GalleryWritesKeyFramesAndASheet) {
    const std::string dir = testing::TempDir() + "drav_gallery";
    std::string out;
    ASSERT_EQ(run("--gallery " + dir + " --gallery-times 6500,20000 --step 500", &out), 0) << out;
    std::ifstream a(dir + "/01-satellite-orbit-6500.png"), b(dir + "/02-warship-at-sea-20000.png"),
        sheet(dir + "/contact-sheet.png");
    EXPECT_TRUE(a && b && sheet) << out;
}

TEST(EndToEnd, BenchWritesItsJson) {
    const std::string json = testing::TempDir() + "drav_bench.json";
    std::string out;
    ASSERT_EQ(run("--bench --step 2000 --json " + json, &out), 0) << out;
    std::ifstream in(json);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"ratio_to_reference\""), std::string::npos);
    EXPECT_NE(text.find("\"end title\""), std::string::npos);
    EXPECT_NE(out.find("median ms"), std::string::npos);
}

}  // namespace
