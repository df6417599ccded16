/*
 * Writes a file so that readers see either the old contents or the complete new ones. open makes a
 * temporary beside the target with mkstemp, the caller writes to stream(), and commit flushes,
 * syncs, closes and renames it over the target; a failure or discard removes the temporary. A
 * signal handler, installed once, removes the latest pending temporary on interrupt, reading its
 * name from a fixed buffer guarded by a flag. The destructor discards, so an AtomicFile dropped
 * without commit leaves no file behind.
 */
#include "tools/atomicFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The temporary file an interrupt must remove; kept in a fixed buffer the
// signal handler may read.
char pendingTemporary[4096];
// Set only while pendingTemporary holds a complete name, so the handler never unlinks a
// half-copied path.
volatile sig_atomic_t pendingSet = 0;
bool handlersInstalled = false;

// Uses only unlink, write and _exit, so it makes no library calls that may not run inside a
// handler; the exit status follows the shell convention, 130 for SIGINT (2).
void removePendingAndExit(int signal) {
    if (pendingSet) unlink(pendingTemporary);
    const char message[] = "\ndravonteks: interrupted; removed the unfinished file\n";
    const ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(128 + signal);
}

// Runs once per process; a signal whose disposition is not SIG_DFL, including one set to SIG_IGN,
// keeps it.
void installInterruptHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = removePendingAndExit;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        // Leave a handler someone else installed (export has its own).
        if (old.sa_handler == SIG_DFL) sigaction(s, &action, nullptr);
    }
}

// The handler knows only the temporary set last. A name too long for the buffer is truncated by
// snprintf, so the flag stays 0 and nothing is unlinked on interrupt.
void setPending(const std::string& temporary) {
    pendingSet = 0;
    std::snprintf(pendingTemporary, sizeof pendingTemporary, "%s", temporary.c_str());
    pendingSet = temporary.size() < sizeof pendingTemporary ? 1 : 0;
}

// "out/a.bin" gives "out", "/a.bin" gives "/", and "a.bin" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string writeError(const std::string& path, int errnoValue) {
    return "cannot write " + path + ": " + std::strerror(errnoValue);
}

AtomicFile::~AtomicFile() { discard(); }

// Any earlier temporary is discarded first. The temporary ".name.XXXXXX" sits in the target's
// folder, so the final rename stays on one filesystem.
bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = writeError(path, EISDIR);
        return false;
    }
    installInterruptHandlers();
    path_ = path;
    temporary_ = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    const int fd = mkstemp(temporary_.data());
    if (fd < 0) {
        error = writeError(path, errno);
        temporary_.clear();
        return false;
    }
    // mkstemp creates the file 0600; this widens it to the usual 0644 before the rename publishes
    // it.
    fchmod(fd, 0644);
    setPending(temporary_);
    file_ = fdopen(fd, "wb");
    // The descriptor is closed by hand here because no stream owns it yet; discard then unlinks
    // the temporary.
    if (!file_) {
        error = writeError(path, errno);
        close(fd);
        discard();
        return false;
    }
    return true;
}

// The first failure wins: a write error passed in by the caller, then flush, stream error, fsync
// and rename. fclose runs whatever happened, and fsync's EINVAL, from files that cannot be synced,
// is not a failure.
bool AtomicFile::commit(std::string& error, int writeErrno) {
    if (!file_) {
        error = writeError(path_, writeErrno ? writeErrno : EBADF);
        discard();
        return false;
    }
    int failure = writeErrno;
    if (!failure && std::fflush(file_) != 0) failure = errno;
    if (!failure && std::ferror(file_)) failure = EIO;
    if (!failure && fsync(fileno(file_)) != 0 && errno != EINVAL) failure = errno;
    if (std::fclose(file_) != 0 && !failure) failure = errno;
    file_ = nullptr;
    if (!failure && std::rename(temporary_.c_str(), path_.c_str()) != 0) failure = errno;
    if (failure) {
        error = writeError(path_, failure);
        discard();
        return false;
    }
    // After the rename the temporary name no longer exists, so it is forgotten rather than
    // unlinked.
    pendingSet = 0;
    temporary_.clear();
    return true;
}

// Can be called again at no cost: with no stream and no temporary it only clears the flag.
void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    pendingSet = 0;
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error) {
    AtomicFile file;
    if (!file.open(path, error)) return false;
    const size_t written = std::fwrite(data.data(), 1, data.size(), file.stream());
    // A short write reports errno, or EIO when errno is 0, and commit then discards the temporary.
    return file.commit(error, written == data.size() ? 0 : (errno ? errno : EIO));
}

// Succeeds if a temporary can be created beside `path`; the target itself is never touched.
bool checkWritable(const std::string& path, std::string& error) {
    AtomicFile probe;
    if (!probe.open(path, error)) return false;
    probe.discard();
    return true;
}
