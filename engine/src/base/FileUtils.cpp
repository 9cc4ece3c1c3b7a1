/*
 * Finds, reads and writes files for the engine. A name is looked up in the search path folders
 * first and then in one replaceable asset source, while an absolute name goes to the disk alone.
 * Saving needs a writable folder, which can be absent with a stated reason. Files are replaced
 * through a temporary file named after the process id, so one left by a killed process can be
 * recognised and removed later.
 */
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

#include "eng/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

// The order of the folders is the order of lookup: the first one holding a name wins. Any change
// of paths, root or source moves the generation on, so a result remembered from before can be told
// apart.
void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    ++searchGeneration_;
}

void FileUtils::setDefaultRoot(std::string root) {
    // The source is built before root is moved from; in the other order it would get a moved-from
    // string.
    source_ = std::make_unique<FolderAssetSource>(root);
    defaultRoot_ = std::move(root);
    ++searchGeneration_;
}

void FileUtils::setAssetSource(std::unique_ptr<AssetSource> source) {
    source_ = std::move(source);
    // The cast has to look at source_, as the parameter is empty after the move. A null source or
    // one of another kind leaves defaultRoot_ empty.
    auto* folder = dynamic_cast<FolderAssetSource*>(source_.get());
    defaultRoot_ = folder ? folder->root() : std::string();
    ++searchGeneration_;
}

void FileUtils::setWritablePath(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    writablePath_ = std::move(path);
    noSaveReason_.clear();
}

void FileUtils::setNoWritablePath(std::string reason) {
    writablePath_.clear();
    noSaveReason_ = reason.empty() ? std::string("there is no folder to save into") : std::move(reason);
}

// Makes the folder on each call and ignores a failure, which then shows up in the write that
// follows. With saving off the result is empty, and a name appended to it would land in the
// current folder, so ask canSave() first.
std::string FileUtils::getWritablePath() const {
    if (!canSave()) return {};
    std::string p = writablePath_.empty() ? std::string("./") : writablePath_;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

// A file in one of the search path folders (or an absolute path), or empty.
std::string FileUtils::searchPathFile(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    for (const auto& d : searchPaths_) {
        // back() on an empty string is undefined, so an empty entry is passed over.
        if (d.empty()) continue;
        std::string p = d;
        if (p.back() != '/') p += '/';
        p += name;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

// isFileExist, getContents and openRange repeat this lookup order. Change all four together, or a
// path reported here may not be the file that is read.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string p = searchPathFile(name);
    if (p.empty() && source_ && !name.empty() && name.front() != '/') p = source_->pathFor(name);
    return p;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (!searchPathFile(name).empty()) return true;
    return source_ && !name.empty() && name.front() != '/' && source_->exists(name);
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    std::optional<std::string> data;
    // Once a search path file is found, the source is not consulted, whatever reading that file
    // gives.
    if (const std::string path = searchPathFile(name); !path.empty())
        data = readWholeFile(path);
    else if (source_ && !name.empty() && name.front() != '/')
        data = source_->read(name);
    if (!data) return std::nullopt;
    for (auto& r : reads_) {
        if (r.first == name) {
            ++r.second;
            return data;
        }
    }
    reads_.emplace_back(name, 1);
    return data;
}

AssetRange FileUtils::openRange(const std::string& name) const {
    if (const std::string path = searchPathFile(name); !path.empty()) return openFileRange(path);
    if (source_ && !name.empty() && name.front() != '/') return source_->openRange(name);
    return {};
}

size_t FileUtils::readCount(const std::string& name) const {
    for (const auto& r : reads_)
        if (r.first == name) return r.second;
    return 0;
}

// Readers of path see the whole old file or the whole new one. The temporary file sits in the same
// folder because rename() cannot cross file systems.
bool FileUtils::writeAtomic(const std::string& path, const void* data, size_t size, std::string* why) {
    const auto failed = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    struct stat st {};
    // lstat() does not follow a link, so a symbolic link is refused too instead of being replaced.
    // A missing file makes lstat() fail and is fine.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log(LogLevel::Warning, path + " is not a regular file; it is left as it is and not written");
        return failed("not a regular file");
    }
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // With O_EXCL the open succeeds only if this call creates the file, so nothing already there
    // is written into.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Left by a killed process that had this id, or put there: removed, never written through.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, 0666);
    }
    if (fd < 0) {
        const std::string e = std::strerror(errno);
        log(LogLevel::Warning, "cannot write " + tmp + ": " + e);
        return failed(e);
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    int error = 0;
    // write() may take fewer bytes than asked: if 4096 of 10000 go through, the next turn writes
    // the remaining 5904. A result of 0 counts as a full disk, or the loop would not end.
    while (!error && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0)
            done += static_cast<size_t>(n);
        else
            error = n < 0 ? errno : ENOSPC;
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // an incomplete file. Only the first error is kept, and close() runs even after a failure.
    if (::fsync(fd) != 0 && !error) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(tmp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tmp.c_str());
        log(LogLevel::Warning,
            "writing " + path + " failed (" + std::strerror(error) + "); the old file is kept");
        return failed(std::strerror(error));
    }
    return true;
}

// "save.json.tmp4242" gives 4242. Zero means the name is not of writeAtomic's form: nothing before
// ".tmp", a leading zero or any non-digit. Nine digits at most keep the sum within a 32-bit long.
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
        // Links, folders and files of other users stay, even if their names match.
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
