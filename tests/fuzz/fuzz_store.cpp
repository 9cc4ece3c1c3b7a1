// The key-value store's file as the game meets it at a start: read, asked for its keys, given
// AdScaleRatio, flushed. Whatever the file held, the store flushed is one the next start reads
// whole, no larger than the store's limit, with AdScaleRatio in it; what could not be used is
// set aside whole (never lost).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "eng/base/FileUtils.h"
#include "eng/base/FlatJson.h"
#include "eng/base/UserDefault.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        // In memory where there is a tmpfs: each flush syncs its file, which a disk makes slow.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path p = base / ("tc-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        eng::FileUtils::instance().setWritablePath(p.string());
        return p.string() + "/";
    }();
    return dir;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string dir = folder();
    const std::string path = dir + "UserDefault.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << input; }

    eng::UserDefault& kv = eng::UserDefault::instance();
    kv.reload();
    kv.getFloatForKey("AdScaleRatio");
    kv.getIntegerForKey("count");
    kv.getBoolForKey("flag");
    kv.getStringForKey("name");
    kv.setFloatForKey("AdScaleRatio", 1.0f);
    fuzz::require(kv.flush(), "the store is written");

    const eng::FlatJsonFile back = eng::readFlatJson(path, eng::UserDefault::kMaxBytes);
    fuzz::require(back.state == eng::FlatJsonFile::State::Read, "the flushed store reads back");
    fuzz::require(back.values.contains("AdScaleRatio"), "AdScaleRatio is stored");
    const std::string aside = path + ".corrupt-1";
    if (std::filesystem::exists(aside)) {
        fuzz::require(contentsOf(aside) == input, "a store set aside is kept whole");
        std::filesystem::remove(aside);
    }
    fuzz::endInput();
    return 0;
}
