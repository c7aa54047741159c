#pragma once
// The duskmere command line: parses the arguments and runs the chosen command.

#include <iosfwd>
#include <string>
#include <vector>

namespace duskmere::app {

// Returns the process exit code: 0 done, 1 the work failed, 2 bad usage.
// processEndsAfter: the caller exits right after (main), so a run may skip tearing down what
// only the process's end would free.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool processEndsAfter = false);
int Run(int argc, char** argv);

}  // namespace duskmere::app
