// outputFile: putting a file the user named where the user named it.
//
// What the name points at decides how it is written:
// - nothing yet, or a regular file: a temporary file beside it (same folder,
//   so the final rename stays on one file system) is renamed over it only
//   when every byte and the close succeeded; on failure the temporary file
//   is removed and the error names the system's reason, so a failed write
//   never leaves a partial file or harms the file that was there;
// - a symbolic link: followed to its target (through chains and relative
//   links), and the target is written as above; the link stays a link;
// - a device, FIFO or socket (/dev/null, a pipe someone reads): written
//   directly, since renaming over it would replace the device itself;
// - a folder: refused; so is an existing file the user may not write
//   (write-protected), though its folder would allow the rename.
// An interrupt (Ctrl-C, SIGTERM) while a temporary file is open removes it.
// The temporary name never makes a name near the file system's limit too long.
//
//   std::string error;
//   if (!checkWritable("bench.json", error)) ...;    // before long work
//   OutputFile file;
//   if (!file.open("f.png", error)) ...;
//   fwrite(..., file.stream()); ...
//   if (!file.commit(error)) ...;                   // in place, or nothing
#pragma once

#include <cstddef>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

// How a resolved output is written.
enum class OutputKind { Replace, Direct };

struct OutputTarget {
    std::string path;  // the file that is written: links followed
    OutputKind kind = OutputKind::Replace;
};

// Follows links and classifies `path`; refuses a folder (EISDIR) or a link
// chain that does not end (ELOOP), with "cannot write PATH: reason".
bool resolveOutput(const std::string& path, OutputTarget& target, std::string& error);

// A temporary file beside `resolvedPath` whose name ends in `suffix` (and
// holds this process's id; stale ones of killed runs are removed first),
// created empty with the permissions of the file it will replace (a new
// file's when there is none); the name part is shortened so the whole stays
// within the folder's name limit. Returns the open descriptor, or -1 with
// errno set.
int makeTemporaryBeside(const std::string& resolvedPath, const std::string& suffix, std::string& temporary);

// Removes from `folder` the temporary files and folders named PREFIX PID
// ".XXXXXX" SUFFIX whose run (PID) no longer exists, as a SIGKILL leaves
// them, and says so in one line; returns how many went.
int removeStaleTemporaries(const std::string& folder, const std::string& prefix, const std::string& suffix);

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // removes the temporary file unless committed

    bool open(const std::string& path, std::string& error);
    FILE* stream() const { return file_; }
    // Flushes and closes; a replaced file is renamed into place, and on
    // failure its temporary file is removed. `writeErrno`, when not 0, is a
    // write error seen earlier (it makes commit fail with that reason).
    bool commit(std::string& error, int writeErrno = 0);
    void discard();

private:
    std::string path_;       // as the user named it, for messages
    std::string target_;     // the file written in the end
    std::string temporary_;  // empty when written directly
    FILE* file_ = nullptr;
};

// Writes `size` bytes to `path` through an OutputFile.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size, std::string& error);
bool writeWholeFile(const std::string& path, const std::string& data, std::string& error);

// Copies the finished file `from` to `path` as an OutputFile would write it,
// renaming it when it can; `from` is gone afterwards either way.
bool installFile(const std::string& from, const std::string& path, std::string& error);

// Installs the finished files `from[i]` as `to[i]` (links followed) in one
// change, for a sequence that must not mix runs: first every file that is
// there, and every name in `alsoRemove`, is renamed into `asideFolder` (a
// new folder beside them), then the new files are renamed in. A failure,
// or `*stop` becoming non-zero, part way puts every old file back and
// removes the new ones, so the names hold all old files or all new ones;
// `error` then names the failure ("interrupted" for a stop). Devices and
// FIFOs among the names are written last, directly.
bool installFileSet(const std::vector<std::string>& from, const std::vector<std::string>& to,
                    const std::vector<std::string>& alsoRemove, const std::string& asideFolder,
                    const volatile sig_atomic_t* stop, std::string& error);

// Whether `path` can be written, before long work: a new or regular file's
// folder takes a temporary file; a device or FIFO is writable. Refuses a
// folder. Opens nothing that could block.
bool checkWritable(const std::string& path, std::string& error);

// Whether `path` is the file, pipe or device this process's stdout is
// (--out /dev/stdout): then stdout carries nothing else.
bool isStandardOutput(const std::string& path);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (they arrive when it
// ends): a file and the line that reports it happen together or not at all.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

// "cannot write X: reason" for the errno given.
std::string writeError(const std::string& path, int errnoValue);
