// dravonteks: the show's entry point; reads the command line and runs the
// mode asked for.
#include <signal.h>

#include <cstdio>
#include <new>
#include <string>

#include "commitInfo.h"  // generated at build time: DRAV_COMMIT
#include "assets/dumpResources.h"
#include "tools/benchmark.h"
#include "app/commandLine.h"
#include "assets/textureCatalogue.h"
#include "tools/frameCapture.h"
#include "platform/trackLookup.h"
#include "tools/gallery.h"
#include "tools/modelSheet.h"
#include "shell/showLoop.h"
#include "tools/videoExport.h"

namespace {

// The picture a headless mode writes: --size (800 x 600 without it) and --supersample.
OutputSize outputSize(const CommandLine& cl) { return {cl.outputWidth(), cl.outputHeight(), cl.supersample}; }

// The music for the modes that play or show the show, named in one line at
// start. --frame plays nothing but names it too, so one quick headless run
// tells whether an install finds its music.
std::string showTrack() {
    const TrackChoice choice = findShowTrack();
    std::fprintf(stderr, "%s\n", trackChoiceLine(choice).c_str());
    return choice.path;
}

// Runs the mode the command line chose; returns the exit code.
int runMode(const CommandLine& cl) {
    switch (cl.mode) {
    case RunMode::Help:
        std::fputs(usageText(), stdout);
        return 0;
    case RunMode::Version:
        std::printf("dravonteks %s (commit %s)\n", DRAV_VERSION, DRAV_COMMIT);
        return 0;
    case RunMode::Frame:
        showTrack();
        return captureFrames(cl.frameTimes, cl.outPath, cl.step(), cl.exact, outputSize(cl));
    case RunMode::Export: {
        ExportRequest request;
        request.path = cl.outPath;
        parseFrameRate(cl.fps, request.rate);
        request.startMs = cl.startMs;
        request.endMs = cl.endMs;
        request.size = outputSize(cl);
        request.pillarbox = cl.pillarbox;
        // A PNG sequence has no sound track: no music to name.
        request.musicPath = containerFor(request.path) != ExportContainer::PngSequence && !cl.noMusic ? showTrack() : "";
        request.crf = cl.crf;
        request.replaceSequence = cl.replaceSequence;
        return exportVideo(request);
    }
    case RunMode::Gallery:
        return runGallery(cl.directory, cl.galleryTimes, cl.step(), outputSize(cl));
    case RunMode::ModelSheet:
        return runModelSheet(cl.directory, cl.outputWidth(), cl.outputHeight());
    case RunMode::Bench:
        return runBenchmark(cl.schedule, {cl.jsonPath, cl.plotPath}, cl.adaptive, cl.outputWidth(), cl.outputHeight());
    case RunMode::DumpResources:
        return dumpResources(cl.directory.c_str());
    case RunMode::Play:
        break;
    }
    ShowOptions options;
    options.display = cl.windowed ? DisplayKind::Windowed : DisplayKind::Fullscreen;
    options.startMs = cl.startMs;
    options.width = cl.width;
    options.height = cl.height;
    options.musicPath = showTrack();
    options.loop = cl.loop;
    options.adapting = cl.fixedSize ? SizeAdapting::Fixed : cl.adaptive ? SizeAdapting::Adaptive : SizeAdapting::Auto;
    options.writePicture = writePng;
    static FrameLog frameLog;  // a few megabytes: static, not on the stack
    if (cl.stats) options.stats = &frameLog;
    const int result = runLiveShow(options);
    if (cl.stats && frameLog.count > 0) std::fputs(liveStatsTable(frameLog).c_str(), stdout);
    if (cl.stats && frameLog.count == 0) std::puts("stats: no frame was shown (the show ended on its loading screen)");
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, reported with the
    // file's name, instead of the signal ending the program mid-file.
    signal(SIGXFSZ, SIG_IGN);
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "dravonteks: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    // Every load from here on reads the image set the user chose.
    setArtChoice(cl.art);
    // Memory the checks could not foresee (a limit they cannot see, the
    // driver's own needs) ends in the same refusal as a size found too
    // large up front, not in an abort.
    try {
        return runMode(cl);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "dravonteks: out of memory: this run needs more memory than the machine or its "
                             "limits (ulimit -v, the cgroup) allow; choose a smaller --size or --supersample\n");
        return 2;
    }
}
