// dravonteks: the show's entry point; reads the command line and runs the
// mode asked for.
#include <signal.h>

#include <cstdio>
#include <string>

#include "assets/dumpResources.h"
#include "tools/benchmark.h"
#include "app/commandLine.h"
#include "tools/frameCapture.h"
#include "tools/gallery.h"
#include "tools/modelSheet.h"
#include "shell/showLoop.h"
#include "tools/videoExport.h"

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
    switch (cl.mode) {
    case RunMode::Help:
        std::fputs(usageText(), stdout);
        return 0;
    case RunMode::Version:
        std::printf("dravonteks %s\n", DRAV_VERSION);
        return 0;
    case RunMode::Frame:
        return captureFrames(cl.frameTimes, cl.outPath, cl.step(), cl.exact);
    case RunMode::Export: {
        ExportRequest request;
        request.path = cl.outPath;
        parseFrameRate(cl.fps, request.rate);
        request.startMs = cl.startMs;
        request.endMs = cl.endMs;
        return exportVideo(request);
    }
    case RunMode::Gallery:
        return runGallery(cl.directory, cl.galleryTimes, cl.step());
    case RunMode::ModelSheet:
        return runModelSheet(cl.directory);
    case RunMode::Bench:
        return runBenchmark(cl.schedule, cl.jsonPath);
    case RunMode::DumpResources:
        return dumpResources(cl.directory.c_str());
    case RunMode::Play:
        break;
    }
    ShowOptions options;
    options.display = cl.windowed ? DisplayKind::Windowed : DisplayKind::Fullscreen;
    options.startMs = cl.startMs;
    return runLiveShow(options);
}
