// Exports in pieces: a span whose lead-in plays small equals the same
// frames of a whole-show export, and scripts/farm-export.sh joins pieces
// into the video a single export makes (frames by ffmpeg's framemd5, the
// music decoded), retries a piece once, and stops cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runProgram.h"
#include "testFolder.h"

namespace {

// The frames' hashes of a video's first video stream, in order (the hash
// column of ffmpeg's framemd5, which leaves out the time stamps).
std::vector<std::string> frameHashes(const std::string& video) {
    std::istringstream lines(capture("ffmpeg -v error -i '" + video + "' -map 0:v:0 -f framemd5 - 2>&1"));
    std::vector<std::string> hashes;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        hashes.push_back(line.substr(line.rfind(',') + 1));
    }
    return hashes;
}

// md5 of the decoded audio, and its length in seconds.
std::string audioHash(const std::string& video) {
    return capture("ffmpeg -v error -i '" + video + "' -map 0:a:0 -f md5 - 2>&1");
}

double audioSeconds(const std::string& video) {
    const std::string s = capture("ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 '" +
                                  video + "'");
    return s.empty() ? -1.0 : std::atof(s.c_str());
}

std::string farmScript() {
    const std::string program = binary();
    const std::string build = program.substr(0, program.rfind('/'));
    return build.substr(0, build.rfind('/')) + "/scripts/farm-export.sh";
}

// A whole-show export at `size` and 1 frame a second, lossless, made once per size.
const std::vector<std::string>& wholeShow(const std::string& size) {
    static std::map<std::string, std::vector<std::string>> made;
    auto found = made.find(size);
    if (found != made.end()) return found->second;
    const std::string video = testFolder() + "whole-" + size + ".mkv";
    std::string out;
    EXPECT_EQ(run("--export " + video + " --size " + size + " --fps 1 --crf 0 --no-music", &out), 0) << out;
    return made[size] = frameHashes(video);
}

struct SpanCase {
    const char* what;
    const char* size;
    const char* start;  // whole seconds: frames of a 1 fps export
    uint32_t firstFrame;
};

// Inside scenes that copy the screen and draw random numbers; at 800x600
// the lead-in is the export's own size, above it the small replay and the
// frames drawn again.
const SpanCase kSpans[] = {
    {"tank battle", "800x600", "96", 96},
    {"city flight", "800x600", "151", 151},
    {"Earth's end", "800x600", "173", 173},
    {"tank battle", "1024x768", "96", 96},
    {"sea strike (a mirror fed by the frame before)", "1024x768", "107", 107},
    {"city flight", "1024x768", "151", 151},
    {"Earth's end", "1024x768", "173", 173},
};

TEST(SpanExport, EqualsTheSameFramesOfAWholeShowExport) {
    for (const SpanCase& c : kSpans) {
        SCOPED_TRACE(std::string(c.what) + " at " + c.size);
        const std::vector<std::string>& whole = wholeShow(c.size);
        ASSERT_EQ(whole.size(), 200u);
        const std::string video = testFolder() + "span.mkv";
        const double end = std::atof(c.start) + 2;
        std::string out;
        ASSERT_EQ(run("--export " + video + " --size " + c.size + " --fps 1 --crf 0 --no-music --start " + c.start +
                          " --end " + std::to_string(end),
                      &out),
                  0)
            << out;
        // The lead-in was the cheap one, not a fallback to every frame at the size.
        if (std::string(c.size) != "800x600") {
            EXPECT_NE(out.find("played at 800x600"), std::string::npos) << out;
        }
        const std::vector<std::string> span = frameHashes(video);
        ASSERT_EQ(span.size(), 2u);
        for (size_t k = 0; k < span.size(); ++k) EXPECT_EQ(span[k], whole[c.firstFrame + k]) << "frame " << k;
    }
}

