#pragma once
// Whole-file helpers. Writes are atomic: a crash leaves either the old or the new file,
// never a torn one. Nothing here throws; failures come back as nullopt / false.

#include <optional>
#include <string>

namespace engine {

class FileSystem {
public:
    static std::optional<std::string> ReadFile(const std::string& path);
    // Writes to a temporary file in the same directory, flushes it to disk and renames it
    // over `path`. Creates missing parent directories.
    static bool WriteFileAtomic(const std::string& path, const std::string& data);
    static bool CreateDirectories(const std::string& path);
    static bool Exists(const std::string& path);
    // Renames without replacing: fails if `to` already exists.
    static bool RenameNoReplace(const std::string& from, const std::string& to);
};

}  // namespace engine
