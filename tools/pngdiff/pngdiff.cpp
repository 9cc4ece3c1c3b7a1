// pngdiff: compares two screenshots pixel by pixel. Prints the largest difference of any channel
// and how many pixels differ by more than the tolerance; exits 0 when none does (or, with
// ISOLATED, when at most that many do and no two of them touch: a pixel whose centre lies on the
// very edge of a turned picture, drawn on one side of the edge in one build and the other in the
// other), 1 when more do (or the sizes differ), 2 when a file cannot be read. Used by
// tools/compare_screens.sh to check that a change to how pictures are stored leaves every screen
// as it was. Command-line tool.
//
//   pngdiff A.png B.png [TOLERANCE [ISOLATED]]   (defaults 2 and 0)
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

namespace {

bool load(const char* path, eng::Image& img) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return img.decodePng(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pngdiff A.png B.png [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 2;
    const long isolatedAllowed = argc > 4 ? std::atol(argv[4]) : 0;
    eng::Image a, b;
    if (!load(argv[1], a) || !load(argv[2], b)) {
        std::fprintf(stderr, "pngdiff: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %d x %d and %d x %d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    int worst = 0;
    std::vector<char> off(a.rgba.size() / 4, 0);
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(a.rgba[i + k] - b.rgba[i + k]));
        worst = std::max(worst, d);
        off[i / 4] = d > tolerance;
    }
    long over = 0, touching = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!off[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)])
                continue;
            ++over;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < a.width && ny < a.height &&
                        off[static_cast<size_t>(ny) * static_cast<size_t>(a.width) + static_cast<size_t>(nx)])
                        ++touching;
                }
        }
    std::printf("largest difference %d, %ld pixels over %d%s\n", worst, over, tolerance,
                over > 0 && touching == 0 ? " (each alone)" : "");
    return over == 0 || (touching == 0 && over <= isolatedAllowed) ? 0 : 1;
}
