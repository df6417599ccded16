/*
 * Turns the program's arguments into a CommandLine in two stages. The first is one pass over argv
 * that fills fields, records each option name in `given`, and fixes the mode at most once. The
 * second runs checks that need the whole line: whether each option fits the mode (through the
 * modeOptions table), --fixed-size against --adaptive, the --step schedule, required folders and
 * files, and the export rate and span. Shared helpers read seconds, lists of times and render
 * sizes. Each failure puts a message in error and returns false, leaving out partly filled;
 * usageText holds the help the caller prints.
 */
#include "app/commandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "tools/frameRate.h"
#include "tools/wholeNumber.h"

namespace {

// The last show time in ms that --frame and --gallery-times take, the same 200 s cap that
// parseSeconds keeps.
constexpr uint32_t kLastShowMs = 200000;

// Appends rather than replaces, so a repeated --frame or --gallery-times adds to the earlier list.
// Each comma-separated part must be a whole number from 0 to kLastShowMs; "5,1000" appends 5 then
// 1000, and one bad part fails the whole call.
bool splitTimes(const std::string& text, std::vector<uint32_t>& times) {
    size_t from = 0;
    // The loop always runs at least once, and a part after a trailing comma is read too. For
    // "10,20": the comma is at 2, so the part is "10" and from becomes 3; then there is no further
    // comma, so the part is "20" and the loop breaks.
    while (from <= text.size()) {
        const size_t comma = text.find(',', from);
        const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        uint32_t t = 0;
        if (!parseWhole(part, 0, kLastShowMs, t)) return false;
        times.push_back(t);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return !times.empty();
}

// A value for an error message: a long one (a list of thousands of times)
// cut to its start, with its length.
std::string echoed(const std::string& value) {
    // For example, a 100-character value shows its first 60 characters followed by "... (100
    // characters)".
    constexpr size_t kShown = 60;
    if (value.size() <= kShown) return value;
    return value.substr(0, kShown) + "... (" + std::to_string(value.size()) + " characters)";
}

// Whether two output names lead to one file (x and ./x, a link and its target).
bool sameFileName(const std::string& a, const std::string& b) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists, following links, and normalises
    // the rest, so output files not yet written still compare. If either call fails, the raw texts
    // are compared instead.
    const auto first = std::filesystem::weakly_canonical(a, error);
    if (error) return a == b;
    const auto second = std::filesystem::weakly_canonical(b, error);
    return error ? a == b : first == second;
}

}  // namespace

// Only digits and '.' pass the first scan, so signs, exponents, spaces, "inf", "nan" and hex are
// refused before strtod. strtod must then use every character, which refuses "." and "1.2.3". For
// example, "12.5" gives 12500.
bool parseSeconds(const std::string& text, uint32_t& ms) {
    if (text.empty()) return false;
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') return false;
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > 200.0)
        return false;
    // The range check above caps the product at 200000, so it fits in uint32_t. Rounding is to the
    // nearest ms: "12.3456" gives 12345.6, which becomes 12346.
    ms = uint32_t(std::llround(seconds * 1000.0));
    return true;
}

// Splits at the first 'x' or 'X'. Each side must be whole and at most 1000000, which keeps w * 3
// and h * 4 well within uint32_t. width and height are written only on success.
bool parseRenderSize(const std::string& text, int32_t& width, int32_t& height, std::string& error) {
    const size_t x = text.find_first_of("xX");
    uint32_t w = 0, h = 0;
    if (x == std::string::npos || !parseWhole(text.substr(0, x), 0, 1000000, w) ||
        !parseWhole(text.substr(x + 1), 0, 1000000, h)) {
        error = "--size takes WIDTHxHEIGHT in whole pixels, such as 1600x1200, not '" + text + "'";
        return false;
    }
    // Zero is refused first because 0x0 meets 3w == 4h. The ratio test is exact: 1600x1200 gives
    // 4800 == 4800, while 1600x1000 fails. Height needs no bounds of its own, since the ratio ties
    // it to the width range (240 to 12288).
    if (w == 0 || h == 0 || w * 3 != h * 4) {
        error = "--size must be 4:3 (640x480, 1200x900, 1440x1080, 1600x1200, 2880x2160 ...), not '" + text + "'";
        return false;
    }
    if (w < 320 || w > 16384) {
        error = "--size takes widths from 320 to 16384, not '" + text + "'";
        return false;
    }
    width = int32_t(w);
    height = int32_t(h);
    return true;
}


