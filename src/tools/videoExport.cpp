#include "tools/videoExport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/audio.h"
#include "platform/display.h"
#include "platform/gl.h"
#include "platform/outputFile.h"
#include "tools/frameCapture.h"
#include "shell/headlessShow.h"
#include "shell/leadIn.h"

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool programOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t from = 0;
    while (from <= dirs.size()) {
        const size_t colon = dirs.find(':', from);
        const std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return false;
}

struct Encoder {
    pid_t pid = -1;
    int input = -1;
};

bool startEncoder(const std::vector<std::string>& args, Encoder& encoder, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Its own process group: Ctrl-C in the terminal reaches only us, and
        // we stop the encoder (and whatever it started) ourselves.
        setpgid(0, 0);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so a stop right after the fork reaches the group
    close(fds[0]);
    encoder.pid = pid;
    encoder.input = fds[1];
    return true;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Waits up to `seconds` for the encoder to end; true once it has (its
// status in `status`).
bool reapEncoder(pid_t pid, double seconds, int& status) {
    for (int waited = 0; waited <= int(seconds * 50); ++waited) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        usleep(20000);
    }
    return false;
}

// Ends the encoder without letting it finish the file (an interrupted
// export). One blocked in opening a FIFO nobody reads ignores SIGTERM, so
// it gets SIGKILL after a grace period.
void stopEncoder(Encoder& encoder) {
    if (encoder.input >= 0) close(encoder.input);
    encoder.input = -1;
    if (encoder.pid > 0) {
        int status = 0;
        kill(-encoder.pid, SIGTERM);
        if (!reapEncoder(encoder.pid, 2.0, status)) {
            kill(-encoder.pid, SIGKILL);
            reapEncoder(encoder.pid, 3600.0, status);
        }
    }
    encoder.pid = -1;
}

// Lets the encoder finish the file and returns its exit status; an
// interrupt while it finishes stops it instead (-1).
int finishEncoder(Encoder& encoder, const volatile sig_atomic_t& interrupted) {
    if (encoder.input >= 0) close(encoder.input);
    encoder.input = -1;
    int status = 0;
    while (encoder.pid > 0 && !reapEncoder(encoder.pid, 0.1, status)) {
        if (interrupted) {
            stopEncoder(encoder);
            return -1;
        }
    }
    encoder.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Where the encoder writes until the export is complete.
struct ExportOutput {
    std::string encoderPath;  // the name ffmpeg is given
    std::string staging;      // a temporary file or folder of this run ("" when written directly)
    std::string target;       // the video the temporary file becomes (links followed)
    bool sequence = false;
};

std::string folderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string namePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Refuses, before anything is loaded, what the export cannot write: a
// folder, a folder that takes no new file, a write-protected file; for a
// sequence, every frame's name, so none is replaced when one cannot be.
bool checkExportOutput(const ExportRequest& request, uint64_t frames, std::string& error) {
    if (containerFor(request.path) != ExportContainer::PngSequence) return checkWritable(request.path, error);
    const std::string folder = folderPart(request.path);
    if (access(folder.c_str(), W_OK) != 0) {
        error = "cannot write into " + folder + ": " + std::strerror(errno);
        return false;
    }
    OutputTarget target;
    for (uint64_t k = 1; k <= frames; ++k)
        if (!resolveOutput(framePath(request.path, uint32_t(k)), target, error)) return false;
    return true;
}

// What the encoder and container would refuse only after the render: a
// picture beyond libx264's 16384 pixels a side or of odd size, a frame
// longer than the show, a sequence name with another % than its one %d,
// MP4 (which seeks back to write its index) into a FIFO. "" when fine.
std::string encoderProblem(const ExportRequest& request) {
    const int32_t width = exportFrameWidth(request), height = request.size.height;
    if (containerFor(request.path) == ExportContainer::PngSequence) {
        if (request.path.find('%') != request.path.rfind('%'))
            return "--export: a PNG sequence's name holds one %d and no other %, not '" + request.path + "'";
        return {};
    }
    const std::string frame = std::to_string(width) + "x" + std::to_string(height);
    if (width > 16384 || height > 16384)
        return "H.264 video is at most 16384 pixels a side; a " + frame + " frame" +
               (request.pillarbox ? " (pillarboxed)" : "") + " is too large";
    if (width % 2 != 0 || height % 2 != 0)
        return "H.264 video needs an even width and an even height; --size " + std::to_string(request.size.width) + "x" +
               std::to_string(height) + " has an odd one (widths that are multiples of 8 give even heights)";
    if (uint64_t(request.rate.num) * 200 < request.rate.den)
        return "--fps " + std::to_string(request.rate.num) + "/" + std::to_string(request.rate.den) +
               " makes a frame last longer than the show; a video needs at least one frame per 200 s";
    struct stat info {};
    if (containerFor(request.path) == ExportContainer::Mp4 && stat(request.path.c_str(), &info) == 0 &&
        (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
        return "--export: MP4 cannot be written into a pipe (it goes back to write its index); use .mkv";
    return {};
}

// The frames of an older, longer sequence after the last one this export
// writes: f31.png, f32.png ... while they exist (a folder is no frame).
std::vector<std::string> leftoverFrames(const std::string& pattern, uint64_t frames) {
    std::vector<std::string> names;
    struct stat info {};
    for (uint64_t k = frames + 1; k <= UINT32_MAX; ++k) {
        std::string name = framePath(pattern, uint32_t(k));
        if (lstat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) break;
        names.push_back(std::move(name));
    }
    return names;
}

// Creates the temporary file or staging folder the encoder writes.
bool prepareExportOutput(const ExportRequest& request, ExportOutput& out, std::string& error) {
    out = ExportOutput{};
    if (containerFor(request.path) == ExportContainer::PngSequence) {
        removeStaleTemporaries(folderPart(request.path), ".export.", "");
        std::string folder = folderPart(request.path) + "/.export." + std::to_string(getpid()) + ".XXXXXX";
        if (!mkdtemp(folder.data())) {
            error = "cannot write into " + folderPart(request.path) + ": " + std::strerror(errno);
            return false;
        }
        out.sequence = true;
        out.staging = folder;
        out.encoderPath = folder + "/" + namePart(request.path);
        return true;
    }
    OutputTarget target;
    if (!resolveOutput(request.path, target, error)) return false;
    out.target = target.path;
    if (target.kind == OutputKind::Direct) {
        out.encoderPath = target.path;  // a device or FIFO takes the stream as it comes
        return true;
    }
    // The extension stays last so ffmpeg picks the container from it.
    const int fd = makeTemporaryBeside(target.path, request.path.substr(request.path.rfind('.')), out.staging);
    if (fd < 0) {
        error = writeError(request.path, errno);
        return false;
    }
    close(fd);
    out.encoderPath = out.staging;
    return true;
}

// Removes what this run wrote and nothing else: its temporary file, or its
// staging folder with the frames in it.
void discardExportOutput(const ExportOutput& out) {
    if (out.staging.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(out.staging, ignored);
}

// Puts the finished export in place: renames the video over the target, or
// installs the sequence's frames (and takes away `leftovers`) as one change,
// so an interrupt (`stop`) or a failure leaves all the old frames.
bool finishExportOutput(const ExportRequest& request, const ExportOutput& out, uint64_t frames,
                        const std::vector<std::string>& leftovers, const volatile sig_atomic_t& stop,
                        std::string& error) {
    if (!out.sequence) {
        if (out.staging.empty() || std::rename(out.staging.c_str(), out.target.c_str()) == 0) return true;
        error = writeError(request.path, errno);
        discardExportOutput(out);
        return false;
    }
    std::vector<std::string> from, to;
    for (uint64_t k = 1; k <= frames; ++k) {
        from.push_back(framePath(out.encoderPath, uint32_t(k)));
        to.push_back(framePath(request.path, uint32_t(k)));
    }
    const bool ok = installFileSet(from, to, leftovers, out.staging + "/.replaced", &stop, error);
    discardExportOutput(out);
    return ok;
}

// Decodes the first second of the music with ffmpeg: whether the encoder
// can take it, and if not, ffmpeg's first line of complaint.
bool musicDecodes(const std::string& path, std::string& reason) {
    int fds[2];
    if (pipe(fds) != 0) return true;  // let the encoder judge
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return true;
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        execlp("ffmpeg", "ffmpeg", "-hide_banner", "-loglevel", "error", "-i", path.c_str(), "-t", "1", "-f",
               "null", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    text = text.substr(0, text.find('\n'));
    if (text.rfind("[", 0) == 0 && text.find("] ") != std::string::npos) text = text.substr(text.find("] ") + 2);
    const std::string prefix = path + ": ";
    if (text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
    reason = "cannot play \"" + path + "\" (" + (text.empty() ? "ffmpeg cannot decode it" : text) + ")";
    return false;
}

// Whether the export lays in music; prints the live show's one-line
// warnings (no usable music: the video is silent; a short one repeats).
bool chooseMusic(ExportRequest& request) {
    if (containerFor(request.path) == ExportContainer::PngSequence) return false;
    if (request.musicPath.empty()) return false;  // the lookup's line said none was found
    std::string problem = musicFileProblem(request.musicPath.c_str());
    if (problem.empty()) musicDecodes(request.musicPath, problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "audio: %s; the video will be silent\n", problem.c_str());
        return false;
    }
    const double seconds = musicFileSeconds(request.musicPath.c_str());
    const std::string note = shortMusicNote(request.musicPath.c_str(), seconds);
    if (!note.empty()) {
        std::fprintf(stderr, "audio: %s\n", note.c_str());
        request.musicLoopSeconds = seconds;
    }
    return true;
}

volatile sig_atomic_t interruptSignal = 0;

void noteInterrupt(int signal) { interruptSignal = signal; }

// Ctrl-C, SIGTERM and SIGHUP end the export at the next frame.
void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

// Frames travel from the renderer to the encoder's pipe through a few
// buffers, so the encoder works on one frame while the next is drawn.
class FramePipe {
public:
    FramePipe(int fd, size_t frameBytes)
        : fd_(fd),
          buffers_{std::vector<uint8_t>(frameBytes), std::vector<uint8_t>(frameBytes),
                   std::vector<uint8_t>(frameBytes)},
          writer_([this] { writeLoop(); }) {}
    ~FramePipe() { finish(); }

    // A buffer to fill; waits while every buffer is queued. Null once `stop`
    // is set: an encoder that takes nothing (a FIFO nobody reads) must not
    // hold an interrupt.
    std::vector<uint8_t>* acquire(const volatile sig_atomic_t& stop) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!changed_.wait_for(lock, std::chrono::milliseconds(50),
                                  [this] { return queued_ < kBuffers || failed_; }))
            if (stop) return nullptr;
        return &buffers_[(next_ + queued_) % kBuffers];
    }
    // Waits until every queued frame is written, a write failed, or `stop`
    // is set; true when all were written.
    bool drain(const volatile sig_atomic_t& stop) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return queued_ == 0 || failed_; }))
            if (stop) return false;
        return !failed_;
    }
    // Queues the buffer last acquired; false once a write has failed.
    bool submit() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failed_) return false;
        ++queued_;
        changed_.notify_all();
        return true;
    }
    // Writes what is queued and stops the writer; false when a write failed.
    bool finish() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
            changed_.notify_all();
        }
        if (writer_.joinable()) writer_.join();
        return !failed_;
    }
    int writeErrno() const { return errno_; }

