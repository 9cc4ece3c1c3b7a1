// PNG files made byte by byte for tests of the picture readers: any size, depth and colour
// type, rows of zero bytes compressed a row at a time (so a picture of 16384 x 16384 never
// exists in memory here), or a header that promises rows and stops. Test support only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tc::test {

namespace png_detail {
inline void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

inline void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace png_detail

/// A PNG of w x h pixels of the given depth and colour type whose rows are all zero bytes
/// (filter 0). rows = false writes the header and a first 9 bytes of compressed data only: the
/// 54 bytes of a file cut short.
inline std::string makePng(uint32_t w, uint32_t h, int depth, int colourType, bool rows = true) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    png_detail::put32(ihdr, w);
    png_detail::put32(ihdr, h);
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colourType);
    ihdr += std::string(3, '\0');
    png_detail::chunk(png, "IHDR", ihdr);
    if (rows) {
        const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
        const size_t rowBytes = 1 + (static_cast<size_t>(w) * static_cast<size_t>(depth * channels) + 7) / 8;
        // Compressed a row at a time, so the raw picture never exists in memory here either.
        z_stream z{};
        deflateInit(&z, 9);
        const std::vector<Bytef> row(rowBytes, 0);
        std::vector<Bytef> out(1 << 16);
        std::string idat;
        for (uint32_t y = 0; y < h; ++y) {
            z.next_in = const_cast<Bytef*>(row.data());
            z.avail_in = static_cast<uInt>(row.size());
            const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        png_detail::chunk(png, "IDAT", idat);
        png_detail::chunk(png, "IEND", "");
    } else {
        png_detail::chunk(png, "IDAT", std::string("\x78\x9c\xed\xc1\x01\x0d\x00\x00\x00", 9));
    }
    return png;
}

}  // namespace tc::test
