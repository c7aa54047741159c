#include "engine/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/platform/FileSystem.h"

namespace engine {

FileLock::Result FileLock::TryLock(const std::string& path, std::string* why) {
    if (Held() && m_path == path) return Result::Held;
    Release();
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !FileSystem::CreateDirectories(parent.string())) {
        if (why) *why = "can't create " + parent.string();
        return Result::Failed;
    }
    // Close-on-exec: a child process must not carry the lock past this one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (why) *why = "can't open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::Busy;
        if (why) *why = "can't lock " + path + ": " + std::strerror(e);
        return Result::Failed;
    }
    m_fd = fd;
    m_path = path;
    return Result::Held;
}

void FileLock::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace engine