private:
    static constexpr size_t kBuffers = 3;

    void writeLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return queued_ > 0 || closing_; });
            if (queued_ == 0) return;
            std::vector<uint8_t>& frame = buffers_[next_];
            lock.unlock();
            const bool ok = writeAll(fd_, frame.data(), frame.size());
            const int reason = errno;
            lock.lock();
            if (!ok) {
                failed_ = true;
                errno_ = reason;
                changed_.notify_all();
                return;
            }
            next_ = (next_ + 1) % kBuffers;
            --queued_;
            changed_.notify_all();
        }
    }

    int fd_;
    std::vector<uint8_t> buffers_[kBuffers];
    size_t next_ = 0, queued_ = 0;
    bool closing_ = false, failed_ = false;
    int errno_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread writer_;
};

// Reads frames back through two pixel-buffer objects: frame k is read into
// one while frame k - 1, read into the other, is copied out, so the copy
// does not wait for the frame just drawn. Rows stay bottom-up (the encoder
// flips them). Copying out box-filters a supersampled frame down and
// pillarboxes it when asked.
class ReadbackRing {
public:
    explicit ReadbackRing(const ExportRequest& request)
        : size_(request.size),
          frameWidth_(exportFrameWidth(request)),
          picture_(size_.supersample > 1 && frameWidth_ != size_.width ? size_.bytes() : 0) {
        glGenBuffers(2, buffers_);
        for (GLuint b : buffers_) {
            glBindBuffer(GL_PIXEL_PACK_BUFFER, b);
            glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(size_.renderBytes()), nullptr, GL_STREAM_READ);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    ~ReadbackRing() { glDeleteBuffers(2, buffers_); }

    // Starts reading the frame just drawn.
    void read() {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[count_ % 2]);
        readFrameRgbaBottomUp(nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        ++count_;
    }
    bool pending() const { return copied_ < count_; }
    // Copies the oldest frame not yet copied into `out` (a video frame).
    void copyOldest(uint8_t* out) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[copied_ % 2]);
        if (const void* mapped = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY)) {
            const auto* pixels = static_cast<const uint8_t*>(mapped);
            const bool boxed = frameWidth_ != size_.width;
            uint8_t* picture = boxed ? (picture_.empty() ? nullptr : picture_.data()) : out;
            if (picture) boxReduce(pixels, size_.width, size_.height, size_.supersample, picture);
            if (boxed) pillarbox(picture ? picture : pixels, size_.width, size_.height, frameWidth_, out);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        ++copied_;
    }

