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

// Points the save store at --data-dir. A path that exists but is not a directory is a
// usage error (false, message on err); a missing one is created by the first save.
bool ApplyDataDir(const Options& o, std::ostream& err);

// ApplyDataDir, then the data folder's lock for the rest of the process, so two games never
// write one save. 0, or the exit code: 2 bad --data-dir, 1 another process holds the folder
// ("another Duskmere is using DIR" on err).
int UseDataDir(const Options& o, std::ostream& err);

// The content folder: --content-dir, else the installed content, else the source tree's.
std::optional<std::string> ResolveContentDir(const Options& o, std::ostream& err);

}  // namespace duskmere::app
