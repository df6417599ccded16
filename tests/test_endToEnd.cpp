// The program as a user runs it: options, exit codes, and a frame written
// headless as a real 800 x 600 PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runProgram.h"
#include "testFolder.h"

namespace {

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
    const std::string path = testFolder() + "frame.png";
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

TEST(EndToEnd, ExportOfTwoSecondsAtTenFramesPerSecond) {
    const std::string dir = testFolder();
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
    const std::string dir = testFolder() + "gallery";
    std::string out;
    ASSERT_EQ(run("--gallery " + dir + " --gallery-times 6500,20000 --step 500", &out), 0) << out;
    std::ifstream a(dir + "/01-satellite-orbit-6500.png"), b(dir + "/02-warship-at-sea-20000.png"),
        sheet(dir + "/contact-sheet.png");
    EXPECT_TRUE(a && b && sheet) << out;
}

TEST(EndToEnd, BenchWritesItsJsonAndPlot) {
    const std::string json = testFolder() + "bench.json";
    const std::string plot = testFolder() + "bench.svg";
    std::string out;
    ASSERT_EQ(run("--bench --step 2000 --json " + json + " --plot " + plot, &out), 0) << out;
    std::ifstream in(json);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"ratio_to_reference\""), std::string::npos);
    EXPECT_NE(text.find("\"end title\""), std::string::npos);
    EXPECT_NE(out.find("median ms"), std::string::npos);
    EXPECT_NE(out.find("warm-up"), std::string::npos) << "the bench warms up as the live show does";
    std::ifstream svgIn(plot);
    const std::string svg((std::istreambuf_iterator<char>(svgIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (const char* scene : {"satellite orbit", "airfield strike", "end title"})
        EXPECT_NE(svg.find(scene), std::string::npos) << scene;
    EXPECT_NE(svg.find("60 Hz"), std::string::npos);
}

// A capture replays only its own scene, primed with the last frame of every
// earlier one; where no random number is drawn it writes the very file a
// replay from show time 0 writes: at the first frame of every scene and
// through the end title. (Step 500 divides every scene's start, so both
// replays draw the same frames inside the scene.)
TEST(EndToEnd, FrameCaptureEqualsExactReplayWhereNothingRandomIsDrawn) {
    std::vector<uint32_t> times = {1, 501};
    for (uint32_t start : {13000u, 33000u, 38000u, 45000u, 53000u, 58000u, 88000u, 91500u, 105000u, 108000u,
                           111000u, 131000u, 135000u, 141000u, 170000u, 175000u, 192000u})
        times.push_back(start + 1);
    for (uint32_t t : {192501u, 195001u, 198501u}) times.push_back(t);
    std::string list;
    for (uint32_t t : times) {
        if (!list.empty()) list += ',';
        list += std::to_string(t);
    }
    const std::string dir = testFolder();
    std::string replayed, exact;
    ASSERT_EQ(run("--frame " + list + " --step 500 --out " + dir + "f%d.png", &replayed), 0) << replayed;
    ASSERT_EQ(run("--frame " + list + " --step 500 --exact --out " + dir + "e%d.png", &exact), 0) << exact;
    int32_t compared = 0;
    for (uint32_t t : times) {
        const std::string line = "(show time " + std::to_string(t) + " ms)";
        const size_t at = replayed.find(line);
        ASSERT_NE(at, std::string::npos) << replayed;
        if (replayed.compare(at + line.size(), 7, "; rando") == 0) continue;  // the generator's position differs
        ++compared;
        const std::string a = readFile(dir + "f" + std::to_string(t) + ".png");
        ASSERT_FALSE(a.empty()) << t;
        EXPECT_TRUE(a == readFile(dir + "e" + std::to_string(t) + ".png")) << "show time " << t;
    }
    EXPECT_GT(compared, 0) << replayed;
}

// Files are written whole or not at all, with the system's reason.
TEST(EndToEnd, WritesThatFailSayWhyAndLeaveNothingBehind) {
    const std::string dir = testFolder() + "writes";
    ASSERT_EQ(system(("mkdir -p " + dir + "/folder.png").c_str()), 0);
    std::string out;
    // A frame bigger than the file-size limit.
    EXPECT_EQ(run("--frame 13001 --out " + dir + "/big.png", &out, "", "ulimit -f 8; "), 1) << out;
    EXPECT_NE(out.find("File too large"), std::string::npos) << out;
    EXPECT_EQ(run("--frame 13001 --out " + dir + "/folder.png", &out), 1) << out;
    EXPECT_NE(out.find("Is a directory"), std::string::npos) << out;
    EXPECT_EQ(run("--frame 13001 --out " + dir + "/no/such/f.png", &out), 1) << out;
    EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
    // The bench refuses an unwritable --json before it plays anything.
    EXPECT_EQ(run("--bench --json " + dir + "/no/such/b.json", &out), 1) << out;
    EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
    EXPECT_EQ(out.find("bench:"), std::string::npos) << out;
    // So does it an unwritable --plot, even with a good --json.
    EXPECT_EQ(run("--bench --json " + dir + "/b.json --plot " + dir + "/no/such/p.svg", &out), 1) << out;
    EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
    EXPECT_EQ(out.find("bench:"), std::string::npos) << out;
    EXPECT_EQ(capture("ls -A " + dir), "folder.png\n") << "no partial or temporary file left";
}

// Ctrl-C or SIGTERM during an export stops the encoder, removes its
// unfinished video and says so.
TEST(EndToEnd, AnInterruptedExportLeavesNoVideo) {
    const std::string dir = testFolder() + "interrupted";
    const std::string video = dir + "/show.mp4";
    ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
    // Wait until frames reach the encoder, then interrupt.
    const std::string script = "cd " + dir + " && { " + binary() + " --export " + video +
                               " --start 13 --end 33 2>err.txt & pid=$!; for i in $(seq 600); do "
                               "grep -q 'frame [1-9]' err.txt 2>/dev/null && break; sleep 0.1; done; "
                               "kill -TERM $pid; wait $pid; echo \"exit $?\"; }";
    const std::string out = capture(script);
    EXPECT_NE(out.find("exit 143"), std::string::npos) << out;
    const std::string err = readFile(dir + "/err.txt");
    EXPECT_NE(err.find("interrupted"), std::string::npos) << err;
    EXPECT_NE(err.find("removed its unfinished output"), std::string::npos) << err;
    EXPECT_EQ(capture("ls -A " + dir), "err.txt\n");
}

// The live show without a display fails at once and names the headless
// modes; a short or unreadable soundtrack is named in one line.
TEST(EndToEnd, NoDisplayAndABadSoundtrackAreNamed) {
    std::string out;
    EXPECT_EQ(run("--window", &out, "", "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; "), 1) << out;
    EXPECT_NE(out.find("--frame"), std::string::npos) << out;
    EXPECT_NE(out.find("--export"), std::string::npos) << out;

    const std::string dir = testFolder() + "music";
    const std::string track = binary().substr(0, binary().rfind('/')) + "/track.mp3";
    ASSERT_EQ(system(("mkdir -p " + dir + "/short " + dir + "/folder/track.mp3 && head -c 10240 " + track + " > " +
                      dir + "/short/track.mp3").c_str()), 0);
    // An offscreen window asked for by name stays allowed; the dummy sound
    // device decodes the music.
    const std::string env = "export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; ";
    EXPECT_EQ(run("--window --start 199.9", &out, dir + "/short", env), 0) << out;
    EXPECT_NE(out.find("shorter than the 200-second show"), std::string::npos) << out;
    EXPECT_EQ(run("--window --start 199.9", &out, dir + "/folder", env), 0) << out;
    EXPECT_NE(out.find("Is a directory"), std::string::npos) << out;
}

}  // namespace
