#include "platform/outputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The temporary file an interrupt must remove; kept in a fixed buffer the
// signal handler may read.
char pendingTemporary[4096];
volatile sig_atomic_t pendingSet = 0;
bool handlersInstalled = false;

void writeStderr(const char* text, size_t size) {
    const ssize_t ignored = write(STDERR_FILENO, text, size);
    (void)ignored;
}

void removePendingAndExit(int signal) {
    if (pendingSet) {
        unlink(pendingTemporary);
        const char message[] = "\ndravonteks: interrupted; removed the unfinished file\n";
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
        sigaction(s, nullptr, &old);
        // Leave a handler someone else installed (export has its own).
        if (old.sa_handler == SIG_DFL) sigaction(s, &action, nullptr);
    }
}

void setPending(const std::string& temporary) {
    pendingSet = 0;
    std::snprintf(pendingTemporary, sizeof pendingTemporary, "%s", temporary.c_str());
    pendingSet = temporary.size() < sizeof pendingTemporary ? 1 : 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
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
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) {
            reason = n < 0 ? errno : ENOENT;
            return false;
        }
        const std::string target(link, size_t(n));
        path = target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    reason = ELOOP;
    return false;
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t newFileMode() {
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
    if (path.empty()) reason = ENOENT;
    else if (!followLinks(path, target.path, reason)) target.path.clear();
    struct stat info {};
    if (!reason && stat(target.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) reason = EISDIR;
    if (reason) {
        error = writeError(path, reason);
        return false;
    }
    const bool exists = stat(target.path.c_str(), &info) == 0;
    target.kind = exists && !S_ISREG(info.st_mode) ? OutputKind::Direct : OutputKind::Replace;
    return true;
}

int makeTemporaryBeside(const std::string& resolvedPath, const std::string& suffix, std::string& temporary) {
    const std::string folder = folderOf(resolvedPath);
    long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    // "." + name + ".XXXXXX" + suffix must fit the limit: shorten the name.
    const long room = nameMax - 8 - long(suffix.size());
    std::string name = nameOf(resolvedPath);
    if (room < 1) {
        errno = ENAMETOOLONG;
        return -1;
    }
    if (long(name.size()) > room) name.resize(size_t(room));
    temporary = folder + "/." + name + ".XXXXXX" + suffix;
    struct stat existing {};
    const mode_t mode = stat(resolvedPath.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    const int fd = mkostemps(temporary.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0) temporary.clear();
    else fchmod(fd, mode);
    return fd;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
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
    int failure = writeErrno;
    if (!failure && std::fflush(file_) != 0) failure = errno;
    if (!failure && std::ferror(file_)) failure = EIO;
    // Devices and pipes cannot be synced (EINVAL); that is no failure.
    if (!failure && fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    if (std::fclose(file_) != 0 && !failure) failure = errno;
    file_ = nullptr;
    if (!failure && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
    if (failure) {
        error = writeError(path_, failure);
        discard();
        return false;
    }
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
    if (target.kind == OutputKind::Replace && std::rename(from.c_str(), target.path.c_str()) == 0) return true;
    if (target.kind == OutputKind::Replace && errno != EXDEV) {
        error = writeError(path, errno);
        unlink(from.c_str());
        return false;
    }
    // A device, or a link into another file system: copy the bytes over.
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ok = in.good() || in.eof() ? writeWholeFile(path, bytes, error) : false;
    if (!ok && error.empty()) error = "cannot read " + from;
    unlink(from.c_str());
    return ok;
}

bool checkWritable(const std::string& path, std::string& error) {
    OutputTarget target;
    if (!resolveOutput(path, target, error)) return false;
    if (target.kind == OutputKind::Direct) {
        if (access(target.path.c_str(), W_OK) == 0) return true;
        error = writeError(path, errno);
        return false;
    }
    std::string temporary;
    const int fd = makeTemporaryBeside(target.path, "", temporary);
    if (fd < 0) {
        error = writeError(path, errno);
        return false;
    }
    close(fd);
    unlink(temporary.c_str());
    return true;
}
