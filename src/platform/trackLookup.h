// trackLookup: which "track.mp3" the show plays.
//
// The music is looked for in three places, first found wins:
//   1. the working folder (as the show has always done; named "track.mp3",
//      relative, so every message about it reads as before);
//   2. beside the program (the build folder, or a copy put next to it);
//   3. the installed data folder, <program folder>/../share/dravonteks, so an
//      install under /usr, /usr/local or a relocated prefix finds its music.
// A place counts when anything of that name is there: an unusable file in
// the working folder is still the one chosen, and the player names why it
// cannot play it, rather than quietly reaching past it.
//
//   const TrackChoice choice = findTrack(programFolder(), pathExists);
//   std::fprintf(stderr, "%s\n", trackChoiceLine(choice).c_str());
//   openMusic(choice.path.c_str());      // "" when none was found
#pragma once

#include <functional>
#include <string>

enum class TrackPlace { WorkingFolder, BesideProgram, DataFolder, None };

struct TrackChoice {
    TrackPlace place = TrackPlace::None;
    std::string path;  // the file to open; "" for TrackPlace::None
    // Every place looked at, in order (for the line naming why none plays).
    std::string searched;
};

using PathExists = std::function<bool(const std::string&)>;

// The music's name in every place it is looked for.
inline constexpr const char* kTrackName = "track.mp3";

// Looks in the working folder, then in `programDir` (the folder holding the
// running program, absolute; "" when unknown: only the working folder is
// looked at), then in programDir/../share/dravonteks. `exists` answers
// whether a path names anything.
TrackChoice findTrack(const std::string& programDir, const PathExists& exists);

// The one line the show prints at start: which file plays and from where,
// or where it looked when none is found.
std::string trackChoiceLine(const TrackChoice& choice);

// The folder of the running program (/proc/self/exe resolved), "" when the
// system cannot tell.
std::string programFolder();

// Whether anything (a file, a folder, a link's target) is at `path`.
bool pathExists(const std::string& path);

// The lookup for this process: findTrack(programFolder(), pathExists).
TrackChoice findShowTrack();
