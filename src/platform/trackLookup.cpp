/*
 * Finds the music file. It builds up to three candidate paths, tests each with a caller-supplied
 * existence check and keeps the first hit, recording every miss for the message line.
 * programFolder reads /proc/self/exe to give findTrack its base folder, and pathExists answers
 * with stat. findShowTrack wires these together for the running process.
 */
#include "platform/trackLookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

// "/opt/d/bin/../share/dravonteks" reads better as "/opt/d/share/dravonteks";
// /proc/self/exe has no symbolic links left, so folding ".." is exact.
std::string joined(const std::string& dir, const std::string& rest) {
    return (std::filesystem::path(dir) / rest).lexically_normal().string();
}

const char* placeName(TrackPlace place) {
    switch (place) {
    case TrackPlace::WorkingFolder: return "the working folder";
    case TrackPlace::BesideProgram: return "beside the program";
    case TrackPlace::DataFolder: return "the installed data folder";
    case TrackPlace::None: break;
    }
    return "nowhere";
}

}  // namespace

TrackChoice findTrack(const std::string& programDir, const PathExists& exists) {
    struct Candidate {
        TrackPlace place;
        std::string path;
    };
    // The working-folder candidate is the bare relative name. With an empty programDir it is the
    // only one tried.
    std::vector<Candidate> candidates{{TrackPlace::WorkingFolder, kTrackName}};
    if (!programDir.empty()) {
        candidates.push_back({TrackPlace::BesideProgram, joined(programDir, kTrackName)});
        candidates.push_back(
            {TrackPlace::DataFolder, joined(programDir, std::string("../share/dravonteks/") + kTrackName)});
    }
    TrackChoice choice;
    for (const Candidate& c : candidates) {
        if (exists(c.path)) {
            choice.place = c.place;
            choice.path = c.path;
            return choice;
        }
        // Misses are listed in search order, with the relative one shown as "./track.mp3", e.g.
        // "./track.mp3, /opt/d/track.mp3, /opt/d/share/dravonteks/track.mp3".
        const std::string shown = c.place == TrackPlace::WorkingFolder ? "./" + c.path : c.path;
        choice.searched += (choice.searched.empty() ? "" : ", ") + shown;
    }
    // Nothing found: place stays None, path stays empty, and searched names every candidate.
    return choice;
}

std::string trackChoiceLine(const TrackChoice& choice) {
    if (choice.place == TrackPlace::None)
        return "music: no " + std::string(kTrackName) + " found (looked for " + choice.searched +
               "); the show is silent";
    return "music: " + choice.path + " (" + placeName(choice.place) + ")";
}

std::string programFolder() {
    char self[4096];
    // readlink does not NUL-terminate, so the string is built from the returned length n. A
    // failure (-1) or an empty result gives "".
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    // A program at "/game" has its slash at 0 and keeps "/" as its folder; "/opt/d/bin/x" gives
    // "/opt/d/bin".
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

bool pathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TrackChoice findShowTrack() { return findTrack(programFolder(), pathExists); }
