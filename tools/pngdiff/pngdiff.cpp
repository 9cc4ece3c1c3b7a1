// pngdiff: compares two screenshots pixel by pixel. Prints the largest difference of any channel
// and how many pixels differ by more than the tolerance; exits 0 when none does, 1 when some do
// (or the sizes differ), 2 when a file cannot be read. Used by tools/compare_screens.sh to check
// that a change to how pictures are stored leaves every screen as it was. Owned by the asset
// pipeline. Command-line tool.
//
//   pngdiff A.png B.png [TOLERANCE]   (default 2)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
    long over = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(a.rgba[i + k] - b.rgba[i + k]));
        worst = std::max(worst, d);
        over += d > tolerance;
    }
    std::printf("largest difference %d, %ld pixels over %d\n", worst, over, tolerance);
    return over > 0 ? 1 : 0;
}