namespace {

// Which modes take each option that belongs to a mode.
struct ModeOption {
    const char* name;
    std::initializer_list<RunMode> modes;
};

// Each entry lists every mode that takes the option. No entry lists DumpResources, so any option
// in this table given with --dump-resources is refused.
const ModeOption modeOptions[] = {
    {"--window", {RunMode::Play}},
    {"--start", {RunMode::Play, RunMode::Export}},
    {"--out", {RunMode::Frame}},
    {"--step", {RunMode::Frame, RunMode::Gallery, RunMode::Bench}},
    {"--exact", {RunMode::Frame}},
    {"--fps", {RunMode::Export}},
    {"--end", {RunMode::Export}},
    {"--gallery-times", {RunMode::Gallery}},
    {"--json", {RunMode::Bench}},
    {"--size", {RunMode::Play, RunMode::Frame, RunMode::Export, RunMode::Gallery, RunMode::Bench, RunMode::ModelSheet}},
    {"--supersample", {RunMode::Frame, RunMode::Export, RunMode::Gallery}},
    {"--art", {RunMode::Play, RunMode::Frame, RunMode::Export, RunMode::Gallery, RunMode::Bench, RunMode::ModelSheet}},
    {"--pillarbox", {RunMode::Export}},
    {"--replace-sequence", {RunMode::Export}},
    {"--no-music", {RunMode::Export}},
    {"--crf", {RunMode::Export}},
    {"--plot", {RunMode::Bench}},
    {"--stats", {RunMode::Play}},
    {"--loop", {RunMode::Play}},
    {"--fixed-size", {RunMode::Play}},
    {"--adaptive", {RunMode::Play, RunMode::Bench}},
};

// The name used in error messages. Play has no flag of its own, so it is named by a phrase.
const char* modeName(RunMode mode) {
    switch (mode) {
    case RunMode::Play: return "playing the show";
    case RunMode::Frame: return "--frame";
    case RunMode::Export: return "--export";
    case RunMode::Gallery: return "--gallery";
    case RunMode::ModelSheet: return "--model-sheet";
    case RunMode::Bench: return "--bench";
    case RunMode::DumpResources: return "--dump-resources";
    case RunMode::Help: return "--help";
    case RunMode::Version: return "--version";
    }
    return "?";
}

// Refuses a mode option the chosen mode does not take.
bool optionsFitMode(const std::vector<std::string>& given, RunMode mode, std::string& error) {
    for (const std::string& option : given) {
        for (const ModeOption& m : modeOptions) {
            if (option != m.name) continue;
            bool fits = false;
            for (RunMode allowed : m.modes) fits = fits || allowed == mode;
            if (!fits) {
                error = option + " does not go with " + modeName(mode);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Resets out first, so an object used for an earlier call keeps nothing from it.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    out = CommandLine{};
    // haveOut lets the Frame check tell whether --out was given. --step is kept as text and read
    // after the loop, because its allowed forms depend on the mode, which may be chosen later on
    // the line.
    bool haveOut = false;
    bool haveMode = false;
    std::string stepText;
    bool haveStep = false;
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and advances i, so the loop skips it. At the end of argv it
        // fails with "needs a value". An empty argument is a valid value, which is why --json,
        // --plot and the folder modes check for emptiness themselves.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // A second mode is an error, not a silent override.
        auto chooseMode = [&](RunMode mode) {
            // Choosing the same mode again is allowed: "--frame 1 --frame 2" renders both times,
            // and a second --export replaces the path.
            if (haveMode && out.mode != mode) {
                error = std::string("choose one of ") + modeName(out.mode) + " and " + modeName(mode);
                return false;
            }
            haveMode = true;
            out.mode = mode;
            return true;
        };
        // The name is recorded before its branch runs, so optionsFitMode sees every option that
        // parsed, whatever the order.
        given.push_back(arg);
        std::string v;
        // Help and Version return at once. Later arguments are never read and no later check runs,
        // so "--frame 1 --help" yields Help, while an error earlier on the line has already
        // returned false.
        if (arg == "--help" || arg == "-h") {
            out.mode = RunMode::Help;
            return true;
        } else if (arg == "--version") {
            out.mode = RunMode::Version;
            return true;
        } else if (arg == "--window") {
            out.windowed = true;
        } else if (arg == "--start") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.startMs)) {
                error = "--start takes seconds from 0 to 200, not '" + v + "'";
                return false;
            }
        } else if (arg == "--frame") {
            // The value is read before the mode is chosen, so a missing value is reported ahead of
            // a clash with another mode.
            if (!value(v) || !chooseMode(RunMode::Frame)) return false;
            if (!splitTimes(v, out.frameTimes)) {
                error = "--frame takes show times in ms (0 to 200000), separated by commas, not '" + echoed(v) + "'";
                return false;
            }
        } else if (arg == "--out") {
            // --out and --export both fill outPath. They never meet, because the table refuses
            // --out in every mode but Frame.
            if (!value(out.outPath)) return false;
            haveOut = true;
        } else if (arg == "--step") {
            if (!value(stepText)) return false;
            haveStep = true;
        } else if (arg == "--exact") {
            out.exact = true;
        } else if (arg == "--export") {
            if (!value(out.outPath) || !chooseMode(RunMode::Export)) return false;
        } else if (arg == "--fps") {
            // The rate is kept as text and validated only after the loop, and only in Export mode,
            // the one mode that takes --fps.
            if (!value(out.fps)) return false;
        } else if (arg == "--end") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.endMs)) {
                error = "--end takes seconds from 0 to 200, not '" + v + "'";
                return false;
            }
        } else if (arg == "--gallery") {
            // --gallery, --model-sheet and --dump-resources share directory. Only one mode can be
            // chosen, so one never overwrites another's folder.
            if (!value(out.directory) || !chooseMode(RunMode::Gallery)) return false;
        } else if (arg == "--gallery-times") {
            if (!value(v)) return false;
            if (!splitTimes(v, out.galleryTimes)) {
                error = "--gallery-times takes show times in ms, separated by commas, not '" + echoed(v) + "'";
                return false;
            }
        } else if (arg == "--model-sheet") {
            if (!value(out.directory) || !chooseMode(RunMode::ModelSheet)) return false;
        } else if (arg == "--bench") {
            if (!chooseMode(RunMode::Bench)) return false;
        } else if (arg == "--json") {
            if (!value(out.jsonPath)) return false;
            if (out.jsonPath.empty()) {
                error = "--json needs a file name";
                return false;
            }
        } else if (arg == "--size") {
            // parseRenderSize writes its own message into error.
            if (!value(v) || !parseRenderSize(v, out.width, out.height, error)) return false;
        } else if (arg == "--supersample") {
            if (!value(v)) return false;
            uint32_t n = 0;
            if (!parseWhole(v, 1, 4, n)) {
                error = "--supersample takes 1, 2, 3 or 4, not '" + v + "'";
                return false;
            }
            out.supersample = int32_t(n);
        } else if (arg == "--art") {
            if (!value(v)) return false;
            // The match is exact and case-sensitive: "HD" is refused.
            if (v == "classic") {
                out.art = ArtChoice::Classic;
            } else if (v == "hd") {
                out.art = ArtChoice::Detailed;
            } else {
                error = "--art takes classic or hd, not '" + v + "'";
                return false;
            }
        } else if (arg == "--pillarbox") {
            out.pillarbox = true;
        } else if (arg == "--replace-sequence") {
            out.replaceSequence = true;
        } else if (arg == "--no-music") {
            out.noMusic = true;
        } else if (arg == "--crf") {
            if (!value(v)) return false;
            uint32_t crf = 0;
            if (!parseWhole(v, 0, 51, crf)) {
                error = "--crf takes a quality from 0 (lossless) to 51, not '" + v + "'";
                return false;
            }
            out.crf = int32_t(crf);
        } else if (arg == "--plot") {
            if (!value(out.plotPath)) return false;
            if (out.plotPath.empty()) {
                error = "--plot needs a file name";
                return false;
            }
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--loop") {
            out.loop = true;
        } else if (arg == "--fixed-size") {
            out.fixedSize = true;
        } else if (arg == "--adaptive") {
            out.adaptive = true;
        } else if (arg == "--dump-resources") {
            if (!value(out.directory) || !chooseMode(RunMode::DumpResources)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Mode fit is checked before the other rules, so an option that does not fit is reported ahead
    // of any problem with its value.
    if (!optionsFitMode(given, out.mode, error)) return false;
    if (out.fixedSize && out.adaptive) {
        error = "--fixed-size and --adaptive ask for opposite things; give one";
        return false;
    }
    // parseStepSchedule reads the text. Outside Bench only a fixed step is accepted, so "random:7"
    // fails there with the shorter message. stepMs copies the parsed step so that step() returns
    // it.
    if (haveStep) {
        const bool bench = out.mode == RunMode::Bench;
        if (!parseStepSchedule(stepText, out.schedule) || (!bench && out.schedule.kind != StepKind::Fixed)) {
            error = bench ? "--step takes whole milliseconds from 1 to 10000, random:SEED or stalls, not '" +
                                stepText + "'"
                          : "--step takes whole milliseconds from 1 to 10000, not '" + stepText + "'";
            return false;
        }
        out.stepMs = out.schedule.stepMs;
    }
    // With no --step, a fixed schedule takes the mode's default from step(): 16 ms in Bench,
    // kDefaultReplayStepMs otherwise.
    if (out.schedule.kind == StepKind::Fixed) out.schedule.stepMs = out.step();
    // An empty folder name given as "" passes value() and is refused here.
    if ((out.mode == RunMode::Gallery || out.mode == RunMode::ModelSheet || out.mode == RunMode::DumpResources) &&
        out.directory.empty()) {
        error = std::string(modeName(out.mode)) + " needs a folder name";
        return false;
    }
    if (out.mode == RunMode::Frame) {
        if (!haveOut || out.outPath.empty()) {
            error = "--frame needs --out FILE";
            return false;
        }
        // One time needs no %d. With "--frame 100,200", the name "shot.png" is refused and
        // "shot%d.png" passes.
        if (out.frameTimes.size() > 1 && out.outPath.find("%d") == std::string::npos) {
            error = "with several --frame times, --out needs %d in the file name";
            return false;
        }
    }
    // Checked only when both files are named in Bench mode, which is the only mode that takes
    // either option.
    if (out.mode == RunMode::Bench && !out.jsonPath.empty() && !out.plotPath.empty() &&
        sameFileName(out.jsonPath, out.plotPath)) {
        error = "--json and --plot name the same file '" + out.jsonPath + "'; one would overwrite the other";
        return false;
    }
    // The parsed rate is not kept; the value in out.fps is known to parse for the caller.
    if (out.mode == RunMode::Export) {
        FrameRate rate;
        if (!parseFrameRate(out.fps, rate)) {
            error = "--fps takes a rate such as 30, 60 or 30000/1001, not '" + out.fps + "'";
            return false;
        }
        // The defaults span 0 to 200000, so "--start 200" alone fails, as does "--start 10 --end
        // 10".
        if (out.endMs <= out.startMs) {
            error = "--end must lie after --start";
            return false;
        }
    }
    return true;
}

// A single literal built from adjacent strings. The program prints it for --help and after every
// parse error.
const char* usageText() {
    return "usage: dravonteks [options]\n"
           "  (no options)            play the show fullscreen\n"
           "  --window                play in a window (800 x 600, or --size)\n"
           "  --start SECONDS         begin at that show time (0 to 200)\n"
           "  --size WxH              render at this 4:3 size (640x480, 1200x900, 1440x1080,\n"
           "                          1600x1200, 2880x2160 ...; width 320 to 16384), in every\n"
           "                          mode but --dump-resources. Headless modes default to\n"
           "                          800x600. Playing, the default is the largest 4:3 size\n"
           "                          that fits the screen or window on a hardware renderer\n"
           "                          (it follows the window when resized) and 800x600 on a\n"
           "                          software one; with --size the render keeps its size\n"
           "                          and is scaled into the window. 4:3 with black bars.\n"
           "  --art classic|hd        the image set: classic (the images at their own size)\n"
           "                          or hd (every image painted at 4 x the size, sharper\n"
           "                          close up). Without it the show uses hd from a render\n"
           "                          width of 1200 pixels and classic below\n"
           "  --stats                 at the end (or on Escape) print each scene's frame\n"
           "                          times: frames, median, p95, worst, frames over a refresh\n"
           "  --loop                  when the show ends, play it again from the start (no\n"
           "                          second loading screen) until Escape\n"
           "  --adaptive              draw below the render size (down to 60 % of its width)\n"
           "                          while frames run late, scaled up to the window; the\n"
           "                          default on a software renderer. With --bench: time the\n"
           "                          schedule again with it, beside the fixed size, and\n"
           "                          once more all at the smallest size (what no size fixes)\n"
           "  --fixed-size            always draw at the render size\n"
           "  --frame MS[,MS...]      headless: render those show times as PNG\n"
           "      --out FILE          where to write (FILE needs %d for several times)\n"
           "      --step MS           fixed step of the replay (default 20)\n"
           "      --exact             replay from show time 0, not the scene's start\n"
           "                          Without --exact the replay first plays the last frame\n"
           "                          every earlier scene draws at this step, in order, so\n"
           "                          what they leave behind (the last inset, clear colour,\n"
           "                          depth function, texture state, echo parity) is there;\n"
           "                          it leaves out the random generator's position, which\n"
           "                          starts the scene where loading left it. Where nothing\n"
           "                          random is drawn yet, the frame equals --exact's.\n"
           "      --supersample N     render N x the size (N 1 to 4) and box-filter it down\n"
           "                          (anti-aliased; also for --export and --gallery)\n"
           "  --export FILE           headless: render the show into a video (.mp4, .mkv,\n"
           "                          or a %d.png sequence) with the music\n"
           "      --fps RATE          frame rate: 30 (default), 60, 30000/1001 ...\n"
           "      --start/--end S     the span to export (default 0 to 200)\n"
           "      --pillarbox         the 4:3 picture centred on black in a 16:9 frame\n"
           "                          1080p:  --export show.mp4 --size 1440x1080 --pillarbox\n"
           "                                  --supersample 2  (1920x1080 video)\n"
           "                          4K:     --export show.mp4 --size 2880x2160 --pillarbox\n"
           "                                  --supersample 2  (3840x2160 video)\n"
           "      --replace-sequence  a %d.png sequence also removes the frames an older,\n"
           "                          longer sequence left after its last\n"
           "      --no-music          the video alone, without the sound track\n"
           "      --crf Q             H.264 quality: 0 (lossless) to 51, default 18\n"
           "  --gallery DIR           headless: key frames of every scene and a contact sheet\n"
           "      --gallery-times MS[,MS...]  choose the times instead\n"
           "  --model-sheet DIR       headless: contact sheets of every model (six views,\n"
           "                          with and without the lightmap) and of all images\n"
           "  --bench                 headless: time every scene (with --size: at 800x600\n"
           "                          and at the size in one run, side by side)\n"
           "      --step SCHEDULE     frame intervals: MS (default 16), random:SEED (seeded\n"
           "                          intervals of 1 to 250 ms), or stalls (16 ms steps and\n"
           "                          one 10-second stall inside every scene)\n"
           "      --json FILE         also write the figures as JSON\n"
           "      --plot FILE.svg     also draw the frame times over the show as a chart\n"
           "  --dump-resources DIR    write every embedded resource into DIR\n"
           "  --version               print the version and the commit it was built from\n"
           "  --help                  this text\n"
           "Keys while playing:\n"
           "  Space                   pause / resume (picture, clock and music hold)\n"
           "  Right / Left            seek 5 s on / back (with Shift: 30 s)\n"
           "  Page Down / Page Up     the next scene / this scene's start (twice within a\n"
           "                          second: the scene before)\n"
           "  Home                    back to the start of the show\n"
           "  F, F11 or Alt+Enter     fullscreen / window\n"
           "  S or F12                screenshot: the frame at the render size as\n"
           "                          dravonteks-SSS.MMMs.png in the working folder\n"
           "  Escape                  end the show\n"
           "An option that belongs to another mode is refused. A size that is not 4:3,\n"
           "beyond the driver's largest frame or texture, or beyond the memory free is\n"
           "refused before anything renders (exit 2).\n";
}
