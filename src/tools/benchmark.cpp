#include "tools/benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "assets/ids.h"
#include "assets/loadingScreen.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"
#include "platform/outputFile.h"
#include "tools/wholeNumber.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A clear and one full-screen quad with a 512 x 512 texture: the cheapest
// frame that still touches every pixel, as a yardstick for this machine.
double referenceFrameMs() {
    constexpr int32_t kRuns = 200;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex::kLoadingPicture);
    std::vector<double> ms;
    for (int32_t i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawTexturedRectangle(-1, -1, 1, 1);
        glFinish();
        ms.push_back(millisecondsSince(start));
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return frameStats(ms).median;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// The bench's own generator for random schedules (xorshift32).
uint32_t nextInterval(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return 1 + state % 250;
}

constexpr uint32_t kStallMs = 10000;
constexpr uint32_t kStallStepMs = 16;

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", std::isfinite(v) ? v : 0.0);
    return text;
}

}  // namespace

bool parseStepSchedule(const std::string& text, StepSchedule& schedule) {
    schedule = StepSchedule{};
    if (text == "stalls") {
        schedule.kind = StepKind::Stalls;
        return true;
    }
    if (text.rfind("random:", 0) == 0) {
        schedule.kind = StepKind::Random;
        return parseWhole(text.substr(7), 0, 4294967295u, schedule.seed);
    }
    return parseWhole(text, 1, 10000, schedule.stepMs);
}

