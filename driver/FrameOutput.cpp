// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "FrameOutput.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

namespace driver {

bool writeScreenshot(const std::string& path, int width, int height, std::string* why) {
    eng::Image img;
    img.width = width;
    img.height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    // Framebuffer 0 is read whatever was bound before, and it stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must come without padding, because raw has room for width * 4 bytes each. An alignment
    // of 8 would pad a row of 3 pixels from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        eng::log(eng::LogLevel::Warning, "screenshot " + path + ": the frame could not be read back");
        if (why) *why = "the frame could not be read back";
        return false;
    }
    img.rgba.resize(raw.size());
    // With height 3, picture row 0 is copied from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)  // GL rows start at the bottom
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    // Byte 3 of each pixel is its alpha; values left there by blending would make the PNG partly
    // see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const std::vector<uint8_t> png = img.encodePng();
    // Preset for the case of an empty png, where the || skips writeAtomic and nothing else would
    // give a reason.
    std::string problem = "the picture could not be encoded";
    if (png.empty() || !eng::FileUtils::writeAtomic(path, png.data(), png.size(), &problem)) {
        eng::log(eng::LogLevel::Warning, "screenshot " + path + " could not be written");
        if (why) *why = problem;
        return false;
    }
    return true;
}

bool writeSceneDump(const std::string& path, std::string* why) {
    const eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const nlohmann::json tree = scene ? scene->dump() : nlohmann::json();
    // Invalid UTF-8 in a node's data is replaced, so one bad string does not make the whole dump
    // throw.
    const std::string text = tree.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!eng::FileUtils::writeAtomic(path, text.data(), text.size(), why)) {
        eng::log(eng::LogLevel::Warning, "scene dump " + path + " could not be written");
        return false;
    }
    return true;
}

}  // namespace driver
