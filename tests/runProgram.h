// runProgram: running the built program (and small shell scripts around
// it) from a test, as a user would.
//
//   std::string out;
//   EXPECT_EQ(run("--frame 1000 --out f.png", &out), 0) << out;
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The program under test: as CTest names it, else beside the test binary's
// folder (build/tests/dravtests -> build/dravonteks).
inline std::string binary() {
    if (const char* path = std::getenv("DRAV_BINARY")) return path;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "./dravonteks";
    std::string dir(self, size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/dravonteks";
}

// Runs a shell command; returns everything it printed on stdout.
inline std::string capture(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// Runs the program with args (from directory cwd when given) and returns
// its exit code; output collects stdout and stderr.
// `prefix` is shell text run first (a limit, the environment).
inline int run(const std::string& args, std::string* output = nullptr, const std::string& cwd = "",
               const std::string& prefix = "") {
    const std::string command =
        prefix + (cwd.empty() ? "" : "cd '" + cwd + "' && ") + binary() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
