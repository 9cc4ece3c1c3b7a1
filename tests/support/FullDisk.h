// A real full disk for tests of writes that must fail honestly: a small tmpfs mounted on a
// fresh folder and filled to the last byte, unmounted again at the end. Mounting needs root
// (or the right to mount); where it is refused, whyNot() says so for the test's skip message.
// Header-only; one per test.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "GLTestEnv.h"

namespace tc::test {

class FullDisk {
  public:
    /// Mounts and fills the disk; the file `keep` (a name) is written first with `bytes`, so a
    /// test has a file on the full disk to replace.
    explicit FullDisk(const std::string& keep = {}, const std::string& bytes = {}) {
        dir_ = eng::test::makeTempDir("full-disk");
        dir_.pop_back();
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0777") != 0) {
            why_ = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
        if (!keep.empty()) {
            if (FILE* f = std::fopen((dir_ + "/" + keep).c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        // Filled until the disk says no more.
        if (FILE* f = std::fopen((dir_ + "/filler").c_str(), "wb")) {
            const std::string block(4096, 'f');
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
        }
        if (FILE* f = std::fopen((dir_ + "/filler-tail").c_str(), "wb")) {
            while (std::fputc('f', f) != EOF && std::fflush(f) == 0) {
            }
            std::fclose(f);
        }
    }
    ~FullDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// The mounted folder (no trailing slash); empty when it could not be mounted.
    std::string path() const { return mounted_ ? dir_ : std::string(); }
    const std::string& whyNot() const { return why_; }

  private:
    std::string dir_, why_;
    bool mounted_ = false;
};

}  // namespace tc::test