std::vector<ScheduleRun> scheduleRuns(const StepSchedule& schedule) {
    const uint32_t showLast = sceneWindow(kSceneWindowCount - 1).last;
    std::vector<ScheduleRun> runs;
    if (schedule.kind == StepKind::Fixed) {
        runs.push_back({0, schedule.stepMs, {}});
        for (uint32_t t = 0; t <= showLast; t += schedule.stepMs) runs.back().times.push_back(t);
    } else if (schedule.kind == StepKind::Random) {
        runs.push_back({0, kStallStepMs, {}});
        uint32_t state = schedule.seed * 2654435761u + 0x9e3779b9u;
        if (state == 0) state = 1;
        for (uint32_t t = 0; t <= showLast; t += nextInterval(state)) runs.back().times.push_back(t);
    } else {
        for (int32_t i = 0; i < kSceneWindowCount; ++i) {
            const SceneWindow& w = sceneWindow(i);
            ScheduleRun run{i, kStallStepMs, {}};
            const uint32_t middle = w.start + (w.last - w.start) / 2;
            uint32_t t = w.start + 1;
            for (; t < middle; t += kStallStepMs) run.times.push_back(t);
            run.times.push_back(t);
            t += kStallMs;
            const int32_t landing = sceneWindowAt(t);
            const uint32_t until = landing < 0 ? t : sceneWindow(landing).last;
            for (; t <= until; t += kStallStepMs) run.times.push_back(t);
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

std::string scheduleName(const StepSchedule& schedule) {
    switch (schedule.kind) {
    case StepKind::Fixed: return std::to_string(schedule.stepMs) + " ms";
    case StepKind::Random: return "random:" + std::to_string(schedule.seed);
    case StepKind::Stalls: return "stalls";
    }
    return "?";
}

FrameStats frameStats(std::vector<double>& ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.median = (n % 2) ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    // Nearest-rank 95th percentile.
    const size_t rank = size_t(std::ceil(0.95 * double(n)));
    s.p95 = ms[rank == 0 ? 0 : rank - 1];
    s.max = ms.back();
    return s;
}

std::string benchJson(BenchReport& report) {
    std::string j = "{\n";
    j += "  \"renderer\": " + jsonString(report.renderer) + ",\n";
    j += "  \"threads\": " + std::to_string(report.threads) + ",\n";
    j += "  \"step_ms\": " + std::to_string(report.stepMs) + ",\n";
    j += "  \"schedule\": " + jsonString(report.schedule) + ",\n";
    j += "  \"load_ms\": " + number(report.loadMs) + ",\n";
    j += "  \"peak_rss_mb\": " + number(report.peakRssMb) + ",\n";
    j += "  \"reference_ms\": " + number(report.referenceMs) + ",\n";
    j += "  \"scenes\": [";
    for (size_t i = 0; i < report.scenes.size(); ++i) {
        SceneTiming& s = report.scenes[i];
        const FrameStats st = frameStats(s.frameMs);
        j += i ? ",\n    {" : "\n    {";
        j += "\"name\": " + jsonString(s.name) + ", \"start_ms\": " + std::to_string(s.startMs) +
             ", \"frames\": " + std::to_string(s.frameMs.size()) + ", \"median_ms\": " + number(st.median) +
             ", \"p95_ms\": " + number(st.p95) + ", \"max_ms\": " + number(st.max) +
             ", \"median_fps\": " + number(st.median > 0 ? 1000.0 / st.median : 0.0) +
             ", \"ratio_to_reference\": " + number(report.referenceMs > 0 ? st.median / report.referenceMs : 0.0) +
             "}";
    }
    j += "\n  ]\n}\n";
    return j;
}

std::string benchTable(BenchReport& report) {
    char line[256];
    std::string t;
    std::snprintf(line, sizeof line, "renderer: %s, %u threads, schedule %s\n", report.renderer.c_str(),
                  report.threads, report.schedule.c_str());
    t += line;
    std::snprintf(line, sizeof line, "load %.0f ms, peak memory %.1f MB, reference frame %.3f ms\n",
                  report.loadMs, report.peakRssMb, report.referenceMs);
    t += line;
    std::snprintf(line, sizeof line, "%-22s %8s %6s %10s %9s %9s %9s %8s\n", "scene", "start", "frames",
                  "median ms", "p95 ms", "max ms", "fps", "x ref");
    t += line;
    for (SceneTiming& s : report.scenes) {
        const FrameStats st = frameStats(s.frameMs);
        std::snprintf(line, sizeof line, "%-22s %8.1f %6zu %10.2f %9.2f %9.2f %9.1f %8.1f\n", s.name.c_str(),
                      s.startMs / 1000.0, s.frameMs.size(), st.median, st.p95, st.max,
                      st.median > 0 ? 1000.0 / st.median : 0.0,
                      report.referenceMs > 0 ? st.median / report.referenceMs : 0.0);
        t += line;
    }
    return t;
}

int runBenchmark(const StepSchedule& schedule, const std::string& jsonPath) {
    BenchReport report;
    report.stepMs = schedule.kind == StepKind::Fixed ? schedule.stepMs : kStallStepMs;
    report.schedule = scheduleName(schedule);
    std::string error;
    if (!jsonPath.empty() && !checkWritable(jsonPath, error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    if (!startHeadlessShow(error, &report.loadMs)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    report.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    report.threads = std::max(1u, std::thread::hardware_concurrency());
    report.referenceMs = referenceFrameMs();
    for (int32_t i = 0; i < kSceneWindowCount; ++i)
        report.scenes.push_back({sceneWindow(i).name, sceneWindow(i).start, {}});

    uint32_t shownSecond = ~0u;
    for (const ScheduleRun& run : scheduleRuns(schedule)) {
        primeShowBefore(run.fromWindow, run.primeStep);
        for (uint32_t t : run.times) {
            const auto start = Clock::now();
            renderShowFrameAt(t);
            glFinish();
            const double ms = millisecondsSince(start);
            const int32_t w = sceneWindowAt(t);
            if (w >= 0) report.scenes[size_t(w)].frameMs.push_back(ms);
            if (t / 10000 != shownSecond) {
                shownSecond = t / 10000;
                std::fprintf(stderr, "\rbench: show time %3u s", t / 1000);
            }
        }
    }
    std::fprintf(stderr, "\n");
    report.peakRssMb = peakResidentMb();
    stopHeadlessShow();

    std::fputs(benchTable(report).c_str(), stdout);
    if (!jsonPath.empty() && !writeWholeFile(jsonPath, benchJson(report), error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
