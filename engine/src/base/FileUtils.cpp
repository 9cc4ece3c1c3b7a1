#include "eng/base/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::setDefaultRoot(std::string root) {
    defaultRoot_ = std::move(root);
}

void FileUtils::setWritablePath(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    writablePath_ = std::move(path);
}

std::string FileUtils::getWritablePath() const {
    std::string p = writablePath_.empty() ? std::string("./") : writablePath_;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    auto tryDir = [&](const std::string& dir) -> std::string {
        if (dir.empty()) return {};
        std::string p = dir;
        if (p.back() != '/') p += '/';
        p += name;
        return fs::is_regular_file(p, ec) ? p : std::string();
    };
    for (const auto& d : searchPaths_) {
        if (auto p = tryDir(d); !p.empty()) return p;
    }
    return tryDir(defaultRoot_);
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    for (auto& r : reads_) {
        if (r.first == name) {
            ++r.second;
            return ss.str();
        }
    }
    reads_.emplace_back(name, 1);
    return ss.str();
}

size_t FileUtils::readCount(const std::string& name) const {
    for (const auto& r : reads_)
        if (r.first == name) return r.second;
    return 0;
}

bool FileUtils::writeAtomic(const std::string& path, const void* data, size_t size) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log(LogLevel::Warning, path + " is not a regular file; it is left as it is and not written");
        return false;
    }
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Left by a killed process that had this id, or put there: removed, never written through.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, 0666);
    }
    if (fd < 0) {
        log(LogLevel::Warning, "cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        log(LogLevel::Warning, "writing " + path + " failed; the old file is kept");
    }
    return ok;
}

long FileUtils::temporaryFilePid(std::string_view name) {
    const size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) return 0;
    const std::string_view digits = name.substr(at + 4);
    if (digits.empty() || digits.size() > 9 || digits.front() == '0') return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

size_t FileUtils::removeStaleFiles(const std::string& dir, long (*pidOf)(std::string_view)) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    size_t removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const long pid = pidOf(e->d_name);
        if (pid <= 0) continue;
        // kill(pid, 0) fails with ESRCH only when no process has that id.
        const bool gone = pid == static_cast<long>(::getpid()) ||
                          (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (!gone) continue;
        const std::string path = folder + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            log(LogLevel::Info, "removed " + path + ", left by a write that was cut short");
        }
    }
    ::closedir(d);
    return removed;
}

}  // namespace eng