private:
    OutputSize size_;
    int32_t frameWidth_;
    std::vector<uint8_t> picture_;  // the reduced picture before its pillarbox
    GLuint buffers_[2] = {};
    uint64_t count_ = 0, copied_ = 0;
};

void printProgress(uint64_t done, uint64_t total, uint32_t showTimeMs, double elapsed) {
    const double fps = elapsed > 0 ? double(done) / elapsed : 0.0;
    const double left = fps > 0 ? double(total - done) / fps : 0.0;
    std::fprintf(stderr, "\rexport: frame %llu/%llu  show time %6.2f s  %5.1f fps  %4.0f s left ",
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                 showTimeMs / 1000.0, fps, left);
    std::fflush(stderr);
}

// One line on how the frames before the span were played.
void printLeadIn(const LeadInReport& r, uint64_t first) {
    if (r.wholeFrames > 0)
        std::fprintf(stderr, "\rexport: lead-in of %llu frames played at the export's size in %.1f s%s%s\n",
                     static_cast<unsigned long long>(first), r.seconds, r.fallback.empty() ? "" : ": ",
                     r.fallback.c_str());
    else if (r.redrawnFrames == 0)
        std::fprintf(stderr, "\rexport: lead-in of %llu frames played in %.1f s\n",
                     static_cast<unsigned long long>(first), r.seconds);
    else
        std::fprintf(stderr, "\rexport: lead-in of %llu frames played at 800x600, %llu drawn again at the "
                             "export's size, in %.1f s\n",
                     static_cast<unsigned long long>(first), static_cast<unsigned long long>(r.redrawnFrames),
                     r.seconds);
}

}  // namespace

