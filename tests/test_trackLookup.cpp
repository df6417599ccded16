// Where the music is found: the working folder first, then beside the
// program, then the installed data folder found from the program's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/trackLookup.h"
#include "testFolder.h"

namespace {

TEST(TrackLookup, FirstPlaceHoldingTheTrackWins) {
    const struct {
        const char* name;
        std::string programDir;
        std::set<std::string> present;  // paths the file system holds
        TrackPlace place;
        std::string path;
    } cases[] = {
        {"working folder only", "/opt/d/bin", {"track.mp3"}, TrackPlace::WorkingFolder, "track.mp3"},
        {"working folder before the others", "/opt/d/bin",
         {"track.mp3", "/opt/d/bin/track.mp3", "/opt/d/share/dravonteks/track.mp3"}, TrackPlace::WorkingFolder,
         "track.mp3"},
        {"beside the program before the data folder", "/opt/d/bin",
         {"/opt/d/bin/track.mp3", "/opt/d/share/dravonteks/track.mp3"}, TrackPlace::BesideProgram,
         "/opt/d/bin/track.mp3"},
        {"installed data folder", "/usr/bin", {"/usr/share/dravonteks/track.mp3"}, TrackPlace::DataFolder,
         "/usr/share/dravonteks/track.mp3"},
        {"relocated install", "/home/u/apps/dv/bin", {"/home/u/apps/dv/share/dravonteks/track.mp3"},
         TrackPlace::DataFolder, "/home/u/apps/dv/share/dravonteks/track.mp3"},
        {"program folder with a trailing slash", "/usr/bin/", {"/usr/share/dravonteks/track.mp3"},
         TrackPlace::DataFolder, "/usr/share/dravonteks/track.mp3"},
        {"program in the root folder", "/", {"/share/dravonteks/track.mp3"}, TrackPlace::DataFolder,
         "/share/dravonteks/track.mp3"},
        {"a track elsewhere is not found", "/usr/bin", {"/usr/local/share/dravonteks/track.mp3"},
         TrackPlace::None, ""},
        {"none", "/usr/bin", {}, TrackPlace::None, ""},
        {"program folder unknown: the working folder only", "", {"/usr/share/dravonteks/track.mp3"},
         TrackPlace::None, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const TrackChoice choice = findTrack(c.programDir, [&](const std::string& path) {
            asked.push_back(path);
            return c.present.count(path) > 0;
        });
        EXPECT_EQ(choice.place, c.place) << c.name;
        EXPECT_EQ(choice.path, c.path) << c.name;
        // Looking stops at the first place holding it; without one, every
        // place is asked (only the working folder when the program's is unknown).
        if (c.path.empty())
            EXPECT_EQ(asked.size(), c.programDir.empty() ? 1u : 3u) << c.name;
        else
            EXPECT_EQ(asked.back(), c.path) << c.name;
    }
}

// The start line names the file and its place, or every place looked at.
TEST(TrackLookup, StartLineSaysWhichFileOrWhereItLooked) {
    const auto nothing = [](const std::string&) { return false; };
    const std::string none = trackChoiceLine(findTrack("/opt/d/bin", nothing));
    for (const char* place : {"./track.mp3", "/opt/d/bin/track.mp3", "/opt/d/share/dravonteks/track.mp3"})
        EXPECT_NE(none.find(place), std::string::npos) << place << " in: " << none;
    EXPECT_NE(none.find("silent"), std::string::npos) << none;

    const auto installed = [](const std::string& path) { return path == "/usr/share/dravonteks/track.mp3"; };
    EXPECT_EQ(trackChoiceLine(findTrack("/usr/bin", installed)),
              "music: /usr/share/dravonteks/track.mp3 (the installed data folder)");
}

// On the real file system a folder named track.mp3 counts (the player then
// says why it cannot play it); a dangling link does not.
TEST(TrackLookup, AnythingAtThePathCounts) {
    namespace fs = std::filesystem;
    const std::string dir = testFolder() + "lookup/";
    fs::create_directories(dir + "folder/track.mp3");
    fs::create_directories(dir + "file");
    std::ofstream(dir + "file/track.mp3") << "x";
    fs::create_directories(dir + "dangling");
    fs::create_symlink(dir + "missing.mp3", dir + "dangling/track.mp3");
    EXPECT_TRUE(pathExists(dir + "folder/track.mp3"));
    EXPECT_TRUE(pathExists(dir + "file/track.mp3"));
    EXPECT_FALSE(pathExists(dir + "dangling/track.mp3"));
    EXPECT_FALSE(pathExists(dir + "nothing/track.mp3"));
}

}  // namespace
