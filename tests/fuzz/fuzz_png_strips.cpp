// The atlas pages' way in: the guarded decoder a strip of rows at a time, as the renderer decodes
// a page into its texture (the same strip height and limits; the texture upload is left out).
// A page is refused from its header, or its rows come in order, strip after strip, each within
// the strip height and the picture; when every row decodes, they are the rows of the whole
// picture decoded at once; and nothing may cost more than the limits (an sPLT chunk claiming
// 1.4 GB and a page declaring 16384 x 16384 are among the regression inputs).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "eng/renderer/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const eng::ImageLimits limits;
    eng::PngDecoder strips(data, size, limits);
    if (!strips.ok()) return 0;
    fuzz::require(strips.width() <= limits.maxSide && strips.height() <= limits.maxSide,
                  "within the largest side");
    fuzz::require(uint64_t{strips.width()} * strips.height() * 4 <= limits.maxBytes, "within the byte limit");
    if (strips.interlaced()) {
        fuzz::require(
            strips.decodeStrips(eng::PngDecoder::kPageStripRows, [](uint8_t*, uint32_t, uint32_t) {}) == 0,
            "an interlaced page is not decoded in strips");
        return 0;
    }
    const size_t row = size_t{strips.width()} * 4;
    std::vector<uint8_t> rows;
    uint32_t next = 0;
    const uint32_t decoded =
        strips.decodeStrips(eng::PngDecoder::kPageStripRows, [&](uint8_t* px, uint32_t y0, uint32_t count) {
            fuzz::require(y0 == next, "strips come in order");
            fuzz::require(count > 0 && count <= eng::PngDecoder::kPageStripRows, "a strip within its height");
            fuzz::require(y0 + count <= strips.height(), "a strip within the picture");
            rows.insert(rows.end(), px, px + row * count);
            next = y0 + count;
        });
    fuzz::require(decoded == next, "the rows decoded are the rows handed over");
    fuzz::require((decoded == strips.height()) == strips.ok(), "a page cut short says so");
    if (decoded == strips.height()) {
        eng::PngDecoder whole(data, size, limits);
        std::vector<uint8_t> all;
        fuzz::require(whole.decodeWhole(all) && all == rows, "strips are the rows of the whole picture");
    }
    return 0;
}
