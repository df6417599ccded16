#include "tools/benchmark.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "assets/loadingScreen.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "shell/headlessShow.h"
#include "shell/timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A clear and one full-screen quad with a 512 x 512 texture: the cheapest
// frame that still touches every pixel, as a yardstick for this machine.
double referenceFrameMs() {
    constexpr int32_t kReferenceTexture = 2000;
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
    glBindTexture(GL_TEXTURE_2D, kReferenceTexture);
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

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", std::isfinite(v) ? v : 0.0);
    return text;
}

}  // namespace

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
    std::snprintf(line, sizeof line, "renderer: %s, %u threads, step %u ms\n", report.renderer.c_str(),
                  report.threads, report.stepMs);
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

int runBenchmark(uint32_t stepMs, const std::string& jsonPath) {
    BenchReport report;
    report.stepMs = stepMs;
    std::string error;
    if (!startHeadlessShow(error, &report.loadMs)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    report.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    report.threads = std::max(1u, std::thread::hardware_concurrency());
    report.referenceMs = referenceFrameMs();
    for (int32_t i = 0; i < kSceneWindowCount; ++i)
        report.scenes.push_back({sceneWindow(i).name, sceneWindow(i).start, {}});

    rewindShow();
    for (uint32_t t = 0; t <= sceneWindow(kSceneWindowCount - 1).last; t += stepMs) {
        const auto start = Clock::now();
        renderShowFrameAt(t);
        glFinish();
        const double ms = millisecondsSince(start);
        const int32_t w = sceneWindowAt(t);
        if (w >= 0) report.scenes[size_t(w)].frameMs.push_back(ms);
        if (t % 10000 < stepMs) std::fprintf(stderr, "\rbench: show time %3u s", t / 1000);
    }
    std::fprintf(stderr, "\n");
    report.peakRssMb = peakResidentMb();
    stopHeadlessShow();

    std::fputs(benchTable(report).c_str(), stdout);
    if (!jsonPath.empty()) {
        std::ofstream out(jsonPath);
        out << benchJson(report);
        if (!out) {
            std::fprintf(stderr, "dravonteks: cannot write %s\n", jsonPath.c_str());
            return 1;
        }
    }
    return 0;
}
