// The command line: what is accepted, what is refused, and the file names
// frame capture writes.
#include <gtest/gtest.h>

#include <vector>

#include "app/commandLine.h"
#include "tools/frameCapture.h"

namespace {

// Takes the list by value, so putting the program name in front leaves the caller's list untouched
// and each case lists only its options.
bool parse(std::vector<const char*> args, CommandLine& cl, std::string& error) {
    // parseCommandLine reads argc and argv as main receives them, so the program name must come
    // first.
    args.insert(args.begin(), "dravonteks");
    return parseCommandLine(int(args.size()), args.data(), cl, error);
}

// The same cl is reused across these parses, so checks such as exact being false after an --exact
// run rely on each parse starting again from the defaults.
TEST(CommandLine, AcceptedForms) {
    CommandLine cl;
    std::string error;
    // With no options the show plays fullscreen.
    ASSERT_TRUE(parse({}, cl, error));
    EXPECT_EQ(cl.mode, RunMode::Play);
    EXPECT_FALSE(cl.windowed);

    // --start is given in seconds and may be fractional: 91.5 gives 91500 ms, and "2" below gives
    // 2000.
    ASSERT_TRUE(parse({"--window", "--start", "91.5"}, cl, error));
    EXPECT_TRUE(cl.windowed);
    EXPECT_EQ(cl.startMs, 91500u);
    EXPECT_FALSE(cl.stats);

    ASSERT_TRUE(parse({"--stats", "--window"}, cl, error));
    EXPECT_EQ(cl.mode, RunMode::Play);
    EXPECT_TRUE(cl.stats);

    // Several frame times are separated by commas and need a %d in the --out name; an explicit
    // --step sets the step in milliseconds.
    ASSERT_TRUE(parse({"--frame", "1000,3000", "--out", "f%d.png", "--step", "10", "--exact"}, cl, error));
    EXPECT_EQ(cl.mode, RunMode::Frame);
    EXPECT_EQ(cl.frameTimes, (std::vector<uint32_t>{1000, 3000}));
    EXPECT_EQ(cl.step(), 10u);
    EXPECT_TRUE(cl.exact);

    // Without --step a frame capture steps 20 ms, while the bench below defaults to a fixed 16 ms
    // schedule.
    ASSERT_TRUE(parse({"--frame", "20000", "--out", "f.png"}, cl, error));
    EXPECT_EQ(cl.step(), 20u);
    EXPECT_FALSE(cl.exact);

    ASSERT_TRUE(parse({"--bench", "--plot", "p.svg", "--json", "b.json"}, cl, error));
    EXPECT_EQ(cl.plotPath, "p.svg");
    EXPECT_EQ(cl.jsonPath, "b.json");
    EXPECT_EQ(cl.mode, RunMode::Bench);
    EXPECT_EQ(cl.step(), 16u);
    EXPECT_EQ(cl.schedule.kind, StepKind::Fixed);
    EXPECT_EQ(cl.schedule.stepMs, 16u);

    // A bench schedule is "random:" with a seed, "stalls" or a plain number of milliseconds, and
    // --step may come before the mode it belongs to.
    ASSERT_TRUE(parse({"--step", "random:42", "--bench"}, cl, error)) << error;
    EXPECT_EQ(cl.schedule.kind, StepKind::Random);
    EXPECT_EQ(cl.schedule.seed, 42u);
    ASSERT_TRUE(parse({"--bench", "--step", "stalls"}, cl, error)) << error;
    EXPECT_EQ(cl.schedule.kind, StepKind::Stalls);
    ASSERT_TRUE(parse({"--bench", "--step", "250"}, cl, error)) << error;
    EXPECT_EQ(cl.schedule.stepMs, 250u);
    ASSERT_TRUE(parse({"--gallery", "g", "--step", "100"}, cl, error)) << error;
    EXPECT_EQ(cl.step(), 100u);

    // --fps takes a ratio as well as a whole number, and --end is in seconds like --start: 4 gives
    // 4000 ms; crf defaults to 18.
    ASSERT_TRUE(parse({"--export", "a.mp4", "--fps", "30000/1001", "--start", "2", "--end", "4"}, cl, error));
    EXPECT_EQ(cl.mode, RunMode::Export);
    EXPECT_EQ(cl.startMs, 2000u);
    EXPECT_EQ(cl.endMs, 4000u);
    EXPECT_FALSE(cl.noMusic);
    EXPECT_EQ(cl.crf, 18);

    // A crf of 0 is accepted, while -1 and 52 are refused below; without --art the image set is
    // chosen by size.
    ASSERT_TRUE(parse({"--export", "piece.mp4", "--no-music", "--crf", "0"}, cl, error)) << error;
    EXPECT_TRUE(cl.noMusic);
    EXPECT_EQ(cl.crf, 0);
    EXPECT_EQ(cl.art, ArtChoice::BySize);

    // "hd" picks the detailed set and "classic" the classic one; a play run also accepts --size in
    // WIDTHxHEIGHT form.
    ASSERT_TRUE(parse({"--frame", "1000", "--out", "f.png", "--art", "hd"}, cl, error)) << error;
    EXPECT_EQ(cl.art, ArtChoice::Detailed);
    ASSERT_TRUE(parse({"--art", "classic", "--size", "1600x1200"}, cl, error)) << error;
    EXPECT_EQ(cl.art, ArtChoice::Classic);
}

// The image set follows the render width unless --art names one.
TEST(CommandLine, ImageSetByRenderWidth) {
    // detailed is the set expected for that width and choice.
    struct Case {
        int32_t width;
        ArtChoice choice;
        bool detailed;
    };
    // By size the switch falls between 1199 and 1200 pixels; a named set wins in both directions,
    // classic at 1600 and detailed at 640.
    const Case cases[] = {
        {800, ArtChoice::BySize, false},    {1199, ArtChoice::BySize, false},
        {1200, ArtChoice::BySize, true},    {2880, ArtChoice::BySize, true},
        {1600, ArtChoice::Classic, false},  {640, ArtChoice::Detailed, true},
    };
    for (const Case& c : cases) EXPECT_EQ(detailedSetFor(c.width, c.choice), c.detailed) << c.width;
}

// Covers missing or malformed values, values out of range, options that belong to another mode and
// two modes at once.
TEST(CommandLine, RefusedForms) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--start"},
        {"--start", "abc"},
        {"--start", "-3"},
        {"--start", "201"},
        {"--frame", "1000"},                          // no --out
        {"--frame", "1000,2000", "--out", "f.png"},   // several times need %d
        {"--frame", "1000,,2000", "--out", "f%d.png"},
        {"--frame", "300000", "--out", "f.png"},
        {"--frame", "1000", "--out", "f.png", "--step", "0"},
        {"--frame", "1e3", "--out", "f.png"},
        {"--export", "a.mp4", "--fps", "0"},
        {"--export", "a.mp4", "--fps", "30/0"},
        {"--export", "a.mp4", "--fps", "fast"},
        {"--export", "a.mp4", "--start", "5", "--end", "5"},
        {"--export", "a.mp4", "--crf", "52"},
        {"--export", "a.mp4", "--crf", "-1"},
        {"--export", "a.mp4", "--crf"},
        {"--frame", "1000", "--out", "f.png", "--no-music"},  // only an export leaves the music out
        {"--no-music"},
        {"--gallery", "g", "--gallery-times", "x"},
        // Options of another mode, valid or not, are refused.
        {"--fps", "abc", "--dump-resources", "d"},
        {"--fps", "30", "--dump-resources", "d"},
        {"--frame", "1000", "--out", "f.png", "--json", "b.json"},
        {"--bench", "--exact"},
        {"--bench", "--out", "f.png"},
        {"--window", "--frame", "1000", "--out", "f.png"},
        {"--export", "a.mp4", "--step", "20"},
        {"--gallery", "g", "--end", "5"},
        {"--model-sheet", "m", "--step", "20"},
        {"--gallery-times", "1000"},
        {"--json", "b.json"},
        {"--step", "20"},
        {"--plot", "p.svg"},                            // the live show draws no chart
        {"--bench", "--plot"},
        {"--bench", "--stats"},                         // the bench prints its table anyway
        {"--frame", "1000", "--out", "f.png", "--stats"},
        {"--frame", "1000", "--out", "f%d.png", "--replace-sequence"},  // only an export replaces a sequence
        {"--bench", "--json", "same.out", "--plot", "same.out"},        // one file for two outputs
        // Two modes at once.
        {"--bench", "--gallery", "g"},
        {"--frame", "1000", "--out", "f.png", "--export", "a.mp4"},
        // Schedules only the bench takes, and malformed ones.
        {"--frame", "1000", "--out", "f.png", "--step", "stalls"},
        {"--gallery", "g", "--step", "random:3"},
        {"--bench", "--step", "random:"},
        {"--bench", "--step", "jitter"},
        {"--art", "high"},
        {"--art"},
        {"--dump-resources", "d", "--art", "hd"},  // the dump holds both sets
    };
    // A fresh cl and error for each case keep a message from an earlier case from passing the
    // check.
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        // args[0] is the case's first option, since the program name is added only to parse's own
        // copy.
        EXPECT_FALSE(parse(args, cl, error)) << args[0];
        // Every refusal must explain itself in error.
        EXPECT_FALSE(error.empty());
    }
}

// framePath puts the time in milliseconds where %d stands; a name without %d is used as given,
// which is why several frame times need the pattern.
TEST(FrameCapture, PathPattern) {
    EXPECT_EQ(framePath("f%d.png", 20000), "f20000.png");
    EXPECT_EQ(framePath("f.png", 20000), "f.png");
}

}  // namespace
