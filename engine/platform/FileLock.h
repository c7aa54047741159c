#pragma once
// An exclusive advisory lock (flock) on a file, held while the object lives. The kernel
// drops it when the process ends however it ends, so a killed process never leaves it stuck.

#include <string>

namespace engine {

class FileLock {
public:
    enum class Result { Held, Busy, Failed };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file (and its directory) if needed and takes the lock without waiting.
    // Busy: another open file holds it. Failed: the file can't be made or locked (why says).
    Result TryLock(const std::string& path, std::string* why = nullptr);
    void Release();
    bool Held() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace engine
