#pragma once
// The save files on the local disk: <data directory>/Saves/<file name>.

#include <cstddef>
#include <string>

#include "framework/calyx/persistence/iSaveLoad.h"

namespace calyx {

class SaveLoadPlatform : public iSaveLoad {
public:
    // Uses engine::DataDirectory::Path() as it is now.
    SaveLoadPlatform();
    explicit SaveLoadPlatform(std::string dataDirectory);

    bool Init() override;
    std::string GetDirectoryPath() const override;
    bool Save(const std::string& fileName, const std::string& text) override;
    // The backup is the file itself under a second name: no bytes written, nothing to flush.
    // Where hard links don't work, a copy written as Save writes.
    bool Backup(const std::string& fileName, const std::string& backupName, const std::string& text) override;
    std::optional<std::string> Load(const std::string& fileName) override;
    std::optional<std::string> KeepAside(const std::string& fileName, const std::string& suffix) override;
    bool Exists(const std::string& fileName) override;
    int RemoveLeftovers(const std::string& fileName) override;
    bool IsWritable() override;

    // A save file over this size is not read: no real profile comes near it.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    std::string m_sDirectory;
};

}  // namespace calyx
