#include "eng/base/FileUtils.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>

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
    source_ = std::make_unique<FolderAssetSource>(root);
    defaultRoot_ = std::move(root);
    ++searchGeneration_;
}

void FileUtils::setAssetSource(std::unique_ptr<AssetSource> source) {
    source_ = std::move(source);
    auto* folder = dynamic_cast<FolderAssetSource*>(source_.get());
    defaultRoot_ = folder ? folder->root() : std::string();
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

// A file in one of the search path folders (or an absolute path), or empty.
std::string FileUtils::searchPathFile(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    for (const auto& d : searchPaths_) {
        if (d.empty()) continue;
        std::string p = d;
        if (p.back() != '/') p += '/';
        p += name;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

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