int32_t exportFrameWidth(const ExportRequest& request) {
    return request.pillarbox ? pillarboxWidth(request.size.height) : request.size.width;
}

ExportContainer containerFor(const std::string& path) {
    const std::string p = lowered(path);
    if (path.find("%d") != std::string::npos && endsWith(p, ".png")) return ExportContainer::PngSequence;
    if (endsWith(p, ".mp4")) return ExportContainer::Mp4;
    if (endsWith(p, ".mkv")) return ExportContainer::Mkv;
    return ExportContainer::Unknown;
}

std::vector<std::string> ffmpegArguments(const ExportRequest& request, bool withMusic,
                                         double firstFrameSeconds, double spanSeconds) {
    const std::string rate = std::to_string(request.rate.num) + "/" + std::to_string(request.rate.den);
    const std::string size = std::to_string(exportFrameWidth(request)) + "x" + std::to_string(request.size.height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size,
                                     "-framerate", rate, "-i", "pipe:0"};
    if (containerFor(request.path) == ExportContainer::PngSequence) {
        // Opaque RGB, as --frame writes: the frame buffer's alpha is no part of the picture.
        args.insert(args.end(), {"-vf", "vflip", "-c:v", "png", "-pix_fmt", "rgb24", "-start_number", "1",
                                 request.path});
        return args;
    }
    if (withMusic) {
        char start[32], span[32];
        std::snprintf(start, sizeof start, "%.6f", musicPositionFor(firstFrameSeconds, request.musicLoopSeconds));
        std::snprintf(span, sizeof span, "%.6f", spanSeconds);
        // Music shorter than the show repeats from its start, as it does live.
        if (request.musicLoopSeconds > 0.0) args.insert(args.end(), {"-stream_loop", "-1"});
        args.insert(args.end(), {"-ss", start, "-t", span, "-i", request.musicPath});
    }
    // Frames arrive as OpenGL reads them, bottom row first.
    args.insert(args.end(), {"-map", "0:v", "-vf", "vflip"});
    if (withMusic) args.insert(args.end(), {"-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    // CRF 18 keeps the picture (SSIM 0.994 against the medium preset's);
    // the superfast preset trades file size (about 1.8x) for encoding speed,
    // so a two-core machine exports at twice real time while rendering.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "superfast", "-crf", std::to_string(request.crf), "-pix_fmt", "yuv420p",
                             "-t", std::to_string(spanSeconds), request.path});
    return args;
}

