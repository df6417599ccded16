/*
 * Writes files the user named so that a failed write leaves no partial file and does not harm the
 * file already there. resolveOutput follows links and decides between replacing a regular or
 * missing file through a temporary file beside it and writing a device, FIFO or socket directly.
 * OutputFile opens, commits or discards one such write, while the file-scope pending name and flag
 * let the signal handler remove an unfinished temporary file on SIGINT, SIGTERM or SIGHUP.
 * installFile and installFileSet put finished files into place by rename, with installFileSet
 * first moving old files aside so it can roll back. Temporary names carry the process id, so a
 * later run can find and remove those left by runs that were killed.
 */
#include "platform/outputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The temporary file an interrupt must remove; kept in a fixed buffer the
// signal handler may read.
char pendingTemporary[4096];
// Cleared before the buffer is rewritten and set only after it, so the handler never unlinks a
// half-copied name.
volatile sig_atomic_t pendingSet = 0;
// The handlers are installed once per process, on the first open.
bool handlersInstalled = false;

void writeStderr(const char* text, size_t size) {
    // write(2) is used instead of stdio because it may be called from a signal handler; a failed
    // message is of no use to report.
    const ssize_t ignored = write(STDERR_FILENO, text, size);
    (void)ignored;
}

// Only unlink, write and _exit are called here, all usable inside a signal handler. The exit
// status follows the shell convention: SIGINT (2) gives 130.
void removePendingAndExit(int signal) {
    if (pendingSet) {
        unlink(pendingTemporary);
        const char message[] = "\ndravonteks: interrupted; removed the unfinished file\n";
        // sizeof counts the terminating NUL, which is not written.
        writeStderr(message, sizeof message - 1);
    } else {
        const char message[] = "\ndravonteks: interrupted\n";
        writeStderr(message, sizeof message - 1);
    }
    _exit(128 + signal);
}

void installInterruptHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = removePendingAndExit;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // The current disposition is read first. Only a signal still at its default gets this
        // handler, so a handler or SIG_IGN set elsewhere stays as it was.
        sigaction(s, nullptr, &old);
        // Leave a handler someone else installed (export has its own).
        if (old.sa_handler == SIG_DFL) sigaction(s, &action, nullptr);
    }
}

void setPending(const std::string& temporary) {
    pendingSet = 0;
    // snprintf truncates a name of 4096 bytes or more, so the flag stays 0 for such a name rather
    // than pointing the handler at a wrong file.
    std::snprintf(pendingTemporary, sizeof pendingTemporary, "%s", temporary.c_str());
    pendingSet = temporary.size() < sizeof pendingTemporary ? 1 : 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "f.png" gives ".", "/f" gives "/" and "a/b/c" gives "a/b".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the first name that is not one (it
// may not exist yet). Relative links count from the link's own folder.
bool followLinks(std::string path, std::string& resolved, int& reason) {
    // After 40 links the chain is taken as a loop (ELOOP).
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = path;
            return true;
        }
        char link[PATH_MAX];
        // readlink does not add a terminating NUL, so the length it returns builds the string. An
        // empty result counts as ENOENT.
        const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) {
            reason = n < 0 ? errno : ENOENT;
            return false;
        }
        const std::string target(link, size_t(n));
        // /proc/self/fd/1 of a pipe reads "pipe:[1234]": no name to follow,
        // but opening the link itself reaches the pipe.
        if (path.rfind("/proc/", 0) == 0 && target[0] != '/') {
            resolved = path;
            return true;
        }
        // A relative target is joined to the link's folder: "out/f" pointing at "g" continues at
        // "out/g".
        path = target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    reason = ELOOP;
    return false;
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t newFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With
    // umask 022 this returns 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string writeError(const std::string& path, int errnoValue) {
    return "cannot write " + path + ": " + std::strerror(errnoValue);
}

