// Where the shipped assets come from, behind FileUtils: a folder on the desktop (and in every
// test), the APK's asset manager on the phone, the preloaded file system in the browser. Names
// are relative, '/'-separated, exactly as the game asks for them; the game never learns which
// source answered. A source is read from the main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace eng {

/// An open file descriptor on a byte range of a file, for readers that stream (a platform sound
/// decoder). The receiver owns fd and closes it; fd < 0 means "not available".
struct AssetRange {
    int fd = -1;
    long long offset = 0;
    long long length = 0;
};

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    /// Whether the source holds a file of this name.
    virtual bool exists(const std::string& name) const = 0;
    /// The whole file, or nullopt when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& name) const = 0;
    /// A path on the file system for the name when the source is a folder; empty otherwise.
    virtual std::string pathFor(const std::string& /*name*/) const { return {}; }
    /// A descriptor on the file's bytes, where the source can give one (fd < 0 otherwise).
    virtual AssetRange openRange(const std::string& name) const;

  protected:
    AssetSource() = default;
    AssetSource(const AssetSource&) = default;
    AssetSource& operator=(const AssetSource&) = default;
};

/// Assets in a folder of the file system.
class FolderAssetSource final : public AssetSource {
  public:
    explicit FolderAssetSource(std::string root);
    const std::string& root() const { return root_; }
    bool exists(const std::string& name) const override;
    std::optional<std::string> read(const std::string& name) const override;
    /// root/name when that is a regular file, else empty.
    std::string pathFor(const std::string& name) const override;
    AssetRange openRange(const std::string& name) const override;

  private:
    std::string root_;
};

/// Reads a whole regular file of the file system; nullopt if it cannot.
std::optional<std::string> readWholeFile(const std::string& path);
/// Opens a regular file as a descriptor on all of its bytes (fd < 0 if it cannot).
AssetRange openFileRange(const std::string& path);

}  // namespace eng