// A folder with a stand-in soundtrack (the export and the farm both find
// ./track.mp3) and a bench file whose city flight costs ten times the rest.
std::string farmFolder() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = testFolder() + "farm/";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=200 '" + dir +
                      "track.mp3'").c_str()),
              0);
    std::FILE* f = std::fopen((dir + "bench.json").c_str(), "w");
    std::fputs("{\n  \"scenes\": [\n"
               "    {\"name\": \"a\", \"start_ms\": 0, \"frames\": 9, \"median_ms\": 2.0, \"p95_ms\": 3},\n"
               "    {\"name\": \"b\", \"start_ms\": 141000, \"frames\": 9, \"median_ms\": 20.0, \"p95_ms\": 3},\n"
               "    {\"name\": \"c\", \"start_ms\": 170000, \"frames\": 9, \"median_ms\": 2.0, \"p95_ms\": 3}]\n}\n",
               f);
    std::fclose(f);
    return dir;
}

const std::string kFarmSpan = " -- --size 320x240 --fps 10 --crf 0 --start 10 --end 30";

// Runs the farm script in the farm folder; returns its exit code.
int farm(const std::string& args, std::string& out, const std::string& env = "") {
    const std::string command = "cd '" + farmFolder() + "' && " + env + " '" + farmScript() + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    out.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool leftovers(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".farm.", 0) == 0) return true;
    return false;
}

TEST(FarmExport, FourLocalPiecesJoinIntoTheSingleExport) {
    const std::string dir = farmFolder();
    std::string out;
    ASSERT_EQ(run("--export single.mp4 --size 320x240 --fps 10 --crf 0 --start 10 --end 30", &out, dir), 0) << out;
    ASSERT_EQ(farm("farm.mp4 --pieces 4 --costs bench.json" + kFarmSpan, out), 0) << out;
    EXPECT_NE(out.find("4/4 pieces done"), std::string::npos) << out;
    const std::vector<std::string> single = frameHashes(dir + "single.mp4");
    ASSERT_EQ(single.size(), 200u);
    EXPECT_EQ(frameHashes(dir + "farm.mp4"), single);
    // One music track laid over the whole: the same samples as the single
    // export's, so no join has a gap or a click.
    EXPECT_NEAR(audioSeconds(dir + "farm.mp4"), 20.0, 0.05);
    EXPECT_EQ(audioHash(dir + "farm.mp4"), audioHash(dir + "single.mp4"));
    EXPECT_FALSE(leftovers(dir));
}

TEST(FarmExport, PiecesAreCutAtFramesByTheBenchsCost) {
    std::string out;
    // 10 fps from 130 s to 150 s: 110 frames at cost 2, then 90 at cost 20.
    ASSERT_EQ(farm("plan.mp4 --pieces 4 --costs bench.json --plan -- --fps 10 --start 130 --end 150", out), 0)
        << out;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // the heading
    std::vector<int> from, to;
    std::vector<double> share;
    while (std::getline(lines, line)) {
        int p = 0, a = 0, b = 0;
        char s[32], e[32];
        double percent = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d .. %d %31s .. %31s %lf", &p, &a, &b, s, e, &percent), 6) << line;
        from.push_back(a);
        to.push_back(b);
        share.push_back(percent);
    }
    ASSERT_EQ(from.size(), 4u) << out;
    EXPECT_EQ(from.front(), 1300);
    EXPECT_EQ(to.back(), 1499);
    for (size_t p = 1; p < from.size(); ++p) EXPECT_EQ(from[p], to[p - 1] + 1) << "pieces meet at a frame";
    for (double s : share) EXPECT_NEAR(s, 25.0, 3.0) << out;
    // Balanced by cost, not by seconds: the cheap first piece holds the most frames.
    EXPECT_GT(to[0] - from[0], 2 * (to[3] - from[3])) << out;
}

