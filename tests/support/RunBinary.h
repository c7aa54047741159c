#pragma once
// Runs a shell command line with its standard output and error captured in files of a
// folder, for tests that drive the duskmere executable end to end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace testsupport {

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// commandLine runs through the shell; its streams land in dir/stdout and dir/stderr.
inline RunResult RunCaptured(const std::string& commandLine, const std::filesystem::path& dir) {
    auto out = dir / "stdout", err = dir / "stderr";
    int status = std::system((commandLine + " >" + out.string() + " 2>" + err.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

}  // namespace testsupport
