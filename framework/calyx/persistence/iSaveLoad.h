#pragma once
// The file layer under the save store: whole text files in one save directory.

#include <optional>
#include <string>

namespace calyx {

class iSaveLoad {
public:
    virtual ~iSaveLoad() = default;

    virtual bool Init() = 0;
    // The save directory, ending in '/'.
    virtual std::string GetDirectoryPath() const = 0;
    // Replaces the file whole and atomically; false on a write error.
    virtual bool Save(const std::string& fileName, const std::string& text) = 0;
    // The file's text, or nullopt if it does not exist (or cannot be read).
    virtual std::optional<std::string> Load(const std::string& fileName) = 0;
    // Moves the file to a name that is not taken yet, fileName + suffix (plus a counter if
    // needed). Returns the new name, or nullopt on failure.
    virtual std::optional<std::string> KeepAside(const std::string& fileName, const std::string& suffix) = 0;
};

}  // namespace calyx