bool resolveOutput(const std::string& path, OutputTarget& target, std::string& error) {
    int reason = 0;
    // An empty name is refused as ENOENT before anything is looked up.
    if (path.empty()) reason = ENOENT;
    else if (!followLinks(path, target.path, reason)) target.path.clear();
    struct stat info {};
    // stat here follows the resolved name, so a folder reached through links is refused too.
    if (!reason && stat(target.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) reason = EISDIR;
    if (reason) {
        error = writeError(path, reason);
        return false;
    }
    const bool exists = stat(target.path.c_str(), &info) == 0;
    // A missing file or a regular file is replaced by rename; anything else that exists is written
    // in place.
    target.kind = exists && !S_ISREG(info.st_mode) ? OutputKind::Direct : OutputKind::Replace;
    // The folder may allow the rename over it, but a write-protected file
    // is the user's "keep this": refuse it as a direct write would be.
    if (exists && S_ISREG(info.st_mode) && access(target.path.c_str(), W_OK) != 0) {
        error = writeError(path, errno);
        return false;
    }
    return true;
}

namespace {

// Whether `entry` is PREFIX PID "." XXXXXX SUFFIX, the name of a temporary
// file of a run that no longer exists (killed before it could clean up).
bool staleTemporary(const std::string& entry, const std::string& prefix, const std::string& suffix) {
    // The entry must start with the prefix and end with the suffix, with room for at least
    // "P.XXXXXX" between them.
    if (entry.size() < prefix.size() + 9 + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    // For prefix ".f.png." the entry ".f.png.4321.aB3xYz" leaves the middle "4321.aB3xYz": the dot
    // is at 4 with six characters after it. At most nine digits are allowed, so stol cannot
    // overflow.
    if (dot == 0 || dot == std::string::npos || middle.size() - dot - 1 != 6 || dot > 9) return false;
    for (size_t i = 0; i < dot; ++i)
        if (middle[i] < '0' || middle[i] > '9') return false;
    const pid_t pid = pid_t(std::stol(middle.substr(0, dot)));
    // ESRCH means no such process. EPERM (a process of another user) counts as alive, and this
    // run's own files are never touched.
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder, const std::string& prefix, const std::string& suffix) {
    int removed = 0;
    std::error_code error;
    // The error_code form makes an unreadable folder yield no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!staleTemporary(entry.path().filename().string(), prefix, suffix)) continue;
        std::error_code ignored;
        // remove_all also takes folders, and its count is above zero only when something went.
        if (std::filesystem::remove_all(entry.path(), ignored) > 0) ++removed;
    }
    if (removed > 0)
        std::fprintf(stderr, "dravonteks: removed %d temporary file%s (%s*) left in %s by a run that was killed\n",
                     removed, removed == 1 ? "" : "s", prefix.c_str(), folder.c_str());
    return removed;
}

int makeTemporaryBeside(const std::string& resolvedPath, const std::string& suffix, std::string& temporary) {
    const std::string folder = folderOf(resolvedPath);
    long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf may report no limit; NAME_MAX is used then.
    if (nameMax <= 0) nameMax = NAME_MAX;
    // "." + name + "." + pid + ".XXXXXX" + suffix must fit the limit: shorten
    // the name. The pid tells the next run whether the file's run is gone.
    const std::string pid = std::to_string(getpid());
    // "." + name + "." + pid + ".XXXXXX" adds nine characters to the name, pid and suffix. With a
    // limit of 255, pid 12345 and no suffix, the name keeps at most 241 characters.
    const long room = nameMax - 9 - long(pid.size()) - long(suffix.size());
    std::string name = nameOf(resolvedPath);
    if (room < 1) {
        errno = ENAMETOOLONG;
        return -1;
    }
    if (long(name.size()) > room) name.resize(size_t(room));
    removeStaleTemporaries(folder, "." + name + ".", suffix);
    temporary = folder + "/." + name + "." + pid + ".XXXXXX" + suffix;
    struct stat existing {};
    // The temporary file takes the existing file's permission bits (07777) so that the replacement
    // keeps them.
    const mode_t mode = stat(resolvedPath.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    // mkostemps fills in the six X before the suffix and creates the file exclusively; the
    // descriptor is not inherited across exec.
    const int fd = mkostemps(temporary.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0) temporary.clear();
    else fchmod(fd, mode);
    return fd;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
    // Reusing an object first drops any write it still has open.
    discard();
    OutputTarget target;
    if (!resolveOutput(path, target, error)) return false;
    installInterruptHandlers();
    path_ = path;
    target_ = target.path;
    int fd = -1;
    if (target.kind == OutputKind::Direct) {
        // A FIFO blocks here until someone reads it, as any writer would.
        fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        fd = makeTemporaryBeside(target_, "", temporary_);
        // Only a temporary file is registered with the handler; a direct write has nothing to
        // remove.
        if (fd >= 0) setPending(temporary_);
    }
    if (fd < 0) {
        error = writeError(path, errno);
        temporary_.clear();
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error = writeError(path, errno);
        close(fd);
        // fdopen failed, so the descriptor is closed by hand; discard then removes the temporary
        // file.
        discard();
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error, int writeErrno) {
    if (!file_) {
        error = writeError(path_, writeErrno ? writeErrno : EBADF);
        discard();
        return false;
    }
    // Steps stop at the first failure, in order: flush, stream error, fsync, close, rename. The
    // reason from the earliest failing step is the one reported.
    int failure = writeErrno;
    if (!failure && std::fflush(file_) != 0) failure = errno;
    if (!failure && std::ferror(file_)) failure = EIO;
    // Devices and pipes cannot be synced (EINVAL); that is no failure.
    if (!failure && fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    if (std::fclose(file_) != 0 && !failure) failure = errno;
    // Nulled before any discard below, so the stream is not closed twice.
    file_ = nullptr;
    // The rename runs only for a replaced file, after close and fsync, so the target name holds
    // either the old file or the whole new one.
    if (!failure && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
    if (failure) {
        error = writeError(path_, failure);
        discard();
        return false;
    }
    // The temporary name is gone after the rename, so the handler must no longer refer to it.
    pendingSet = 0;
    temporary_.clear();
    return true;
}

void OutputFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    pendingSet = 0;
}

bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    OutputFile file;
    if (!file.open(path, error)) return false;
    // errno is reset so that a short write that sets no errno becomes EIO rather than an unrelated
    // earlier value.
    errno = 0;
    const size_t written = std::fwrite(data, 1, size, file.stream());
    return file.commit(error, written == size ? 0 : (errno ? errno : EIO));
}

bool writeWholeFile(const std::string& path, const std::string& data, std::string& error) {
    return writeWholeFile(path, reinterpret_cast<const uint8_t*>(data.data()), data.size(), error);
}

bool installFile(const std::string& from, const std::string& path, std::string& error) {
    OutputTarget target;
    if (!resolveOutput(path, target, error)) {
        unlink(from.c_str());
        return false;
    }
    // A rename across file systems fails with EXDEV; only that case falls through to copying.
    if (target.kind == OutputKind::Replace && std::rename(from.c_str(), target.path.c_str()) == 0) return true;
    if (target.kind == OutputKind::Replace && errno != EXDEV) {
        error = writeError(path, errno);
        unlink(from.c_str());
        return false;
    }
    // A device, or a link into another file system: copy the bytes over.
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read failure leaves error empty; the next line fills it in.
    const bool ok = in.good() || in.eof() ? writeWholeFile(path, bytes, error) : false;
    if (!ok && error.empty()) error = "cannot read " + from;
    unlink(from.c_str());
    return ok;
}

InterruptsHeld::InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    // The previous mask is kept, and restoring it in the destructor delivers any signal that
    // arrived meanwhile.
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool isStandardOutput(const std::string& path) {
    struct stat named {}, out {};
    // Equal device and inode mean the same open object, even when it is reached under another
    // name.
    return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
           named.st_ino == out.st_ino;
}

bool checkWritable(const std::string& path, std::string& error) {
    OutputTarget target;
    if (!resolveOutput(path, target, error)) return false;
    if (target.kind == OutputKind::Direct) {
        // access is used rather than open, because opening a FIFO for writing blocks until a
        // reader comes.
        if (access(target.path.c_str(), W_OK) == 0) return true;
        error = writeError(path, errno);
        return false;
    }
    std::string temporary;
    // Creating and removing a real temporary file tests folder permissions, free names and the
    // name limit together. Stale temporaries are removed on the way.
    const int fd = makeTemporaryBeside(target.path, "", temporary);
    if (fd < 0) {
        error = writeError(path, errno);
        return false;
    }
    close(fd);
    unlink(temporary.c_str());
    return true;
}

namespace {

// Undoes a partly installed file set: the new files go, the old ones come
// back from where they were put aside.
void rollBack(const std::vector<std::string>& installed, const std::vector<std::pair<std::string, std::string>>& aside) {
    // New files are removed before the old ones are renamed back into their names.
    for (const std::string& path : installed) unlink(path.c_str());
    for (const auto& [original, kept] : aside) std::rename(kept.c_str(), original.c_str());
}

}  // namespace

bool installFileSet(const std::vector<std::string>& from, const std::vector<std::string>& to,
                    const std::vector<std::string>& alsoRemove, const std::string& asideFolder,
                    const volatile sig_atomic_t* stop, std::string& error) {
    std::vector<OutputTarget> targets(to.size());
    for (size_t i = 0; i < to.size(); ++i)
        if (!resolveOutput(to[i], targets[i], error)) return false;
    std::vector<std::string> removed;  // resolved names of the files put aside
    for (size_t i = 0; i < to.size(); ++i)
        if (targets[i].kind == OutputKind::Replace) removed.push_back(targets[i].path);
    for (const std::string& extra : alsoRemove) removed.push_back(extra);
    // 0700, and an existing folder is accepted.
    if (mkdir(asideFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = writeError(asideFolder, errno);
        return false;
    }
    std::vector<std::pair<std::string, std::string>> aside;
    std::vector<std::string> installed;
    // A reason of 0 marks a stop rather than a system error.
    auto fail = [&](const std::string& name, int reason) {
        error = reason ? writeError(name, reason) : "interrupted";
        rollBack(installed, aside);
        std::error_code ignored;
        std::filesystem::remove_all(asideFolder, ignored);
        return false;
    };
    for (const std::string& path : removed) {
        if (stop && *stop) return fail(path, 0);
        struct stat info {};
        // lstat is used so that a dangling link or a missing file is simply skipped.
        if (lstat(path.c_str(), &info) != 0) continue;  // nothing there yet
        // Files put aside are named by their order: the first becomes asideFolder/0.
        const std::string kept = asideFolder + "/" + std::to_string(aside.size());
        if (std::rename(path.c_str(), kept.c_str()) != 0) return fail(path, errno);
        aside.emplace_back(path, kept);
    }
    for (size_t i = 0; i < to.size(); ++i) {
        if (stop && *stop) return fail(to[i], 0);
        if (targets[i].kind != OutputKind::Replace) continue;
        if (std::rename(from[i].c_str(), targets[i].path.c_str()) != 0) return fail(to[i], errno);
        installed.push_back(targets[i].path);
    }
    std::error_code ignored;
    // Every rename has succeeded, so the old files are no longer needed.
    std::filesystem::remove_all(asideFolder, ignored);
    // Devices and FIFOs take their bytes last: they cannot be rolled back.
    for (size_t i = 0; i < to.size(); ++i)
        if (targets[i].kind == OutputKind::Direct && !installFile(from[i], to[i], error)) return false;
    return true;
}
