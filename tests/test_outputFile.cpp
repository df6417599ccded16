// Output paths: what the name points at decides how a file is written, and
// nothing is ever replaced that should be followed or written into.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/outputFile.h"
#include "testFolder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in `dir`, hidden ones included: a leftover temporary file shows.
std::string listing(const std::string& dir) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names += entry.path().filename().string() + " ";
    return names;
}

mode_t typeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

std::string freshFolder(const std::string& name) {
    const std::string dir = testFolder() + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir + "/";
}

// Each kind of name, written whole: the file arrives where the name leads
// and the name keeps its kind.
TEST(OutputFile, EachKindOfNameIsWrittenWhereItLeads) {
    const std::string dir = freshFolder("kinds");
    writeText(dir + "existing.png", "old");
    chmod((dir + "existing.png").c_str(), 0600);
    writeText(dir + "target.png", "old");
    symlink("target.png", (dir + "link.png").c_str());
    symlink("link.png", (dir + "chain.png").c_str());
    symlink("new-target.png", (dir + "dangling.png").c_str());
    const std::string longName(254, 'n');
    struct Case {
        std::string name;     // what the writer is given
        std::string arrives;  // where the bytes must be
        mode_t type;          // what `name` must still be afterwards
    };
    const Case cases[] = {
        {"fresh.png", "fresh.png", S_IFREG},
        {"existing.png", "existing.png", S_IFREG},
        {"link.png", "target.png", S_IFLNK},
        {"chain.png", "target.png", S_IFLNK},
        {"dangling.png", "new-target.png", S_IFLNK},
        {longName, longName, S_IFREG},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(checkWritable(dir + c.name, error)) << c.name.substr(0, 20) << ": " << error;
        ASSERT_TRUE(writeWholeFile(dir + c.name, "new " + c.name, error)) << c.name.substr(0, 20) << ": " << error;
        EXPECT_EQ(readFile(dir + c.arrives), "new " + c.name) << c.name.substr(0, 20);
        EXPECT_EQ(typeOf(dir + c.name), c.type) << c.name.substr(0, 20);
    }
    struct stat info {};
    ASSERT_EQ(stat((dir + "existing.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";
    EXPECT_EQ(listing(dir).find(".X"), std::string::npos) << listing(dir);
    EXPECT_EQ(listing(dir).find(" ."), std::string::npos) << "no temporary file left: " << listing(dir);
}

// What cannot be written is refused with the system's reason, and a write
// that fails leaves the file that was there as it was.
TEST(OutputFile, RefusalsNameTheReasonAndKeepWhatWasThere) {
    const std::string dir = freshFolder("refusals");
    std::filesystem::create_directories(dir + "folder.png");
    symlink("loop-b", (dir + "loop-a").c_str());
    symlink("loop-a", (dir + "loop-b").c_str());
    symlink("folder.png", (dir + "to-folder.png").c_str());
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder.png", "Is a directory"},
        {"to-folder.png", "Is a directory"},
        {"loop-a", "Too many levels of symbolic links"},
        {"no/such/f.png", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(checkWritable(dir + c.name, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        error.clear();
        EXPECT_FALSE(writeWholeFile(dir + c.name, "x", error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    writeText(dir + "keep.png", "precious");
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir + "keep.png", error)) << error;
    std::fputs("half", file.stream());
    EXPECT_FALSE(file.commit(error, ENOSPC));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(readFile(dir + "keep.png"), "precious");
    EXPECT_EQ(listing(dir).find(" ."), std::string::npos) << listing(dir);
}

// A device or a FIFO is written into, never replaced by a file.
TEST(OutputFile, DevicesAndFifosAreWrittenDirectly) {
    const std::string dir = freshFolder("devices");
    ASSERT_EQ(mkfifo((dir + "pipe.png").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(dir + "pipe.png"); });
    std::string error;
    EXPECT_TRUE(checkWritable(dir + "pipe.png", error)) << error;  // without blocking on the FIFO
    EXPECT_TRUE(writeWholeFile(dir + "pipe.png", "through the pipe", error)) << error;
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(typeOf(dir + "pipe.png"), mode_t(S_IFIFO));

    // Copies of /dev/null (1, 3) and /dev/full (1, 7) inside our own folder.
    if (mknod((dir + "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod((dir + "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make device nodes here (" << std::strerror(errno) << "); needs root outside a "
                     << "restricted container";
    EXPECT_TRUE(writeWholeFile(dir + "null", "gone", error)) << error;
    EXPECT_EQ(typeOf(dir + "null"), mode_t(S_IFCHR));
    EXPECT_FALSE(writeWholeFile(dir + "full", std::string(65536, 'x'), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(typeOf(dir + "full"), mode_t(S_IFCHR));
    EXPECT_EQ(listing(dir).find(" ."), std::string::npos) << listing(dir);
}

}  // namespace

namespace {

// A file set goes in whole or not at all: a failure part way (a finished
// file missing), or a stop, puts every old file back and leaves none of the
// new ones; a complete install also takes away the names asked to go.
TEST(OutputFile, FileSetsInstallWholeOrNotAtAll) {
    const std::string dir = freshFolder("file-set");
    std::filesystem::create_directories(dir + "/new");
    const std::vector<std::string> from = {dir + "/new/1", dir + "/new/2", dir + "/new/3"};
    const std::vector<std::string> to = {dir + "/f1", dir + "/f2", dir + "/f3"};
    const auto prepare = [&](bool withSecond) {
        for (int k = 1; k <= 3; ++k) {
            if (k != 2 || withSecond) writeText(from[k - 1], "new" + std::to_string(k));
            if (k != 3) writeText(to[k - 1], "old" + std::to_string(k));  // f3 is a new name
        }
        writeText(dir + "/f4", "old4");
    };
    const auto contents = [&] {
        std::string text;
        for (int k = 1; k <= 4; ++k) text += readFile(dir + "/f" + std::to_string(k)) + " ";
        return text;
    };
    volatile sig_atomic_t stop = 0;
    std::string error;
    prepare(false);
    EXPECT_FALSE(installFileSet(from, to, {dir + "/f4"}, dir + "/aside", &stop, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(contents(), "old1 old2  old4 ");

    prepare(true);
    stop = 1;
    EXPECT_FALSE(installFileSet(from, to, {dir + "/f4"}, dir + "/aside", &stop, error));
    EXPECT_EQ(error, "interrupted");
    EXPECT_EQ(contents(), "old1 old2  old4 ");

    stop = 0;
    EXPECT_TRUE(installFileSet(from, to, {dir + "/f4"}, dir + "/aside", &stop, error)) << error;
    EXPECT_EQ(contents(), "new1 new2 new3  ");
    EXPECT_EQ(listing(dir).find("aside"), std::string::npos) << listing(dir);
}

}  // namespace