// A stand-in program that fails piece `start` (its --start value) the
// first `times` times it is run, and runs the real program otherwise.
std::string failingProgram(const std::string& start, int times) {
    const std::string dir = farmFolder();
    const std::string path = dir + "failing-" + std::to_string(times) + ".sh";
    std::filesystem::remove_all(dir + "failures");
    std::filesystem::create_directories(dir + "failures");
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f,
                 "#!/bin/sh\n"
                 "echo run >> '%sruns'\n"
                 "case \" $* \" in *' --start %s '*)\n"
                 "  n=$(ls '%sfailures' | wc -l)\n"
                 "  if [ \"$n\" -lt %d ]; then touch '%sfailures/'$n; echo 'dravonteks: injected failure' >&2; "
                 "exit 1; fi;;\n"
                 "esac\n"
                 "exec '%s' \"$@\"\n",
                 dir.c_str(), start.c_str(), dir.c_str(), times, dir.c_str(), binary().c_str());
    std::fclose(f);
    chmod(path.c_str(), 0755);
    std::remove((dir + "runs").c_str());
    return path;
}

int runsCounted() {
    std::istringstream lines(readFile(farmFolder() + "runs"));
    int n = 0;
    for (std::string line; std::getline(lines, line);) ++n;
    return n;
}

TEST(FarmExport, APieceThatFailsOnceIsRunAgain) {
    const std::string dir = farmFolder();
    std::string out;
    std::remove((dir + "retried.mp4").c_str());
    ASSERT_EQ(farm("retried.mp4 --pieces 4 --costs bench.json --program " + failingProgram("10.000", 1) + kFarmSpan,
                   out),
              0)
        << out;
    EXPECT_EQ(runsCounted(), 5);
    EXPECT_EQ(frameHashes(dir + "retried.mp4").size(), 200u);
}

TEST(FarmExport, APieceThatFailsTwiceStopsTheFarmWithItsErrorAndNoOutput) {
    const std::string dir = farmFolder();
    std::string out;
    std::remove((dir + "failed.mp4").c_str());
    EXPECT_EQ(farm("failed.mp4 --pieces 4 --jobs 1 --costs bench.json --program " +
                       failingProgram("10.000", 2) + kFarmSpan,
                   out),
              1)
        << out;
    EXPECT_NE(out.find("failed twice"), std::string::npos) << out;
    EXPECT_NE(out.find("injected failure"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir + "failed.mp4"));
    EXPECT_FALSE(leftovers(dir));
    EXPECT_EQ(runsCounted(), 2) << "the farm stops at the second failure, with one job at a time";
}

TEST(FarmExport, AnInterruptStopsEveryPieceAndLeavesNoOutput) {
    const std::string dir = farmFolder();
    std::remove((dir + "stopped.mp4").c_str());
    std::remove((dir + "stopped.log").c_str());
    // Started as a terminal starts it (SIGINT not ignored, as it would be
    // for a shell's background job), then Ctrl-C once pieces write frames.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::FILE* log = std::freopen("stopped.log", "w", stderr);
        if (!log) _exit(127);
        dup2(fileno(stderr), STDOUT_FILENO);
        const std::string script = farmScript();
        execl("/bin/bash", "bash", script.c_str(), "stopped.mp4", "--pieces", "2", "--costs", "bench.json", "--",
              "--size", "320x240", "--fps", "10", "--start", "0", "--end", "120", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool writing = false;
    for (int i = 0; i < 600 && !writing; ++i) {
        usleep(100000);
        writing = readFile(dir + "stopped.log").find("elapsed") != std::string::npos;
    }
    usleep(1500000);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(writing) << readFile(dir + "stopped.log");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130) << readFile(dir + "stopped.log");
    EXPECT_NE(readFile(dir + "stopped.log").find("nothing was written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "stopped.mp4"));
    EXPECT_FALSE(leftovers(dir));
    // No piece goes on after the farm: no program is left writing a piece.
    EXPECT_EQ(capture("pgrep -f -- '--export piece-[0-9]' | wc -l"), "0\n");
}

}  // namespace
