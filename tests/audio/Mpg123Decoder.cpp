// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Mpg123Decoder.h"

#include <mpg123.h>

#include <memory>

#include "eng/base/FileUtils.h"

namespace tc::test {

eng::SoundDecoder::Result Mpg123Decoder::decode(const std::string& file, eng::PcmSound& out,
                                                std::string& why) {
    const auto bytes = eng::FileUtils::instance().getContents(file);
    // A file that cannot be read returns Missing and leaves why untouched; each later failure
    // returns Undecodable with a reason.
    if (!bytes) return Result::Missing;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> h(mpg123_new(nullptr, &err), mpg123_delete);
    // Without a handle the only error source is err, hence the plain variant of strerror.
    if (!h) {
        why = mpg123_plain_strerror(err);
        return Result::Undecodable;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(h.get());
    // Only signed 16-bit output is allowed, which the int16_t cast in the read loop relies on.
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
        // The format arrives before the samples it describes, so this pass only records it and
        // reads on.
        if (err == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            continue;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        // got counts bytes: a full buffer of 16384 gives 8192 samples. Appending comes before the
        // status checks because the final read can deliver samples together with NEED_MORE or
        // DONE.
        out.samples.insert(out.samples.end(), s, s + got / sizeof(int16_t));
        // The whole file was fed at once, so NEED_MORE means the input is used up.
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

}  // namespace tc::test
