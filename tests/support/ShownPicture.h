// Whether one of the game's pictures shows whole at a place of a screenshot, for the tests that
// read the screen as the player sees it: every pixel of a flat-coloured, opaque part of the
// picture (no edge within three pixels, which scaling would blur), seen at the picture's place
// and scale, must have the picture's colour there; a missing picture, another one in its place
// or something drawn over it leaves many pixels unlike. Header only; main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

namespace tc::test {

/// A PNG file decoded; false when it cannot be read.
inline bool loadPng(const std::string& path, eng::Image& image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !bytes.empty() && image.decodePng(bytes.data(), bytes.size());
}

struct Shown {
    int flat = 0;    // flat opaque pixels of the picture looked at on the screen
    int unlike = 0;  // of those, how many the screen shows in another colour (by more than 60)
    /// Whole: enough looked at, and fewer than one in fifty unlike.
    bool whole() const { return flat >= 200 && unlike * 50 < flat; }
};

/// Compares `picture` with `shot` where the picture's centre shows at view pixel (cx, cy), one
/// picture pixel being (sx, sy) view pixels. Every other pixel of the picture is looked at.
inline Shown compareShown(const eng::Image& shot, const eng::Image& picture, double cx, double cy, double sx,
                          double sy) {
    Shown out;
    auto px = [](const eng::Image& im, int x, int y) {
        return &im.rgba[(static_cast<size_t>(y) * static_cast<size_t>(im.width) + static_cast<size_t>(x)) *
                        4];
    };
    for (int y = 4; y < picture.height - 4; y += 2)
        for (int x = 4; x < picture.width - 4; x += 2) {
            const uint8_t* p = px(picture, x, y);
            if (p[3] < 255) continue;
            bool flat = true;
            for (int dy = -3; dy <= 3 && flat; ++dy)
                for (int dx = -3; dx <= 3 && flat; ++dx) {
                    const uint8_t* o = px(picture, x + dx, y + dy);
                    for (int c = 0; c < 4; ++c) flat = flat && std::abs(int{o[c]} - int{p[c]}) <= 24;
                }
            if (!flat) continue;
            const int vx = static_cast<int>(cx + (x + 0.5 - picture.width / 2.0) * sx);
            const int vy = static_cast<int>(cy + (y + 0.5 - picture.height / 2.0) * sy);
            ++out.flat;
            if (vx < 0 || vy < 0 || vx >= shot.width || vy >= shot.height) {
                ++out.unlike;
                continue;
            }
            const uint8_t* q = px(shot, vx, vy);
            int diff = 0;
            for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int{p[c]} - int{q[c]}));
            out.unlike += diff > 60 ? 1 : 0;
        }
    return out;
}

}  // namespace tc::test
