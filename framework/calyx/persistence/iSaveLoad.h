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
    // Keeps the file, whose text is `text`, under backupName as well, replacing that one.
    virtual bool Backup(const std::string& fileName, const std::string& backupName, const std::string& text) {
        static_cast<void>(fileName);
        return Save(backupName, text);
    }
    // The file's text, or nullopt if it does not exist (or cannot be read, is not a regular
    // file or is larger than the store reads).
    virtual std::optional<std::string> Load(const std::string& fileName) = 0;
    // Something (a file, a directory, a link) has the name.
    virtual bool Exists(const std::string& fileName) = 0;
    // Removes what an interrupted write left beside the file; how many.
    virtual int RemoveLeftovers(const std::string& fileName) = 0;
    // The directory exists or can be made, and files can be created in it.
    virtual bool IsWritable() = 0;
    // Moves the file to a name that is not taken yet, fileName + suffix (plus a counter if
    // needed). Returns the new name, or nullopt on failure.
    virtual std::optional<std::string> KeepAside(const std::string& fileName, const std::string& suffix) = 0;
};

}  // namespace calyx