int exportVideo(const ExportRequest& asked) {
    ExportRequest request = asked;
    std::string error;
    const ExportContainer container = containerFor(request.path);
    if (container == ExportContainer::Unknown) {
        std::fprintf(stderr, "dravonteks: --export writes .mp4, .mkv or a %%d.png sequence, not '%s'\n",
                     request.path.c_str());
        return 2;
    }
    if (container == ExportContainer::PngSequence && folderPart(request.path).find("%d") != std::string::npos) {
        std::fprintf(stderr, "dravonteks: --export: the %%d of a PNG sequence belongs in the file name, not '%s'\n",
                     request.path.c_str());
        return 2;
    }
    if (request.endMs <= request.startMs) {
        std::fprintf(stderr, "dravonteks: --end must lie after --start\n");
        return 2;
    }
    if (const std::string problem = encoderProblem(request); !problem.empty()) {
        std::fprintf(stderr, "dravonteks: %s\n", problem.c_str());
        return 2;
    }
    const uint64_t first = firstFrameAtOrAfter(request.rate, request.startMs);
    const uint64_t end = firstFrameAtOrAfter(request.rate, request.endMs);
    const uint64_t total = end - first;
    if (total == 0) {
        std::fprintf(stderr, "dravonteks: no frame of a %u/%u fps export falls between %.3f s and %.3f s; "
                             "choose a longer span\n",
                     request.rate.num, request.rate.den, request.startMs / 1000.0, request.endMs / 1000.0);
        return 2;
    }
    if (!programOnPath("ffmpeg")) {
        std::fprintf(stderr, "dravonteks: ffmpeg is not installed (apt-get install ffmpeg)\n");
        return 1;
    }
    if (!checkExportOutput(request, total, error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return 1;
    }
    const double spanSeconds = frameSeconds(request.rate, end) - frameSeconds(request.rate, first);
    const bool withMusic = chooseMusic(request);

    const size_t videoFrameBytes = size_t(exportFrameWidth(request)) * size_t(request.size.height) * 4;
    const uint64_t toolBytes = 2 * request.size.renderBytes() + 3 * videoFrameBytes + request.size.bytes();
    signal(SIGPIPE, SIG_IGN);  // a dying encoder must not kill us before we clean up
    interruptSignal = 0;
    catchInterrupts();  // from here on a signal ends the export through the cleanup below
    bool refused = false;
    if (!startHeadlessShow(error, nullptr, request.size.request(toolBytes), &refused)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        return refused ? 2 : 1;
    }
    ExportOutput output;
    if (!interruptSignal && !prepareExportOutput(request, output, error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        stopHeadlessShow();
        return 1;
    }
    ExportRequest encoded = request;
    encoded.path = output.encoderPath;
    Encoder encoder;
    if (!interruptSignal &&
        !startEncoder(ffmpegArguments(encoded, withMusic, frameSeconds(request.rate, first), spanSeconds), encoder,
                      error)) {
        std::fprintf(stderr, "dravonteks: %s\n", error.c_str());
        discardExportOutput(output);
        stopHeadlessShow();
        return 1;
    }

    rewindShow();
    const auto started = std::chrono::steady_clock::now();
    auto writing = started;
    bool ok = true;
    uint64_t written = 0;
    LeadInReport leadIn;
    if (!interruptSignal && first > 0) {
        const auto timeOf = [&](uint64_t k) { return frameShowTime(request.rate, k); };
        const auto progress = [&](uint64_t k, uint64_t) {
            std::fprintf(stderr, "\rexport: replaying up to %.2f s: at %6.2f s ", frameSeconds(request.rate, first),
                         timeOf(k) / 1000.0);
        };
        if (!playLeadIn(first, timeOf, request.size.renderWidth(), request.size.renderHeight(), interruptSignal,
                        progress, leadIn, error) &&
            !interruptSignal) {
            std::fprintf(stderr, "\ndravonteks: %s\n", error.c_str());
            stopEncoder(encoder);
            discardExportOutput(output);
            stopHeadlessShow();
            return 1;
        }
        if (!interruptSignal) printLeadIn(leadIn, first);
    }
    if (!interruptSignal) {
        FramePipe pipe(encoder.input, videoFrameBytes);
        ReadbackRing readback(request);
        // Hands the oldest frame read back to the encoder's pipe.
        auto passOldest = [&] {
            std::vector<uint8_t>* buffer = pipe.acquire(interruptSignal);
            if (!buffer) return;
            readback.copyOldest(buffer->data());
            ok = pipe.submit();
            ++written;
        };
        writing = std::chrono::steady_clock::now();
        for (uint64_t k = first; k < end && ok && !interruptSignal; ++k) {
            const uint32_t t = frameShowTime(request.rate, k);
            renderShowFrameAt(t);
            if (readback.pending()) passOldest();
            readback.read();
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - writing).count();
            if ((k - first) % 10 == 0 || k + 1 == end) printProgress(k - first + 1, total, t, elapsed);
        }
        if (ok && !interruptSignal && readback.pending()) passOldest();
        if (ok) pipe.drain(interruptSignal);
        if (interruptSignal) stopEncoder(encoder);  // the writer's pending write fails at once
        ok = pipe.finish() && ok;
        if (!ok && !interruptSignal)
            std::fprintf(stderr, "\ndravonteks: cannot pass frames to ffmpeg: %s", std::strerror(pipe.writeErrno()));
    }
    const char* untouched = output.encoderPath.empty() ? "; nothing was written"
                            : output.staging.empty()    ? ""
                                                        : "; what was there is untouched";
    // Whatever stage an interrupt reaches (the replay, the frames, the
    // encoder finishing, the sequence's install) it ends here.
    bool showRunning = true;
    auto stopShow = [&] {
        if (showRunning) stopHeadlessShow();
        showRunning = false;
    };
    auto interrupted = [&] {
        stopEncoder(encoder);
        stopShow();
        discardExportOutput(output);
        std::fprintf(stderr, "\ndravonteks: export interrupted (%s) after %llu of %llu frames; stopped ffmpeg and "
                             "removed its unfinished output%s\n",
                     strsignal(interruptSignal), static_cast<unsigned long long>(written),
                     static_cast<unsigned long long>(total), untouched);
        return 128 + interruptSignal;
    };
    if (interruptSignal) return interrupted();
    const int status = finishEncoder(encoder, interruptSignal);
    if (interruptSignal) return interrupted();
    stopShow();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - writing).count();
    std::fprintf(stderr, "\n");
    if (!ok || status != 0) {
        std::fprintf(stderr, "dravonteks: ffmpeg failed (exit %d)%s; removed its unfinished output%s\n", status,
                     status == 127 ? ", it could not be started" : "", untouched);
        discardExportOutput(output);
        return 1;
    }
    const std::vector<std::string> leftovers = output.sequence ? leftoverFrames(request.path, total) : std::vector<std::string>{};
    if (!finishExportOutput(request, output, total, request.replaceSequence ? leftovers : std::vector<std::string>{},
                            interruptSignal, error)) {
        if (interruptSignal) return interrupted();
        std::fprintf(stderr, "dravonteks: %s; the frames that were there are kept\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "export: %llu frames in %.1f s, %.2fx real time -> %s\n",
                 static_cast<unsigned long long>(total), wall, wall > 0 ? spanSeconds / wall : 0.0,
                 request.path.c_str());
    if (!leftovers.empty())
        std::fprintf(stderr, "export: %s %s to %s (%zu frame%s of an older, longer sequence)%s\n",
                     request.replaceSequence ? "removed" : "left", leftovers.front().c_str(),
                     leftovers.back().c_str(), leftovers.size(), leftovers.size() == 1 ? "" : "s",
                     request.replaceSequence ? "" : "; --replace-sequence removes them");
    return 0;
}
