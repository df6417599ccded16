// The program as a user runs it: options, exit codes, and a frame written
// headless as a real 800 x 600 PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string binary() {
    const char* path = std::getenv("DRAV_BINARY");
    return path ? path : "./dravonteks";
}

int run(const std::string& args, std::string* output = nullptr) {
    const std::string command = binary() + " " + args + " 2>&1";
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

}  // namespace
