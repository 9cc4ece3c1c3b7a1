// The browser build's pictures in WebP: the site carries each picture in whichever of PNG and
// lossless WebP is smaller (web/stage.py), under the name the game asks for, and this decoder
// (libwebp's, compiled in from Debian's source like zlib and libspng) reads the WebP ones, so
// every browser that runs the module reads them, with the same pixels as the PNG. Installed
// before anything runs, by a constructor of this file's: the engine tries it for any bytes
// that are not a PNG. Owned by the web platform.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <webp/decode.h>

#include <cstdint>
#include <string>

#include "eng/renderer/Texture2D.h"

namespace web {

namespace {

bool decodeWebp(const void* data, size_t size, const eng::ImageLimits& limits, eng::Image& image,
                std::string* problem) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    WebPBitstreamFeatures features{};
    if (!data || WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK || features.width <= 0 ||
        features.height <= 0) {
        if (problem) *problem = "not a readable PNG or WebP";
        return false;
    }
    const auto w = static_cast<uint32_t>(features.width), h = static_cast<uint32_t>(features.height);
    const uint64_t decoded = uint64_t{w} * h * 4;
    if (w > limits.maxSide || h > limits.maxSide || decoded > limits.maxBytes) {
        if (problem)
            *problem = "too large (" + std::to_string(w) + " x " + std::to_string(h) + ", over the limits)";
        return false;
    }
    image.rgba.resize(static_cast<size_t>(decoded));
    const int stride = features.width * 4;
    if (!WebPDecodeRGBAInto(bytes, size, image.rgba.data(), image.rgba.size(), stride)) {
        image.rgba.clear();
        if (problem) *problem = "not a readable WebP (damaged)";
        return false;
    }
    image.width = features.width;
    image.height = features.height;
    return true;
}

struct Install {
    Install() { eng::Image::setOtherDecoder(decodeWebp); }
};
const Install g_install;

}  // namespace

}  // namespace web
