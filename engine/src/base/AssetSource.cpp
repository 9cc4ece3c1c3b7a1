// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/base/AssetSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace eng {

AssetRange AssetSource::openRange(const std::string& name) const {
    return openFileRange(pathFor(name));
}

std::optional<std::string> readWholeFile(const std::string& path) {
    // With an error code the check does not throw; a failure simply reads as no regular file.
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a failure flag on ss, not on in, so it yields an empty string rather than
    // nullopt.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

AssetRange openFileRange(const std::string& path) {
    AssetRange r;
    if (path.empty()) return r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return r;
    struct stat st {};
    // Opening a directory for reading can succeed, so the type is checked on the descriptor
    // itself, which also supplies the size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    // The descriptor stays open and passes to the caller with the range.
    r.fd = fd;
    r.length = static_cast<long long>(st.st_size);
    return r;
}

FolderAssetSource::FolderAssetSource(std::string root) : root_(std::move(root)) {}

std::string FolderAssetSource::pathFor(const std::string& name) const {
    if (root_.empty() || name.empty()) return {};
    std::string p = root_;
    if (p.back() != '/') p += '/';
    p += name;
    std::error_code ec;
    // An empty path means not found, and readWholeFile() and openFileRange() both accept it as
    // such.
    return fs::is_regular_file(p, ec) ? p : std::string();
}

bool FolderAssetSource::exists(const std::string& name) const {
    return !pathFor(name).empty();
}

std::optional<std::string> FolderAssetSource::read(const std::string& name) const {
    return readWholeFile(pathFor(name));
}

AssetRange FolderAssetSource::openRange(const std::string& name) const {
    return openFileRange(pathFor(name));
}

}  // namespace eng
