#pragma once
// The commands of the duskmere executable. Each returns the process exit code.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/Options.h"

namespace duskmere::app {

int ProfileShow(const Options& o, std::ostream& out, std::ostream& err);
int ProfileReset(const Options& o, std::ostream& out, std::ostream& err);
int ContentCheck(const Options& o, std::ostream& out, std::ostream& err);
int StartGame(const Options& o, std::ostream& out, std::ostream& err);

// The content folder: --content-dir, else the installed content, else the source tree's.
std::optional<std::string> ResolveContentDir(const Options& o, std::ostream& err);

}  // namespace duskmere::app
