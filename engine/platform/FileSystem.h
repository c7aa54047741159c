#pragma once
// Whole-file helpers. Writes are atomic: a crash leaves either the old or the new file,
// never a torn one. Nothing here throws; failures come back as nullopt / false.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// What reading a file found, with the text when it could be read.
struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string text;
    std::string why;  // for the log: "is a directory", "is larger than 16777216 bytes", ...
    bool Ok() const { return status == Status::Ok; }
};

class FileSystem {
public:
    static std::optional<std::string> ReadFile(const std::string& path);
    // Reads a regular file of at most maxBytes. Never blocks on a pipe or reads a device:
    // anything but a regular file (after links) is NotRegular.
    static FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);
    // Writes to a temporary file in the same directory, flushes it to disk and renames it
    // over `path`. Creates missing parent directories.
    static bool WriteFileAtomic(const std::string& path, const std::string& data);
    static bool CreateDirectories(const std::string& path);
    // Writes `data` to `path` in place (for files the user names, which may be devices or
    // in folders only they can write). False, with the reason in why, unless every byte was
    // written and the file closed cleanly; a regular file left incomplete is removed.
    static bool WriteFileChecked(const std::string& path, const std::string& data, std::string* why = nullptr);
    static bool Exists(const std::string& path);
    // Removes the temporary files WriteFileAtomic leaves beside `path` when the process dies
    // part way through a write. Returns how many it removed.
    static int RemoveStaleTemporaries(const std::string& path);
    // True when a file can be created in the directory (which must exist).
    static bool IsWritableDirectory(const std::string& path);
    // Renames without replacing: fails if `to` already exists.
    static bool RenameNoReplace(const std::string& from, const std::string& to);
    // Gives the file at `from` (after links) the name `to` too, atomically replacing what was
    // there. Nothing is written or flushed: the file keeps its bytes as they are on disk, and
    // the new name lasts a crash once the directory is next synced (WriteFileAtomic does).
    // False, with nothing changed, where the file system has no hard links between the two.
    static bool LinkOver(const std::string& from, const std::string& to);
};

}  // namespace engine
