// The one guarded PNG decoder every picture the game reads goes through: loose pictures, atlas
// and skeleton pages decoded a strip at a time into their textures, and pictures decoded early
// on the worker. Rules: CRC errors are ignored as before (speed), but every chunk besides the
// rows is held to a size limit (4 MiB each, 16 MiB in all), and the header's sides and decoded
// RGBA size are checked against the caller's limits before anything of the picture's size is
// allocated. Rows come out as 8-bit RGBA from the top, with tRNS applied. Any thread; one
// decoder per thread at a time; the bytes must outlive the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

struct spng_ctx;

namespace eng {

class PngDecoder {
  public:
    /// Reads the header of data (size bytes) and checks it against limits; ok() tells, and
    /// problem() says why not ("not a readable PNG", "too large (W x H, ...)").
    PngDecoder(const void* data, size_t size, const ImageLimits& limits);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    /// Adam7-interlaced: its rows do not come in order, so decodeStrips() refuses it.
    bool interlaced() const { return interlaced_; }

    /// The whole picture; false (problem() says why, rgba empty) when it cannot be decoded.
    bool decodeWhole(std::vector<uint8_t>& rgba);
    /// Decodes rows from the top in strips of up to stripRows rows, handing each strip to sink
    /// (RGBA rows, first row's index, row count) in order; the strip buffer is reused and the sink
    /// may change its rows in place. Returns
    /// the number of rows decoded: height() for a whole picture, fewer when its data is damaged
    /// or ends early (problem() then says so and the rows before the damage were handed over).
    uint32_t decodeStrips(uint32_t stripRows, const std::function<void(uint8_t*, uint32_t, uint32_t)>& sink);

    /// Rows a strip of an atlas page holds as the renderer decodes it (decodeStrips).
    static constexpr uint32_t kPageStripRows = 32;
    /// Largest chunk other than the rows, and all of them together, in bytes.
    static constexpr size_t kMaxChunkBytes = size_t{4} << 20;
    static constexpr size_t kMaxChunkCacheBytes = size_t{16} << 20;

  private:
    struct Free {
        void operator()(spng_ctx* c) const;
    };
    std::unique_ptr<spng_ctx, Free> ctx_;
    std::string problem_;
    uint32_t width_ = 0, height_ = 0;
    bool interlaced_ = false;
    bool used_ = false;  // a decoder decodes once
};

}  // namespace eng
