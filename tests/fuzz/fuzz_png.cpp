// The PNG loader with the renderer's limits: a file decodes to a picture within them (and then
// encodes and decodes again to the same pixels) or is refused, never costing more than the
// limits allow.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "eng/renderer/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    eng::Image image;
    const eng::Image::Limits limits;
    if (image.decodePng(data, size, limits)) {
        fuzz::require(image.width > 0 && image.height > 0, "a picture has a size");
        fuzz::require(static_cast<uint32_t>(image.width) <= limits.maxSide &&
                          static_cast<uint32_t>(image.height) <= limits.maxSide,
                      "within the largest side");
        fuzz::require(
            image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4 &&
                image.rgba.size() <= limits.maxBytes,
            "four bytes a pixel, within the budget");
        if (image.rgba.size() <= (size_t{1} << 20)) {
            const std::vector<uint8_t> png = image.encodePng();
            eng::Image again;
            fuzz::require(!png.empty() && again.decodePng(png.data(), png.size()) && again.rgba == image.rgba,
                          "a decoded picture survives encoding");
        }
    } else {
        fuzz::require(image.rgba.empty() && image.width == 0, "a refused picture is empty");
    }
    return 0;
}
