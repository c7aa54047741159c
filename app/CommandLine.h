#pragma once
// The duskmere command line: parses the arguments and runs the chosen command.

namespace duskmere::app {

// Returns the process exit code: 0 done, 1 the work failed, 2 bad usage.
int Run(int argc, char** argv);

}  // namespace duskmere::app
