/*
 * Maps bare save file names onto one folder of the local disk and hands the disk work to
 * engine::FileSystem. The folder is fixed at construction, and the file operations put it in front
 * of the name they get. Failures come back as false or nullopt, with the details in the log, so a
 * caller only has to branch on the result.
 */
#include "framework/calyx/persistence/SaveLoadPlatform.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileSystem.h"

namespace calyx {

SaveLoadPlatform::SaveLoadPlatform() : SaveLoadPlatform(engine::DataDirectory::Path()) {}

SaveLoadPlatform::SaveLoadPlatform(std::string dataDirectory) : m_sDirectory(std::move(dataDirectory)) {
    // Drops one trailing slash, so "/data/" and "/data" both give "/data/Saves/". The slash at the
    // end matters: the other methods append file names directly.
    if (!m_sDirectory.empty() && m_sDirectory.back() == '/') m_sDirectory.pop_back();
    m_sDirectory += "/Saves/";
}

bool SaveLoadPlatform::Init() { return true; }

std::string SaveLoadPlatform::GetDirectoryPath() const { return m_sDirectory; }

bool SaveLoadPlatform::Save(const std::string& fileName, const std::string& text) {
    if (!engine::FileSystem::CreateDirectories(m_sDirectory)) {
        engine::Log::Error("SaveLoadPlatform - Save(). Can't create directory {}", m_sDirectory);
        return false;
    }
    if (!engine::FileSystem::WriteFileAtomic(m_sDirectory + fileName, text)) {
        engine::Log::Error("SaveLoadPlatform - Save(). Can't write {}{}", m_sDirectory, fileName);
        return false;
    }
    return true;
}

bool SaveLoadPlatform::Backup(const std::string& fileName, const std::string& backupName, const std::string& text) {
    // The file was flushed when it was written; the replacement that follows a backup syncs
    // this directory, which makes the new name last too.
    if (engine::FileSystem::LinkOver(m_sDirectory + fileName, m_sDirectory + backupName)) return true;
    // Without a link the backup is written from `text`, so the caller must pass the current
    // contents of `fileName`, not the new save.
    return Save(backupName, text);
}

std::optional<std::string> SaveLoadPlatform::Load(const std::string& fileName) {
    engine::FileRead read = engine::FileSystem::ReadRegularFile(m_sDirectory + fileName, kMaxFileBytes);
    if (read.Ok()) return std::move(read.text);
    // A missing file is normal on a first run, so it returns nullopt without a warning.
    if (read.status != engine::FileRead::Status::Missing)
        engine::Log::Warning("SaveLoadPlatform - Load(). {}{} {}", m_sDirectory, fileName, read.why);
    return std::nullopt;
}

bool SaveLoadPlatform::Exists(const std::string& fileName) { return engine::FileSystem::Exists(m_sDirectory + fileName); }

int SaveLoadPlatform::RemoveLeftovers(const std::string& fileName) {
    return engine::FileSystem::RemoveStaleTemporaries(m_sDirectory + fileName);
}

bool SaveLoadPlatform::IsWritable() {
    // Creates the folder first, so a first run is not reported as unwritable merely because the
    // folder doesn't exist yet.
    return engine::FileSystem::CreateDirectories(m_sDirectory) && engine::FileSystem::IsWritableDirectory(m_sDirectory);
}

std::optional<std::string> SaveLoadPlatform::KeepAside(const std::string& fileName, const std::string& suffix) {
    const std::string from = m_sDirectory + fileName;
    // Attempt 0 tries the plain name, later ones add "-1" to "-99". RenameNoReplace still guards
    // against a name that gets taken after the Exists check, so no file set aside earlier is
    // overwritten.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = fileName + suffix + (attempt ? "-" + std::to_string(attempt) : "");
        if (engine::FileSystem::Exists(m_sDirectory + name)) continue;
        if (engine::FileSystem::RenameNoReplace(from, m_sDirectory + name)) return name;
    }
    engine::Log::Error("SaveLoadPlatform - KeepAside(). Can't move {} aside", from);
    return std::nullopt;
}

}  // namespace calyx
