#include "eng/base/FileUtils.h"

#include <unistd.h>
#include <cstdio>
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
    ++searchGeneration_;
}

void FileUtils::setDefaultRoot(std::string root) {
    defaultRoot_ = std::move(root);
    ++searchGeneration_;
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
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log(LogLevel::Warning, "cannot write " + tmp);
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        log(LogLevel::Warning, "writing " + path + " failed; the old file is kept");
    }
    return ok;
}

}  // namespace eng
