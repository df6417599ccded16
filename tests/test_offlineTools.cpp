// The offline tools' arithmetic: export's virtual clock, the encoder's
// command, the gallery's times and names, the bench's statistics and JSON.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/benchmark.h"
#include "tools/frameRate.h"
#include "tools/gallery.h"
#include "shell/timeline.h"
#include "tools/videoExport.h"

namespace {

TEST(FrameRateClock, FrameTimesAtCommonRates) {
    struct Case {
        const char* rate;
        uint64_t frame;
        uint32_t showTime;
    };
    const Case cases[] = {
        {"30", 0, 0},          {"30", 1, 33},         {"30", 2, 66},        {"30", 3, 100},
        {"30", 6000, 200000},  {"60", 1, 16},         {"60", 3, 50},        {"60", 12000, 200000},
        {"30000/1001", 1, 33}, {"30000/1001", 30, 1001}, {"30000/1001", 5994, 199999},
    };
    for (const Case& c : cases) {
        FrameRate rate;
        ASSERT_TRUE(parseFrameRate(c.rate, rate)) << c.rate;
        EXPECT_EQ(frameShowTime(rate, c.frame), c.showTime) << c.rate << " frame " << c.frame;
    }
}

TEST(FrameRateClock, SpanHoldsExactlyTheFramesInside) {
    FrameRate rate;
    ASSERT_TRUE(parseFrameRate("10", rate));
    EXPECT_EQ(firstFrameAtOrAfter(rate, 2000) - firstFrameAtOrAfter(rate, 0), 20u);  // 2 s at 10 fps
    ASSERT_TRUE(parseFrameRate("30000/1001", rate));
    for (uint32_t t : {0u, 1u, 1000u, 1001u, 33367u, 200000u}) {
        const uint64_t k = firstFrameAtOrAfter(rate, t);
        EXPECT_GE(frameShowTime(rate, k), t);
        if (k > 0) {
            EXPECT_LT(frameShowTime(rate, k - 1), t);
        }
    }
    for (const char* bad : {"0", "241", "1/0", "abc", "30/", "-30"}) EXPECT_FALSE(parseFrameRate(bad, rate)) << bad;
}

TEST(VideoExport, ContainersAndTheEncoderCommand) {
    EXPECT_EQ(containerFor("show.mp4"), ExportContainer::Mp4);
    EXPECT_EQ(containerFor("show.MKV"), ExportContainer::Mkv);
    EXPECT_EQ(containerFor("frames/%d.png"), ExportContainer::PngSequence);
    EXPECT_EQ(containerFor("show.avi"), ExportContainer::Unknown);
    EXPECT_EQ(containerFor("show.png"), ExportContainer::Unknown);

    ExportRequest r;
    r.path = "out file; rm -rf x.mp4";  // a name is one argument, never shell text
    const auto args = ffmpegArguments(r, true, 2.0, 3.0);
    EXPECT_EQ(args.front(), "ffmpeg");
    EXPECT_EQ(args.back(), r.path);
    EXPECT_NE(std::find(args.begin(), args.end(), "yuv420p"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "libx264"), args.end());
    const auto ss = std::find(args.begin(), args.end(), "-ss");
    ASSERT_NE(ss, args.end());
    EXPECT_EQ(*(ss + 1), "2.000000");
    EXPECT_EQ(*(ss + 3), "3.000000");
    EXPECT_EQ(*(ss + 5), "track.mp3");
    const auto silent = ffmpegArguments(r, false, 0.0, 3.0);
    EXPECT_EQ(std::find(silent.begin(), silent.end(), "1:a"), silent.end());
}

TEST(Gallery, DefaultTimesAndNames) {
    const std::vector<uint32_t> times = defaultGalleryTimes();
    ASSERT_EQ(times.size(), size_t(3 * kSceneWindowCount));
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(sceneWindowAt(times[i]), int32_t(i / 3)) << times[i];
    EXPECT_EQ(times[0], 3250u);
    EXPECT_EQ(times[1], 6500u);
    EXPECT_EQ(galleryFileName(6500), "01-satellite-orbit-6500.png");
    EXPECT_EQ(galleryFileName(0), "00-no-scene-0.png");
}

TEST(Bench, StatisticsAndJsonKeys) {
    std::vector<double> ms = {5, 1, 4, 2, 3, 100, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const FrameStats s = frameStats(ms);
    EXPECT_DOUBLE_EQ(s.median, 10.5);
    EXPECT_DOUBLE_EQ(s.p95, 19);
    EXPECT_DOUBLE_EQ(s.max, 100);
    std::vector<double> none;
    EXPECT_DOUBLE_EQ(frameStats(none).median, 0);

    BenchReport report;
    report.renderer = "test \"gpu\"";
    report.referenceMs = 2.0;
    report.scenes.push_back({"satellite orbit", 0, {4, 4, 4}});
    const std::string json = benchJson(report);
    for (const char* key : {"\"renderer\"", "\"threads\"", "\"step_ms\"", "\"load_ms\"", "\"peak_rss_mb\"",
                            "\"reference_ms\"", "\"scenes\"", "\"name\"", "\"start_ms\"", "\"frames\"",
                            "\"median_ms\"", "\"p95_ms\"", "\"max_ms\"", "\"median_fps\"",
                            "\"ratio_to_reference\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    EXPECT_NE(json.find("\"ratio_to_reference\": 2.0000"), std::string::npos);
    EXPECT_NE(json.find("\\\"gpu\\\""), std::string::npos);
}

}  // namespace
