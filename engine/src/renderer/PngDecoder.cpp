/*
 * Decodes a PNG held in memory to RGBA8 rows through libspng, either into one buffer or strip by
 * strip. The constructor reads just the header and tests the size against the caller's limits, so
 * a refused picture costs no pixel memory. One decoder serves one decode: both ways share the
 * context and the flag that marks it as used. Failures are left as text in problem_.
 */
#include "eng/renderer/PngDecoder.h"

#include <spng.h>

#include <algorithm>

namespace eng {

namespace {

// "not a readable PNG (the decoder's reason)": the reason tells a refused chunk from a torn file.
std::string unreadable(int ret) {
    return std::string("not a readable PNG (") + spng_strerror(ret) + ")";
}

}  // namespace

void PngDecoder::Free::operator()(spng_ctx* c) const {
    spng_ctx_free(c);
}

PngDecoder::PngDecoder(const void* data, size_t size, const ImageLimits& limits) : ctx_(spng_ctx_new(0)) {
    if (!ctx_ || !data || size == 0) {
        problem_ = "not a readable PNG";
        return;
    }
    // A wrong chunk checksum does not stop the decoding, in critical or ancillary chunks: the data
    // is used as it is.
    spng_set_crc_action(ctx_.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    // Chunks other than the rows are held whole while decoding: one that claims a gigabyte (an
    // sPLT of a 149-byte file did, and one of 113 bytes put into an atlas page) is refused.
    spng_set_chunk_limits(ctx_.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    spng_ihdr ihdr{};
    // libspng reads from this buffer without copying it, so the caller's data must outlive the
    // decoding.
    int ret = spng_set_png_buffer(ctx_.get(), data, size);
    if (ret == 0) ret = spng_get_ihdr(ctx_.get(), &ihdr);
    if (ret != 0) {
        problem_ = unreadable(ret);
        return;
    }
    width_ = ihdr.width;
    height_ = ihdr.height;
    interlaced_ = ihdr.interlace_method != 0;
    // From the header, before the decoder allocates anything of the picture's size.
    const uint64_t bytes = uint64_t{ihdr.width} * ihdr.height * 4;
    // A side equal to the limit still passes. 4096 x 4096 counts as 67108864 bytes.
    const bool wide = ihdr.width > limits.maxSide || ihdr.height > limits.maxSide;
    if (wide || bytes > limits.maxBytes)
        problem_ = "too large (" + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + ", " +
                   (wide ? "a side over " + std::to_string(limits.maxSide) + " pixels"
                         : "over " + std::to_string(limits.maxBytes) + " bytes decoded") +
                   ")";
}

PngDecoder::~PngDecoder() = default;

bool PngDecoder::decodeWhole(std::vector<uint8_t>& rgba) {
    rgba.clear();
    if (!ok()) return false;
    if (used_) {
        problem_ = "decoded already";
        return false;
    }
    // Set before decoding, so a failed attempt uses up the context too.
    used_ = true;
    size_t outSize = 0;
    if (spng_decoded_image_size(ctx_.get(), SPNG_FMT_RGBA8, &outSize) != 0 ||
        outSize != size_t{width_} * height_ * 4) {
        problem_ = "not a readable PNG";
        return false;
    }
    rgba.resize(outSize);
    if (const int ret =
            spng_decode_image(ctx_.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        ret != 0) {
        rgba.clear();
        problem_ = unreadable(ret);
        return false;
    }
    return true;
}

// Returns the number of rows handed to the sink, top down. The strip buffer is reused, so the sink
// must finish with the rows before it returns.
uint32_t PngDecoder::decodeStrips(uint32_t stripRows,
                                  const std::function<void(uint8_t*, uint32_t, uint32_t)>& sink) {
    if (!ok()) return 0;
    // Interlaced rows arrive in several passes, not as finished rows from top to bottom.
    if (used_ || interlaced_) {
        problem_ = used_ ? "decoded already" : "interlaced";
        return 0;
    }
    used_ = true;
    // Without an output buffer this only prepares the decoding; spng_decode_row then delivers the
    // rows.
    if (const int ret = spng_decode_image(ctx_.get(), nullptr, 0, SPNG_FMT_RGBA8,
                                          SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        ret != 0) {
        problem_ = unreadable(ret);
        return 0;
    }
    if (stripRows == 0) stripRows = 1;
    stripRows = std::min(stripRows, height_);
    const size_t row = size_t{width_} * 4;
    std::vector<uint8_t> strip(row * stripRows);
    uint32_t y0 = 0, rows = 0;
    int ret = 0;
    for (uint32_t y = 0; y < height_; ++y) {
        ret = spng_decode_row(ctx_.get(), strip.data() + row * rows, row);
        // SPNG_EOI comes with the last row, which is valid and still counted below.
        if (ret != 0 && ret != SPNG_EOI) {
            problem_ = "damaged or cut short after row " + std::to_string(y0 + rows) + " of " +
                       std::to_string(height_) + " (" + spng_strerror(ret) + ")";
            break;
        }
        if (++rows == stripRows) {
            sink(strip.data(), y0, rows);
            y0 += rows;
            rows = 0;
        }
        if (ret == SPNG_EOI) break;
    }
    // With 10 rows in strips of 4, the last 2 go out here, as do whole rows read before damage.
    if (rows > 0) {
        sink(strip.data(), y0, rows);
        y0 += rows;
    }
    if (y0 != height_)
        problem_ = "damaged or cut short after row " + std::to_string(y0) + " of " + std::to_string(height_);
    return y0;
}

}  // namespace eng
