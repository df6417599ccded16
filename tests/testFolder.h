// testFolder: a temporary folder of this test process's own.
//
// Two test runs on one machine must not write the same file names; every
// test that writes files writes them here. The folder goes when the
// process exits.
//
//   const std::string path = testFolder() + "frame.png";
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testFolderDetail {
inline std::string& path() {
    static std::string folder;
    return folder;
}
inline void removeFolder() {
    std::error_code ignored;
    if (!path().empty()) std::filesystem::remove_all(path(), ignored);
}
}  // namespace testFolderDetail

// The folder's path with a trailing slash; created on first use.
inline std::string testFolder() {
    std::string& folder = testFolderDetail::path();
    if (folder.empty()) {
        std::string pattern = testing::TempDir() + "dravtests.XXXXXX";
        if (mkdtemp(pattern.data())) {
            folder = pattern;
            std::atexit(testFolderDetail::removeFolder);
        } else {
            ADD_FAILURE() << "cannot create a temporary folder in " << testing::TempDir();
            folder = testing::TempDir();
        }
    }
    return folder + "/";
}
