// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "AudioRecorder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "eng/audio/AudioBackend.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace desktop {

// Feeds the whole file to mpg123 in one piece and appends the decoded samples to out block by
// block. The rate and channels of out are set only on success, so after a failure out may already
// hold some samples.
eng::SoundDecoder::Result Mpg123Decoder::decode(const std::string& file, eng::PcmSound& out,
                                                std::string& why) {
    const auto bytes = eng::FileUtils::instance().getContents(file);
    if (!bytes) return Result::Missing;
    if (!eng::soundIsWhole(file, *bytes, why)) return Result::Undecodable;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> h(mpg123_new(nullptr, &err), mpg123_delete);
    if (!h) {
        why = mpg123_plain_strerror(err);
        return Result::Undecodable;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Clears the accepted formats, then allows 16-bit output alone, because the loop below reads
    // the buffer as int16_t.
    mpg123_format_none(h.get());
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(h.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.get()) != MPG123_OK ||
        mpg123_feed(h.get(), reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()) !=
            MPG123_OK) {
        why = mpg123_strerror(h.get());
        return Result::Undecodable;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    unsigned char buf[16384];
    for (;;) {
        size_t got = 0;
        err = mpg123_read(h.get(), buf, sizeof buf, &got);
        // mpg123 announces the format before the samples that use it; it is noted and the read
        // repeated.
        if (err == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            continue;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        out.samples.insert(out.samples.end(), s, s + got / sizeof(int16_t));
        // All the input was fed at once, so a request for more means the end, just as DONE does.
        // The samples that came with this last read are already appended.
        if (err == MPG123_NEED_MORE || err == MPG123_DONE) break;
        if (err != MPG123_OK) {
            why = mpg123_strerror(h.get());
            return Result::Undecodable;
        }
    }
    if (rate == 0 || channels == 0 || out.samples.empty()) {
        why = "no audio frames";
        return Result::Undecodable;
    }
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    return Result::Ok;
}

namespace {

void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

void put32(unsigned char* p, uint32_t v) {
    // Low half first: 44100 (0x0000AC44) is stored as the bytes 44 AC 00 00.
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
}

}  // namespace

WavRecorder::WavRecorder(std::string path) : path_(std::move(path)) {}

WavRecorder::~WavRecorder() {
    stop();
}

bool WavRecorder::canWrite(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec)) {
        why = "no such folder: " + dir.string();
        return false;
    }
    // symlink_status() does not follow links, so a link at path is refused even if it points to a
    // regular file.
    const fs::file_status st = fs::symlink_status(p, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        why = path + " is there and is not a regular file";
        return false;
    }
    return true;
}

bool WavRecorder::start(int rate, Pull pull) {
    // Finishes a recording still running before its counters and temporary name are reused.
    stop();
    rate_ = rate > 0 ? rate : 44100;
    pull_ = std::move(pull);
    written_ = 0;
    failed_ = false;
    tmp_ = path_ + ".tmp" + std::to_string(::getpid());
    // O_EXCL makes the open fail if anything already has this name, so the file written is always
    // a new one.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp_.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(tmp_.c_str());  // our own from before: this process wrote it
        fd = ::open(tmp_.c_str(), flags, 0666);
    }
    if (fd < 0) {
        eng::log(eng::LogLevel::Warning, "--audio-out: cannot write " + tmp_ + ": " + std::strerror(errno));
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(tmp_.c_str());
        return false;
    }
    // Takes up the header's 44 bytes with a size of zero; finish() overwrites it once the real
    // size is known.
    writeHeader(0);
    return true;
}

void WavRecorder::writeHeader(uint32_t dataBytes) {
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes and the samples.
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);
    put32(h + 24, static_cast<uint32_t>(rate_));
    put32(h + 28, static_cast<uint32_t>(rate_) * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    // A frame is two 16-bit channels, 4 bytes, so 44100 frames a second make 176400 bytes a
    // second.
    put32(h + 40, dataBytes);
    if (std::fwrite(h, sizeof h, 1, file_) != 1) failed_ = true;
}

void WavRecorder::advanceTo(double seconds) {
    if (!file_ || !pull_ || failed_) return;
    // Counted from the start of the recording, not from the last call, so rounding errors do not
    // add up. At 44100 Hz, going from 0 to 0.5 s takes 22050 frames: five blocks of 4096 and one
    // of 1570.
    const auto target = static_cast<uint64_t>(std::max(0.0, std::floor(seconds * rate_)));
    // A WAV file holds at most 4 GiB of samples: a recording stops growing there.
    const uint64_t limit = (0xffffffffull - 36) / 4;
    while (written_ < std::min(target, limit)) {
        const int n = static_cast<int>(std::min<uint64_t>(4096, std::min(target, limit) - written_));
        // Zeroed first, so a held output writes silence while written_ keeps advancing with the
        // clock.
        buffer_.assign(static_cast<size_t>(n) * 2, 0);
        if (!held_) pull_(buffer_.data(), n);
        // WAV is little-endian, as every machine the desktop game runs on.
        if (std::fwrite(buffer_.data(), sizeof(int16_t), buffer_.size(), file_) != buffer_.size()) {
            eng::log(eng::LogLevel::Warning, "--audio-out: writing " + tmp_ + " failed; the recording stops");
            failed_ = true;
            return;
        }
        written_ += static_cast<uint64_t>(n);
    }
}

bool WavRecorder::finish() {
    // Fits in 32 bits, even with the header's 36 added, because advanceTo() stops at its limit.
    const auto bytes = static_cast<uint32_t>(written_ * 4);
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0;
    if (ok) {
        writeHeader(bytes);
        // The data is forced to disk before the rename below, so the final name is not given to a
        // file whose contents are still unwritten.
        ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    }
    // fclose() comes first in the expression so that the file is closed even when ok is already
    // false.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(tmp_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        eng::log(eng::LogLevel::Warning, "--audio-out: could not write " + path_);
        ::unlink(tmp_.c_str());
    }
    return ok;
}

void WavRecorder::stop() {
    if (file_) finish();
    pull_ = nullptr;
}

}  // namespace desktop
