// atomicFile: files the tools write appear whole or not at all.
//
// Writing goes to a temporary file beside the target (same folder, so the
// final rename stays on one file system), which is renamed over the target
// only when every byte and the close succeeded. On failure the temporary
// file is removed and the error names the system's reason. An interrupt
// (Ctrl-C, SIGTERM) while a temporary file is open removes it too.
//
//   std::string error;
//   if (!checkWritable("bench.json", error)) ...;    // before long work
//   AtomicFile file;
//   if (!file.open("f.png", error)) ...;
//   fwrite(..., file.stream()); ...
//   if (!file.commit(error)) ...;                   // renamed, or removed
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // removes the temporary file unless committed

    bool open(const std::string& path, std::string& error);
    FILE* stream() const { return file_; }
    // Flushes, closes and renames into place; on failure removes the
    // temporary file. `writeErrno`, when not 0, is a write error seen
    // earlier (it makes commit fail with that reason).
    bool commit(std::string& error, int writeErrno = 0);
    void discard();

private:
    std::string path_;
    std::string temporary_;
    FILE* file_ = nullptr;
};

// Writes `data` to `path` through an AtomicFile.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error);

// Creates and removes a temporary file beside `path`: whether the folder
// takes new files. Also refuses a path that names a folder.
bool checkWritable(const std::string& path, std::string& error);

// "cannot write X: reason" for the errno given.
std::string writeError(const std::string& path, int errnoValue);
