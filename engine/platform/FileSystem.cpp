#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; best effort, some file systems refuse it.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
    // Non-blocking, so a pipe in the file's place can't hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One read of the file's size; a file that grew meanwhile is read on to its end.
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    char more[4096];
    while (true) {
        const bool bFull = done == text.size();
        const ssize_t n = bFull ? ::read(fd, more, sizeof more) : ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (bFull) text.append(more, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    return text;
}

FileRead FileSystem::ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    auto fail = [&r](FileRead::Status status, std::string why) {
        r.status = status;
        r.why = std::move(why);
        r.text.clear();
        return r;
    };
    // Non-blocking, so a pipe in the file's place can't hang the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        struct stat link {};
        if (e == ENOENT && ::lstat(path.c_str(), &link) == 0) return fail(FileRead::Status::NotRegular, "is a link to nothing");
        if (e == ENOENT || e == ENOTDIR) return fail(FileRead::Status::Missing, "does not exist");
        if (e == ELOOP) return fail(FileRead::Status::NotRegular, "is a loop of links");
        return fail(FileRead::Status::Unreadable, std::string("can't be opened: ") + std::strerror(e));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileRead::Status::NotRegular, S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(FileRead::Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    }
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == r.text.size()) {
            if (r.text.size() > maxBytes) break;
            r.text.resize(r.text.size() + 4096);  // the file grew while being read
        }
        const ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(FileRead::Status::Unreadable, std::string("can't be read: ") + std::strerror(e));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) return fail(FileRead::Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    r.text.resize(done);
    r.status = FileRead::Status::Ok;
    return r;
}

bool FileSystem::WriteFileAtomic(const std::string& path, const std::string& data) {
    const fs::path target(path);
    const fs::path dir = target.parent_path();
    if (!dir.empty() && !CreateDirectories(dir.string())) return false;

    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

int FileSystem::RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(ec) &&
            fs::remove(it->path(), ec))
            ++removed;
    }
    return removed;
}

bool FileSystem::IsWritableDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool FileSystem::WriteFileChecked(const std::string& path, const std::string& data, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool ok = WriteAll(fd, data);
    int e = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, e = errno;
    if (!ok) {
        if (why) *why = std::strerror(e ? e : EIO);
        if (regular) ::unlink(path.c_str());
    }
    return ok;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    // link + unlink instead of rename, so an existing `to` is never replaced. File systems
    // without hard links get a checked rename; only this process writes here.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
    } else {
        if (errno == EEXIST || Exists(to)) return false;
        if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    }
    SyncDirectory(fs::path(to).parent_path());
    return true;
}

bool FileSystem::LinkOver(const std::string& from, const std::string& to) {
    // Linked under a free temporary name first, then renamed over `to`; the name has
    // WriteFileAtomic's pattern, so a link left by a crash goes with its leftovers.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string temp = to + ".tmp-XXXXXX";
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(temp.c_str());
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool renamed = std::rename(temp.c_str(), to.c_str()) == 0;
        // A rename between two names of one file does nothing and leaves the first.
        ::unlink(temp.c_str());
        return renamed;
    }
    return false;
}

}  // namespace engine
