// Careless and hostile use of the program: odd output paths, exports that
// are stopped or cannot be made, unusable music, a stalled process, a
// display without OpenGL. Nothing is lost and nothing hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runProgram.h"
#include "testFolder.h"

namespace {

std::string freshFolder(const std::string& name) {
    const std::string dir = testFolder() + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

mode_t typeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

bool isPng(const std::string& bytes) { return bytes.compare(0, 4, "\x89PNG") == 0; }

// Seconds a shell script takes.
double timed(const std::string& script, std::string* output = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const std::string text = capture(script);
    if (output) *output = text;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// --frame --out at every kind of name: the picture goes where the name
// leads, the name keeps its kind, a folder is refused.
TEST(BadInput, FrameOutputAtEveryKindOfName) {
    const std::string dir = freshFolder("frame-paths");
    const std::string longName(250, 'n');  // + ".png": 254 characters, legal
    ASSERT_EQ(system(("cd " + dir + " && mkfifo pipe.png && ln -s target.png link.png && mkdir folder.png && "
                      "echo old > existing.png").c_str()), 0);
    const bool devices = system(("mknod " + dir + "/null c 1 3 2>/dev/null").c_str()) == 0;
    struct Case {
        std::string name, arrives;  // where the PNG must be ("" for nowhere to look)
        mode_t type;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"existing.png", "existing.png", S_IFREG, 0, "wrote"},
        {"link.png", "target.png", S_IFLNK, 0, "wrote"},
        {"pipe.png", "from-pipe.png", S_IFIFO, 0, "wrote"},
        {longName + ".png", longName + ".png", S_IFREG, 0, "wrote"},
        {"folder.png", "", S_IFDIR, 1, "Is a directory"},
        {"null", "", S_IFCHR, 0, "wrote"},
    };
    for (const Case& c : cases) {
        if (c.name == "null" && !devices) {
            std::printf("skipped the device case: mknod is not permitted here\n");
            continue;
        }
        const std::string reader = c.type == S_IFIFO ? "timeout 20 cat pipe.png > from-pipe.png & " : "";
        const std::string out = capture("cd " + dir + " && { " + reader + binary() + " --frame 1 --step 1000 --out '" +
                                        c.name + "' 2>&1; echo \"exit $?\"; wait; }");
        EXPECT_NE(out.find("exit " + std::to_string(c.exitCode)), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        if (!c.arrives.empty()) {
            EXPECT_TRUE(isPng(readFile(dir + "/" + c.arrives))) << c.name;
        }
        EXPECT_EQ(typeOf(dir + "/" + c.name), c.type) << c.name;
    }
    EXPECT_EQ(capture("ls -A " + dir + " | grep '^\\.'"), "") << "no temporary file left";
}

// An ffmpeg in `dir`/bin that finishes its file and then takes 5 s more to
// exit, as a slow flush does: an interrupt lands while it finishes.
void makeSlowEncoder(const std::string& dir) {
    const std::string real = capture("command -v ffmpeg");
    ASSERT_FALSE(real.empty()) << "ffmpeg is not installed";
    const std::string script = "#!/bin/sh\ncase \"$*\" in *pipe:0*) " + real.substr(0, real.size() - 1) +
                               " \"$@\" || exit $?; exec sleep 5;; esac\nexec " + real.substr(0, real.size() - 1) +
                               " \"$@\"\n";
    std::filesystem::create_directories(dir + "/bin");
    std::ofstream(dir + "/bin/ffmpeg") << script;
    std::filesystem::permissions(dir + "/bin/ffmpeg", std::filesystem::perms::owner_all);
}

// The IHDR colour type of a PNG: 2 for RGB, 6 for RGBA.
int pngColourType(const std::string& bytes) { return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1; }

// What an export writes beside its target until it is complete: a folder is
// refused, a span without a frame is refused, a stopped export (at the
// replay, at the encoding, while the encoder finishes, before any frame of
// a sequence, into a FIFO nobody reads) leaves every file that was there as
// it was. A run that would hang is killed after 60 s and fails.
TEST(BadInput, ExportsKeepWhatTheyDidNotWrite) {
    const std::string dir = freshFolder("export-keeps");
    ASSERT_EQ(system(("cd " + dir + " && mkdir dir.mp4 seq && echo keep > keep.mp4 && mkfifo fifo.mkv && "
                      "for i in 1 2 3 299 300; do echo old$i > seq/f$i.png; done").c_str()), 0);
    makeSlowEncoder(dir);
    const std::string slow = "PATH=" + dir + "/bin:$PATH ";
    std::string out;
    EXPECT_EQ(run("--export dir.mp4 --end 1", &out, dir), 1) << out;
    EXPECT_NE(out.find("Is a directory"), std::string::npos) << out;
    EXPECT_EQ(typeOf(dir + "/dir.mp4"), mode_t(S_IFDIR));
    for (const char* span : {"--start 199.99 --end 200", "--fps 1/3 --start 10 --end 11"}) {
        EXPECT_EQ(run(std::string("--export empty.mp4 ") + span, &out, dir), 2) << span << ": " << out;
        EXPECT_NE(out.find("no frame"), std::string::npos) << out;
    }
    // Each run is stopped once its stderr shows the stage.
    const struct {
        const char* args;
        const char* stage;
        const char* signal;
        std::string prefix;  // shell text before the program (the slow encoder)
    } stops[] = {
        {"--export keep.mp4 --start 100 --end 110", "replaying", "TERM", ""},
        {"--export keep.mp4 --start 13 --end 33", "frame [1-9]", "TERM", ""},
        {"--export 'seq/f%d.png' --start 100 --end 110", "", "INT", ""},
        {"--export keep.mp4 --size 320x240 --fps 10 --end 0.5", "frame 5/5", "INT", slow},
        {"--export 'seq/f%d.png' --size 320x240 --fps 10 --end 0.5", "frame 5/5", "INT", slow},
        {"--export fifo.mkv --size 320x240 --fps 10 --end 2", "frame [1-9]", "TERM", ""},
    };
    for (const auto& s : stops) {
        const std::string script = "cd " + dir + " && { " + s.prefix + binary() + " " + s.args +
                                   " 2>err.txt & pid=$!; ( sleep 60; kill -KILL $pid ) >/dev/null 2>&1 & watch=$!; " +
                                   "for i in $(seq 900); do grep -q '" + s.stage + "' err.txt 2>/dev/null && break; " +
                                   "sleep 0.1; done; kill -" + s.signal + " $pid; wait $pid; echo \"exit $?\"; " +
                                   "kill $watch 2>/dev/null; }";
        out = capture(script);
        EXPECT_NE(out.find(std::string("exit ") + (s.signal[0] == 'T' ? "143" : "130")), std::string::npos)
            << s.args << ": " << out << readFile(dir + "/err.txt");
        EXPECT_NE(readFile(dir + "/err.txt").find("interrupted"), std::string::npos) << readFile(dir + "/err.txt");
        EXPECT_EQ(readFile(dir + "/keep.mp4"), "keep\n") << s.args;
        EXPECT_EQ(capture("cd " + dir + " && cat seq/f1.png seq/f2.png seq/f3.png seq/f299.png seq/f300.png"),
                  "old1\nold2\nold3\nold299\nold300\n") << s.args;
        EXPECT_EQ(capture("ls -A " + dir + " " + dir + "/seq | grep '^\\.'"), "") << "no temporary output left";
    }
}

// A PNG sequence replaces all old frames or none: a folder named like one
// of its frames is refused before anything renders; frames of an older,
// longer sequence are named in one line, or removed with
// --replace-sequence; the frames are opaque RGB, as --frame writes them.
TEST(BadInput, SequenceExportsReplaceAllFramesOrNone) {
    const std::string dir = freshFolder("sequence");
    ASSERT_EQ(system(("cd " + dir + " && for i in 1 2 3 4 6 7 8; do echo old$i > q$i.png; done && mkdir q5.png")
                         .c_str()), 0);
    const std::string span = " --size 320x240 --fps 10 --end 0.3";
    std::string out;
    EXPECT_EQ(run("--export 'q%d.png' --size 320x240 --fps 10 --end 0.6", &out, dir), 1) << out;
    EXPECT_NE(out.find("q5.png: Is a directory"), std::string::npos) << out;
    EXPECT_EQ(out.find("frame"), std::string::npos) << "refused before rendering: " << out;
    EXPECT_EQ(capture("cd " + dir + " && cat q1.png q2.png q3.png q4.png"), "old1\nold2\nold3\nold4\n");
    ASSERT_EQ(system(("cd " + dir + " && rmdir q5.png && echo old5 > q5.png").c_str()), 0);

    const struct {
        const char* extra;
        const char* says;
        bool leftoversStay;
    } runs[] = {
        {"", "left q4.png to q8.png (5 frames of an older, longer sequence); --replace-sequence removes them", true},
        {" --replace-sequence", "removed q4.png to q8.png (5 frames", false},
    };
    for (const auto& r : runs) {
        ASSERT_EQ(run("--export 'q%d.png'" + span + r.extra, &out, dir), 0) << out;
        EXPECT_NE(out.find(r.says), std::string::npos) << out;
        for (int k = 1; k <= 3; ++k) {
            const std::string frame = readFile(dir + "/q" + std::to_string(k) + ".png");
            EXPECT_TRUE(isPng(frame)) << k;
            EXPECT_EQ(pngColourType(frame), 2) << "frame " << k << " is not opaque RGB";
        }
        EXPECT_EQ(std::filesystem::exists(dir + "/q4.png"), r.leftoversStay) << r.extra;
        EXPECT_EQ(std::filesystem::exists(dir + "/q8.png"), r.leftoversStay) << r.extra;
    }
    EXPECT_EQ(capture("ls -A " + dir + " | grep '^\\.'"), "") << "no staging left";
}

// A write-protected file is the user's "keep this": refused (exit 1,
// "Permission denied") though its folder would allow the rename. Run as an
// unprivileged user, since root writes anything.
TEST(BadInput, WriteProtectedFilesStay) {
    std::string asUser;
    if (geteuid() == 0) {
        if (system("command -v setpriv >/dev/null && id nobody >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv or the user nobody: cannot drop privileges";
        asUser = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    // A folder of its own that the unprivileged user can enter and write.
    std::string dir = "/tmp/drav-protected.XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_EQ(system(("cd " + dir + " && chmod 777 . && for f in keep.png keep.mp4 k2.png; do echo keep > $f; "
                      "chmod 444 $f; done").c_str()), 0);
    if (!asUser.empty() && system((asUser + "test -x " + binary()).c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "the user nobody cannot run " << binary();
    }
    for (const std::string args : {"--frame 1000 --step 1000 --out keep.png",
                                   "--export keep.mp4 --size 320x240 --fps 10 --end 0.2",
                                   "--export 'k%d.png' --size 320x240 --fps 10 --end 0.3"}) {
        const std::string out = capture("cd " + dir + " && " + asUser + binary() + " " + args + " 2>&1; echo \"exit $?\"");
        EXPECT_NE(out.find("Permission denied"), std::string::npos) << args << ": " << out;
        EXPECT_NE(out.find("exit 1"), std::string::npos) << args << ": " << out;
    }
    EXPECT_EQ(capture("cd " + dir + " && cat keep.png keep.mp4 k2.png; ls -A"),
              "keep\nkeep\nkeep\nk2.png\nkeep.mp4\nkeep.png\n");
    std::filesystem::remove_all(dir);
}

// Temporary files a killed run left (SIGKILL: no cleanup) go with the next
// run to the same target, with one line; those of a run still alive stay.
TEST(BadInput, TemporariesOfKilledRunsAreRemoved) {
    const std::string dir = freshFolder("stale");
    const std::string dead = capture("sh -c 'echo $$'");  // a process that has ended
    ASSERT_FALSE(dead.empty());
    const std::string gone = dead.substr(0, dead.size() - 1), alive = std::to_string(getpid());
    ASSERT_EQ(system(("cd " + dir + " && touch .k1000.png." + gone + ".aBcDeF .k1000.png." + alive + ".aBcDeF .v.mp4." +
                      gone + ".aBcDeF.mp4 && mkdir .export." + gone + ".aBcDeF && touch .export." + gone +
                      ".aBcDeF/s1.png").c_str()), 0);
    const struct {
        std::string args;
        std::string stale;  // the name that must be gone
    } runs[] = {
        {"--frame 1000 --step 1000 --out k1000.png", ".k1000.png." + gone + ".aBcDeF"},
        {"--export v.mp4 --size 320x240 --fps 10 --end 0.2", ".v.mp4." + gone + ".aBcDeF.mp4"},
        {"--export 's%d.png' --size 320x240 --fps 10 --end 0.2", ".export." + gone + ".aBcDeF"},
    };
    for (const auto& r : runs) {
        std::string out;
        ASSERT_EQ(run(r.args, &out, dir), 0) << r.args << ": " << out;
        EXPECT_NE(out.find("removed 1 temporary file"), std::string::npos) << r.args << ": " << out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + r.stale)) << r.stale;
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/.k1000.png." + alive + ".aBcDeF")) << "a live run's file was removed";
}

// Music the encoder cannot use (or a file too large to be music) gives a
// silent video with one line saying why; music shorter than the span
// repeats, as in the live show, whatever format it is in.
TEST(BadInput, UnusableMusicGivesASilentExport) {
    const std::string dir = freshFolder("export-music");
    const struct {
        const char* name;
        const char* make;  // shell text making track.mp3
        const char* says;
        bool audio;
    } cases[] = {
        {"folder", "mkdir track.mp3", "cannot open \"track.mp3\" (Is a directory); the video will be silent", false},
        {"empty", ": > track.mp3", "cannot play \"track.mp3\" (the file is empty); the video will be silent", false},
        {"corrupt", "head -c 40000 /dev/urandom > track.mp3", "the video will be silent", false},
        {"short", "ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=3 track.mp3",
         "it repeats from the start", true},
        // A WAV by another name is measured as the WAV it is.
        {"wave", "ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=3 -f wav track.mp3",
         "\"track.mp3\" lasts 3.0 s", true},
        // A sparse tail makes it huge: refused, not read into memory.
        {"huge", "ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=3 track.mp3 && "
                 "truncate -s 300M track.mp3",
         "300 MB; music files over 100 MB are not read); the video will be silent", false},
    };
    for (const auto& c : cases) {
        const std::string here = dir + "/" + c.name;
        ASSERT_EQ(system(("mkdir -p " + here + " && cd " + here + " && " + c.make).c_str()), 0) << c.name;
        std::string out;
        ASSERT_EQ(run("--export v.mp4 --fps 10 --start 4 --end 5", &out, here), 0) << c.name << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        const std::string streams =
            capture("ffprobe -v error -show_entries stream=codec_type,duration -of csv=p=0 " + here + "/v.mp4");
        EXPECT_NE(streams.find("video,1.0"), std::string::npos) << c.name << ": " << streams;
        EXPECT_EQ(streams.find(c.audio ? "audio,1.0" : "audio") != std::string::npos, c.audio)
            << c.name << ": " << streams;
    }
}

// The live show judges the music by its content: a WAV called "track.mp3"
// plays as a WAV (and is measured as one), a file of no known format gets
// one line. The run is ended once the music's line is out.
TEST(BadInput, LiveMusicIsJudgedByItsContent) {
    const std::string dir = freshFolder("live-music");
    const struct {
        const char* name;
        const char* make;  // shell text making track.mp3
        const char* says;
    } cases[] = {
        {"wave", "ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=3 -f wav track.mp3",
         "audio: \"track.mp3\" lasts 3.0 s"},
        {"text", "yes 'not music' | head -c 20000 > track.mp3", "(it is not MP3, WAV, Ogg or FLAC); playing silently"},
    };
    for (const auto& c : cases) {
        const std::string here = dir + "/" + c.name;
        ASSERT_EQ(system(("mkdir -p " + here + " && cd " + here + " && " + c.make).c_str()), 0) << c.name;
        const std::string out = capture("cd " + here + " && { SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                        binary() + " --window 2>err.txt >/dev/null & pid=$!; for i in $(seq 200); "
                                        "do grep -q '^audio' err.txt && break; sleep 0.05; done; kill -TERM $pid; "
                                        "wait $pid; cat err.txt; }");
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        EXPECT_LT(out.size(), 2000u) << c.name << ": one line, not a decoder's warnings: " << out;
    }
}

// The live show, offscreen, with SDL's disk audio driver (which, like a
// real device, stops while the process is stopped): after a 3-second stall
// the music is moved to the show time. The stall comes 7 s in, after the
// loading screen's 5-second minimum.
TEST(BadInput, MusicCatchesUpAfterAStall) {
    const std::string dir = freshFolder("stall");
    const std::string script = "cd " + binary().substr(0, binary().rfind('/')) +
                               " && { SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir +
                               "/audio.raw " + binary() + " --window --start 100 2>" + dir +
                               "/err.txt & pid=$!; sleep 7; kill -STOP $pid; sleep 3; kill -CONT $pid; sleep 2; "
                               "kill -TERM $pid; wait $pid; echo \"exit $?\"; }";
    const std::string out = capture(script);
    const std::string err = readFile(dir + "/err.txt");
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out << err;
    double largest = 0;
    for (size_t at = err.find("the music was "); at != std::string::npos; at = err.find("the music was ", at + 1))
        largest = std::max(largest, std::stod(err.substr(at + 14)));
    EXPECT_GT(largest, 2.5) << err;
    EXPECT_LT(largest, 3.5) << err;
    EXPECT_NE(err.find("s behind the show; moved it to 10"), std::string::npos) << err;
}

// Quitting on the loading screen does not wait for loading, the warm-up
// or the 5-second minimum: SIGTERM (SDL turns it into a quit request) at
// several moments of loading and warming up ends the show within a
// moment, and --stats says no frame was shown.
TEST(BadInput, QuittingWhileLoadingLeavesAtOnce) {
    for (const char* at : {"0.6", "1.5", "3"}) {
        const std::string out = capture(std::string("{ SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + binary() +
                                        " --window --stats 2>&1 & pid=$!; sleep " + at +
                                        "; kill -TERM $pid; sent=$(date +%s%N); wait $pid; code=$?; "
                                        "echo \"exit $code after $(( ($(date +%s%N) - sent) / 1000000 )) ms\"; }");
        EXPECT_NE(out.find("exit 0 after"), std::string::npos) << at << ": " << out;
        EXPECT_NE(out.find("no frame was shown"), std::string::npos) << at << ": " << out;
        const size_t after = out.find(" after ");
        ASSERT_NE(after, std::string::npos) << out;
        // 0.5 s on an idle machine; room for a busy one, far below loading's seconds.
        EXPECT_LT(std::stoi(out.substr(after + 7)), 1500) << "SIGTERM at " << at << " s: " << out;
    }
}

// An X server without GLX: the reason on stderr and a failing exit at once,
// whatever box is shown (nobody clicks it here); the box holds none of the
// caller's descriptors, so a reader of one (here fd 5) is not kept waiting.
TEST(BadInput, NoOpenGlOnTheDisplayFailsAtOnce) {
    if (system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb is not installed";
    const std::string dir = freshFolder("no-glx");
    const std::string script = "cd " + dir + " && { Xvfb -displayfd 3 -extension GLX -nolisten tcp 3>display "
                               "2>/dev/null & x=$!; for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done; "
                               "DISPLAY=:$(cat display) timeout -k 5 30 " + binary() + " --window 2>&1; echo \"exit $?\"; "
                               "( DISPLAY=:$(cat display) timeout -k 5 30 " + binary() + " --window 5>&1 >/dev/null "
                               "2>&1 ) | { timeout 15 cat >/dev/null; echo \"reader $?\"; }; kill $x; wait $x; }";
    std::string out;
    const double seconds = timed(script, &out);
    EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
    EXPECT_NE(out.find("SetPixelFormat failed: "), std::string::npos) << out;
    EXPECT_NE(out.find("reader 0"), std::string::npos) << "a descriptor stayed open in the box: " << out;
    EXPECT_LT(seconds, 25) << out;
}

// A --size larger than the screen: the window is shrunk to fit the screen,
// keeping 4:3, and the render is scaled into it.
TEST(BadInput, LiveWindowFitsTheScreen) {
    if (system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    const std::string dir = freshFolder("fit-screen");
    const std::string script = "cd " + dir + " && { Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display "
                               "2>/dev/null & x=$!; for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done; "
                               "export DISPLAY=:$(cat display); SDL_AUDIODRIVER=dummy " + binary() +
                               " --window --size 1600x1200 >out.txt 2>&1 & pid=$!; for i in $(seq 100); do "
                               "xwininfo -name Dravonteks >win.txt 2>/dev/null && break; sleep 0.1; done; "
                               "kill -TERM $pid; wait $pid; kill $x; wait $x; cat win.txt out.txt; }";
    const std::string out = capture(script);
    EXPECT_NE(out.find("Width: 1024"), std::string::npos) << out;
    EXPECT_NE(out.find("Height: 768"), std::string::npos) << out;
    EXPECT_NE(out.find("rendering at 1600x1200"), std::string::npos) << out;
}

// Messages: which display could not be opened; an empty --json name; the
// lines of an interrupted capture; a bench interrupted with no file open;
// one name for two outputs; a long bad list; --out /dev/stdout into a pipe;
// an interrupted model sheet; a resource dump on a full disk.
TEST(BadInput, MessagesSayWhatHappened) {
    std::string out;
    EXPECT_EQ(run("--window", &out, "", "unset WAYLAND_DISPLAY SDL_VIDEODRIVER; DISPLAY=:99999 "), 1) << out;
    EXPECT_NE(out.find("cannot open the display DISPLAY=':99999'"), std::string::npos) << out;
    EXPECT_EQ(run("--window", &out, "", "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; "), 1) << out;
    EXPECT_NE(out.find("DISPLAY and WAYLAND_DISPLAY are unset"), std::string::npos) << out;
    EXPECT_EQ(run("--bench --json ''", &out), 2) << out;
    EXPECT_NE(out.find("--json needs a file name"), std::string::npos) << out;

    const std::string dir = freshFolder("messages");
    capture("cd " + dir + " && { " + binary() + " --frame 1,199000 --out 'f%d.png' >out.txt 2>&1 & pid=$!; " +
            "for i in $(seq 300); do [ -e f1.png ] && break; sleep 0.1; done; sleep 0.5; kill -TERM $pid; wait; }");
    EXPECT_NE(readFile(dir + "/out.txt").find("wrote f1.png"), std::string::npos) << readFile(dir + "/out.txt");
    capture("cd " + dir + " && { " + binary() + " --bench --json b.json >bench.txt 2>&1 & pid=$!; " +
            "for i in $(seq 300); do grep -q 'bench: show' bench.txt && break; sleep 0.1; done; kill -TERM $pid; "
            "wait; }");
    EXPECT_EQ(readFile(dir + "/bench.txt").find("removed"), std::string::npos) << readFile(dir + "/bench.txt");

    // Refused at once: two outputs with one name; a bad list of times is
    // echoed cut short, not whole.
    for (const std::string& plot : {dir + "/x", dir + "/./x"}) {
        EXPECT_EQ(run("--bench --json " + dir + "/x --plot " + plot, &out), 2) << out;
        EXPECT_NE(out.find("name the same file"), std::string::npos) << out;
    }
    std::string times;
    for (int i = 0; i < 15000; ++i) times += std::to_string(i) + ",";
    EXPECT_EQ(run("--frame " + times + "x --out 'f%d.png'", &out), 2) << out.substr(0, 300);
    EXPECT_NE(out.find("... ("), std::string::npos) << out.substr(0, 300);
    std::string usage;
    run("--help", &usage);
    EXPECT_LT(out.size(), usage.size() + 1000u) << "the list echoed whole";

    // A picture sent to stdout into a pipe: the pipe gets the PNG alone.
    EXPECT_TRUE(isPng(capture(binary() + " --frame 1 --step 1000 --out /dev/stdout 2>/dev/null | head -c 8")));

    // An interrupted model sheet: every sheet on disk has its "wrote" line.
    capture("cd " + dir + " && { " + binary() + " --model-sheet sheets --size 320x240 >sheets.txt 2>&1 & pid=$!; " +
            "for i in $(seq 600); do ls sheets 2>/dev/null | grep -q png && break; sleep 0.05; done; "
            "kill -TERM $pid; wait; }");
    const std::string lines = readFile(dir + "/sheets.txt");
    int sheets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/sheets")) {
        ++sheets;
        EXPECT_NE(lines.find("wrote sheets/" + entry.path().filename().string()), std::string::npos)
            << entry.path() << " without its line: " << lines;
    }
    EXPECT_GT(sheets, 0) << lines;

    // A dump that cannot write its first file leaves no folder behind.
    EXPECT_EQ(run("--dump-resources " + dir + "/dump0", &out, "", "ulimit -f 0; "), 1) << out;
    EXPECT_FALSE(std::filesystem::exists(dir + "/dump0")) << out;
    EXPECT_EQ(run("--dump-resources " + dir + "/dump", &out, "", "ulimit -f 64; "), 1) << out;
    const size_t at = out.find("cannot write ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find(": File too large"), std::string::npos) << out;
    const std::string failed = out.substr(at + 13, out.find(": File too large") - at - 13);
    EXPECT_FALSE(std::filesystem::exists(failed)) << failed << " left partial";
    EXPECT_EQ(capture("ls -A " + dir + "/dump | grep '^\\.'"), "") << "no temporary file left";
}

}  // namespace

namespace {

// Many capture times cost one replay per scene, and every file is the one a
// capture of that time alone writes: times on the replay's grid and between
// two of its steps, several in one scene, in scenes with insets, echoes,
// particles and the end title's attribute pop.
TEST(BadInput, ManyCaptureTimesEqualSingleCaptures) {
    const std::string dir = freshFolder("many-times");
    const std::vector<uint32_t> times = {6500,   6751,   40001,  40137,  41000,  95000,  95001,
                                         146001, 146100, 150000, 172001, 172500, 193001, 195000};
    std::string list, singles;
    for (uint32_t t : times) {
        if (!list.empty()) list += ',';
        list += std::to_string(t);
        singles += binary() + " --frame " + std::to_string(t) + " --step 250 --out s%d.png >/dev/null && ";
    }
    std::string out;
    ASSERT_EQ(run("--frame " + list + " --step 250 --out 'm%d.png'", &out, dir), 0) << out;
    ASSERT_EQ(capture("cd " + dir + " && " + singles + "echo done"), "done\n");
    for (uint32_t t : times) {
        const std::string many = readFile(dir + "/m" + std::to_string(t) + ".png");
        EXPECT_TRUE(isPng(many)) << t;
        EXPECT_TRUE(many == readFile(dir + "/s" + std::to_string(t) + ".png")) << "show time " << t;
    }
}

}  // namespace
