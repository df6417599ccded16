// The offline tools' arithmetic: export's virtual clock, the encoder's
// command, the gallery's times and names, the bench's statistics and JSON.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/benchmark.h"
#include "tools/frameRate.h"
#include "tools/gallery.h"
#include "shell/timeline.h"
#include "tools/videoExport.h"
#include "math/showState.h"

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

// The chart: one band and one label per scene, a line through each scene's
// frames, its median and p95 bars, the refresh line; names made safe for XML.
TEST(Bench, PlotDrawsEveryScene) {
    BenchReport report;
    report.schedule = "16 ms";
    report.referenceMs = 2.0;
    for (int32_t i = 0; i < kSceneWindowCount; ++i) report.scenes.push_back({sceneWindow(i).name, sceneWindow(i).start, {}, {}, {}});
    report.scenes[0].name = "a <b> & c";
    report.scenes[0].frameMs = {10, 12, 50};
    report.scenes[0].frameAt = {1, 17, 33};
    report.scenes[13].frameMs = {8};
    report.scenes[13].frameAt = {135001};
    const std::string svg = benchPlotSvg(report);
    auto count = [&svg](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<polyline"), 2u) << "scenes without frames draw no line";
    EXPECT_EQ(count("rotate(-60)"), size_t(kSceneWindowCount));
    EXPECT_NE(svg.find("a &lt;b&gt; &amp; c"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_NE(svg.find("60 Hz (16.7 ms)"), std::string::npos);
    // A median bar for each scene with frames, and the legend's sample.
    EXPECT_EQ(count("stroke=\"#1a8a3a\" stroke-width=\"2\"/>"), 2u + 1u);
}

// The live show's log as the bench's table: each frame under the scene it
// showed, scenes not reached left out, frames over 1.5 refreshes counted.
TEST(Bench, LiveStatisticsTable) {
    static FrameLog log;
    log.count = 0;
    log.refreshHz = 60;
    auto add = [](uint32_t t, float ms) {
        log.showMs[log.count] = t;
        log.frameMs[log.count] = ms;
        ++log.count;
    };
    for (uint32_t t = 1; t < 200; t += 17) add(t, 16.9f);
    add(210, 33.4f);  // one refresh missed
    add(13001, 16.6f);
    add(199500, 16.6f);  // after the end title: no scene
    const std::string table = liveStatsTable(log);
    EXPECT_NE(table.find("60 Hz"), std::string::npos);
    EXPECT_NE(table.find("> 25.0 ms"), std::string::npos);
    EXPECT_NE(table.find("satellite orbit             0.0     13"), std::string::npos) << table;
    EXPECT_NE(table.find("warship at sea"), std::string::npos);
    EXPECT_EQ(table.find("radar post"), std::string::npos) << "never reached";
    std::vector<double> ms = {16.9, 33.4, 16.6};
    EXPECT_EQ(framesOver(ms, 25.0), 1u);
    EXPECT_EQ(framesOver(ms, 16.7), 2u);
}

// The adaptive rows set each scene's frames over the limit at the fixed
// size, adapted and all at the smallest size side by side, with the shares
// drawn below the full size and below 70 % of its width.
TEST(Bench, AdaptiveRowsSetTheThreeRunsSideBySide) {
    const std::vector<SceneTiming> fixed = {{"dogfight", 38000, {20, 20, 20, 10}, {1, 2, 3, 4}, {}}};
    const std::vector<SceneTiming> adapted = {
        {"dogfight", 38000, {20, 10, 10, 10}, {1, 2, 3, 4}, {800, 640, 480, 800}}};
    const std::vector<SceneTiming> smallest = {{"dogfight", 38000, {10, 10, 10, 20}, {1, 2, 3, 4}, {}}};
    const std::string table = adaptiveRows(adapted, fixed, smallest, 800, 16.7);
    EXPECT_NE(table.find("over at 480"), std::string::npos) << table;
    EXPECT_NE(table.find("dogfight                    4      75.0 %      25.0 %      25.0 %      50.0 %      25.0 %   "
                         "480x360"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("size changes: 3"), std::string::npos) << table;
    // The live statistics have neither of the other runs.
    const std::string live = adaptiveRows(adapted, {}, {}, 800, 16.7);
    EXPECT_EQ(live.find("over at"), std::string::npos) << live;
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
    report.scenes.push_back({"satellite orbit", 0, {4, 9, 4}, {1, 17, 33}, {}});
    const std::string json = benchJson(report);
    for (const char* key : {"\"renderer\"", "\"threads\"", "\"step_ms\"", "\"load_ms\"", "\"peak_rss_mb\"",
                            "\"reference_ms\"", "\"scenes\"", "\"name\"", "\"start_ms\"", "\"frames\"",
                            "\"median_ms\"", "\"p95_ms\"", "\"max_ms\"", "\"median_fps\"",
                            "\"ratio_to_reference\"", "\"frames_over_refresh\"", "\"warm_up_ms\"",
                            "\"warm_up_frames\"", "\"refresh_ms\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    EXPECT_NE(json.find("\"ratio_to_reference\": 2.0000"), std::string::npos);
    EXPECT_NE(json.find("\"frames_over_refresh\": 0,"), std::string::npos) << "4 ms frames are within a refresh";
    EXPECT_NE(json.find("\\\"gpu\\\""), std::string::npos);
    EXPECT_NE(json.find("\"worst_at_ms\": 17,"), std::string::npos) << "the slowest frame's show time";
    EXPECT_NE(json.find("\"frame_times\": [[1, 4.00], [17, 9.00], [33, 4.00]]"), std::string::npos) << json;
    // The table gives median, p95 and worst frame as multiples of the reference.
    const std::string table = benchTable(report);
    EXPECT_NE(table.find("x ref    p95 x    max x"), std::string::npos) << table;
    EXPECT_NE(table.find("2.0      4.5      4.5\n"), std::string::npos) << table;
    // Side by side with 800 x 600, a scene without frames at one size reads "–", not 0.00.
    report.width = 1600;
    report.height = 1200;
    report.composedScenes.push_back({"satellite orbit", 0, {}, {}, {}});
    const std::string sized = benchTable(report);
    EXPECT_NE(sized.find("satellite orbit                   \u2013           4.00        \u2013\n"), std::string::npos)
        << sized;
    // With --adaptive each frame also carries the width it was drawn at.
    report.adaptiveScenes.push_back({"satellite orbit", 0, {20, 9}, {1, 17}, {800, 640}});
    report.smallestScenes.push_back({"satellite orbit", 0, {9, 5}, {1, 17}, {}});
    const std::string adapted = benchJson(report);
    EXPECT_NE(adapted.find("\"frames_over_refresh_adaptive\": 1,"), std::string::npos) << adapted;
    EXPECT_NE(adapted.find("\"frames_over_refresh_smallest\": 0,"), std::string::npos) << adapted;
    EXPECT_NE(adapted.find("\"adaptive_frame_times\": [[1, 20.00, 800], [17, 9.00, 640]]"), std::string::npos)
        << adapted;
}

// Every schedule runs its frames forward in time; a stall schedule gives
// every scene one 10-second interval that starts inside it; a random
// schedule stays within 1 to 250 ms, repeats for a seed and covers the show.
TEST(BenchSchedule, StallsRandomAndFixedSteps) {
    const uint32_t showLast = sceneWindow(kSceneWindowCount - 1).last;
    StepSchedule stalls;
    ASSERT_TRUE(parseStepSchedule("stalls", stalls));
    const std::vector<ScheduleRun> runs = scheduleRuns(stalls);
    ASSERT_EQ(runs.size(), size_t(kSceneWindowCount));
    for (int32_t i = 0; i < kSceneWindowCount; ++i) {
        const ScheduleRun& run = runs[size_t(i)];
        EXPECT_EQ(run.fromWindow, i);
        ASSERT_FALSE(run.times.empty());
        EXPECT_EQ(sceneWindowAt(run.times.front()), i) << "run " << i << " starts inside its scene";
        int32_t stallsInside = 0;
        for (size_t k = 1; k < run.times.size(); ++k) {
            const uint32_t gap = run.times[k] - run.times[k - 1];
            ASSERT_GT(run.times[k], run.times[k - 1]);
            if (gap == 10000) stallsInside += sceneWindowAt(run.times[k - 1]) == i ? 1 : 0;
            else EXPECT_EQ(gap, 16u);
        }
        EXPECT_EQ(stallsInside, 1) << sceneWindow(i).name;
    }

    StepSchedule a, b, c;
    ASSERT_TRUE(parseStepSchedule("random:7", a));
    ASSERT_TRUE(parseStepSchedule("random:7", b));
    ASSERT_TRUE(parseStepSchedule("random:8", c));
    const std::vector<uint32_t> ta = scheduleRuns(a).front().times;
    EXPECT_EQ(ta, scheduleRuns(b).front().times);
    EXPECT_NE(ta, scheduleRuns(c).front().times);
    uint32_t shortest = 1000, longest = 0;
    for (size_t k = 1; k < ta.size(); ++k) {
        shortest = std::min(shortest, ta[k] - ta[k - 1]);
        longest = std::max(longest, ta[k] - ta[k - 1]);
    }
    EXPECT_GE(shortest, 1u);
    EXPECT_LE(longest, 250u);
    EXPECT_LT(shortest, 20u) << "short and long intervals both occur";
    EXPECT_GT(longest, 200u);
    EXPECT_GT(ta.back(), showLast - 250);

    StepSchedule fixed;
    ASSERT_TRUE(parseStepSchedule("33", fixed));
    const std::vector<ScheduleRun> one = scheduleRuns(fixed);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().times.size(), size_t(showLast / 33 + 1));
    EXPECT_EQ(scheduleName(fixed), "33 ms");
    EXPECT_EQ(scheduleName(a), "random:7");

    for (const char* bad : {"0", "random:", "random:x", "stall", "10001", "-5"})
        EXPECT_FALSE(parseStepSchedule(bad, fixed)) << bad;
}

}  // namespace
