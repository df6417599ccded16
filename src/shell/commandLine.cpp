/*
 * Turns argv into a CommandLine, failing with a message in error. Each option sets a flag, stores
 * its value as given, or checks it through parseWhole, parseSeconds or splitTimes. Mode options
 * overwrite out.mode, so the last one wins, except --help and --version, which return at once.
 * Once every argument is read, the mode's own needs are checked: --frame needs an output name,
 * several frames need %d in it, and an export needs a valid frame rate and an end after the start.
 */
#include "shell/commandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/frameRate.h"

namespace {

// This is the last show time accepted, 200 s, matching parseSeconds' limit.
constexpr uint32_t kLastShowMs = 200000;

// Appends, so a repeated --frame or --gallery-times adds to the earlier times. Every
// comma-separated part must be a whole number up to kLastShowMs: '1500,3000' gives 1500 and 3000,
// while '1500,', '1500,,3000' and an empty text all fail on an empty part.
bool splitTimes(const std::string& text, std::vector<uint32_t>& times) {
    size_t from = 0;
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

}  // namespace

bool parseWhole(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& value) {
    // The digit check rejects signs, spaces and anything else strtoull would skip or accept. At
    // most ten digits keeps the value within unsigned long long, and the range check then refuses
    // anything over hi, such as '4294967296'. Leading zeros pass: '007' is 7.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    value = uint32_t(v);
    return true;
}

bool parseSeconds(const std::string& text, uint32_t& ms) {
    if (text.empty()) return false;
    // Only digits and dots are allowed, so no sign, exponent, hex prefix or 'inf' reaches strtod.
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.') return false;
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    // strtod must use the whole text: '1.2.3' stops at the second dot and '.' converts nothing, so
    // both fail.
    if (errno != 0 || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > 200.0)
        return false;
    // The value is rounded to the nearest millisecond: '12.3456' gives 12346.
    ms = uint32_t(std::llround(seconds * 1000.0));
    return true;
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Fields no option sets keep CommandLine's defaults.
    out = CommandLine{};
    bool haveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the value is never
        // read as an option itself.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        // Returns at once, so options after --help or --version go unread, even unknown ones.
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
            if (!value(v)) return false;
            out.mode = RunMode::Frame;
            if (!splitTimes(v, out.frameTimes)) {
                error = "--frame takes show times in ms (0 to 200000), separated by commas, not '" + v + "'";
                return false;
            }
        } else if (arg == "--out") {
            if (!value(out.outPath)) return false;
            haveOut = true;
        } else if (arg == "--step") {
            if (!value(v)) return false;
            if (!parseWhole(v, 1, 10000, out.stepMs)) {
                error = "--step takes whole milliseconds from 1 to 10000, not '" + v + "'";
                return false;
            }
        } else if (arg == "--exact") {
            out.exact = true;
        } else if (arg == "--export") {
            // Shares outPath with --out, so whichever comes later sets the file.
            if (!value(out.outPath)) return false;
            out.mode = RunMode::Export;
        } else if (arg == "--fps") {
            // The rate is kept as text and checked only for --export, below.
            if (!value(out.fps)) return false;
        } else if (arg == "--end") {
            if (!value(v)) return false;
            if (!parseSeconds(v, out.endMs)) {
                error = "--end takes seconds from 0 to 200, not '" + v + "'";
                return false;
            }
        } else if (arg == "--gallery") {
            if (!value(out.directory)) return false;
            out.mode = RunMode::Gallery;
        } else if (arg == "--gallery-times") {
            if (!value(v)) return false;
            if (!splitTimes(v, out.galleryTimes)) {
                error = "--gallery-times takes show times in ms, separated by commas, not '" + v + "'";
                return false;
            }
        } else if (arg == "--model-sheet") {
            if (!value(out.directory)) return false;
            out.mode = RunMode::ModelSheet;
        } else if (arg == "--bench") {
            out.mode = RunMode::Bench;
        } else if (arg == "--json") {
            if (!value(out.jsonPath)) return false;
        } else if (arg == "--dump-resources") {
            if (!value(out.directory)) return false;
            out.mode = RunMode::DumpResources;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (out.mode == RunMode::Frame) {
        if (!haveOut || out.outPath.empty()) {
            error = "--frame needs --out FILE";
            return false;
        }
        // One file name can hold only one frame unless %d varies it per time.
        if (out.frameTimes.size() > 1 && out.outPath.find("%d") == std::string::npos) {
            error = "with several --frame times, --out needs %d in the file name";
            return false;
        }
    }
    if (out.mode == RunMode::Export) {
        FrameRate rate;
        if (!parseFrameRate(out.fps, rate)) {
            error = "--fps takes a rate such as 30, 60 or 30000/1001, not '" + out.fps + "'";
            return false;
        }
        // An empty span, with end equal to start, is refused too.
        if (out.endMs <= out.startMs) {
            error = "--end must lie after --start";
            return false;
        }
    }
    return true;
}

const char* usageText() {
    return "usage: dravonteks [options]\n"
           "  (no options)            play the show fullscreen\n"
           "  --window                play in an 800 x 600 window\n"
           "  --start SECONDS         begin at that show time (0 to 200)\n"
           "  --frame MS[,MS...]      headless: render those show times as PNG\n"
           "      --out FILE          where to write (FILE needs %d for several times)\n"
           "      --step MS           fixed step of the replay (default 20)\n"
           "      --exact             replay from show time 0, not the scene's start\n"
           "  --export FILE           headless: render the show into a video (.mp4, .mkv,\n"
           "                          or a %d.png sequence) with the music\n"
           "      --fps RATE          frame rate: 30 (default), 60, 30000/1001 ...\n"
           "      --start/--end S     the span to export (default 0 to 200)\n"
           "  --gallery DIR           headless: key frames of every scene and a contact sheet\n"
           "      --gallery-times MS[,MS...]  choose the times instead\n"
           "  --model-sheet DIR       headless: contact sheets of every model (six views,\n"
           "                          with and without the lightmap) and of all images\n"
           "  --bench                 headless: time every scene (--step, default 16)\n"
           "      --json FILE         also write the figures as JSON\n"
           "  --dump-resources DIR    write every embedded resource into DIR\n"
           "  --version               print the version\n"
           "  --help                  this text\n";
}
