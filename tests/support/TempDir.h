#pragma once
// A fresh directory for one test, unique per process as well as per test, so parallel runs
// (two builds' suites at once) never share files.

#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

inline std::filesystem::path FreshTempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("duskmere-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testsupport
