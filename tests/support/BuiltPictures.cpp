// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "BuiltPictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "eng/renderer/AtlasText.h"

namespace tc::test {

namespace {

// Reads the whole file into memory before decoding; false covers both a file that does not open
// and bytes that do not decode as a PNG.
bool readPng(const std::string& path, eng::Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.decodePng(bytes.data(), bytes.size());
}

// One asset folder as read so far. The numbers in byName are positions in index.regions, so the
// index must not change once byName is filled.
struct Folder {
    eng::AtlasText index;
    std::unordered_map<std::string, std::vector<size_t>> byName;  // a picture's pieces
    // Keyed by the region's page number.
    std::map<int, eng::Image> pages;                              // decoded on first use
};

// Reads a folder's index on the first request and keeps it for the rest of the process. A folder
// without an index is kept as an empty entry, so its names fall through to plain files and an
// index written later goes unnoticed. The reference stays good while other folders are added,
// since a std::map does not move its elements.
Folder& folder(const std::string& dir) {
    static std::map<std::string, Folder> folders;
    auto [it, fresh] = folders.try_emplace(dir);
    if (fresh) {
        std::ifstream in(dir + "/pictures.atlas", std::ios::binary);
        if (in) {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            it->second.index = eng::parseAtlasText(text, "", "pictures.atlas");
            for (size_t i = 0; i < it->second.index.regions.size(); ++i)
                it->second.byName[it->second.index.regions[i].name].push_back(i);
        }
    }
    return it->second;
}

}  // namespace

// Only looks the name up or opens the file, decoding nothing, so loadBuiltPicture can still fail
// after a true here.
bool pictureBuilt(const std::string& assetDir, const std::string& name) {
    if (folder(assetDir).byName.count(name)) return true;
    std::ifstream in(assetDir + "/" + name, std::ios::binary);
    return static_cast<bool>(in);
}

// Pieces are laid down in index order, a later one overwriting an earlier one where they meet. On
// a false return, out may already be resized and partly filled.
bool loadBuiltPicture(const std::string& assetDir, const std::string& name, eng::Image& out) {
    Folder& f = folder(assetDir);
    const auto it = f.byName.find(name);
    if (it == f.byName.end()) return readPng(assetDir + "/" + name, out);
    const eng::AtlasRegionText& first = f.index.regions[it->second.front()];
    out.width = first.originalWidth;
    out.height = first.originalHeight;
    // Starts as transparent black, which is what remains wherever no piece reaches.
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (size_t index : it->second) {
        const eng::AtlasRegionText& r = f.index.regions[index];
        const eng::AtlasPageText& pageText = f.index.pages[static_cast<size_t>(r.page)];
        auto pageIt = f.pages.find(r.page);
        if (pageIt == f.pages.end()) {
            eng::Image page;
            // The size must match the index because the pixel lookup below does no bounds check of
            // its own. A page that fails is not cached, so the next call tries it again.
            if (!readPng(assetDir + "/" + pageText.file, page) || page.width != pageText.width ||
                page.height != pageText.height)
                return false;
            pageIt = f.pages.emplace(r.page, std::move(page)).first;
        }
        const eng::Image& page = pageIt->second;
        // Takes upright piece coordinates. A turned piece of width 3 and height 2 at (10, 20)
        // fills 2 x 3 page pixels: its (0, 0) is read from (11, 20) and its (2, 1) from (10, 22).
        const auto stored = [&](int tx, int ty, int k) {
            // Turned 90 degrees clockwise on the page: the piece's top row is the right column.
            const int px = r.rotated ? r.x + (r.height - 1 - ty) : r.x + tx;
            const int py = r.rotated ? r.y + tx : r.y + ty;
            return static_cast<double>(page.rgba[(static_cast<size_t>(py) * static_cast<size_t>(page.width) +
                                                  static_cast<size_t>(px)) *
                                                     4 +
                                                 static_cast<size_t>(k)]);
        };
        const int s = r.scale;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // The pixel of the stored piece; outside it, another piece's, the edge or nothing.
                const int dx = x - r.offsetX, dy = y - r.offsetY;
                // Offsets count picture pixels but width and height count stored ones, hence the
                // factor: width 10 at scale 2 and offset 4 covers x 4 to 23. An extending piece
                // skips nothing and writes the whole picture.
                if (!r.extend && (dx < 0 || dy < 0 || dx >= r.width * s || dy >= r.height * s)) continue;
                double value[4];
                if (s == 1) {
                    // The clamp matters only for an extending piece, where it repeats the edge
                    // pixels.
                    const int tx = std::clamp(dx, 0, r.width - 1), ty = std::clamp(dy, 0, r.height - 1);
                    for (int k = 0; k < 4; ++k) value[k] = stored(tx, ty, k);
                } else {
                    // Stored smaller: filtered up as the renderer draws it (texel centres, clamped).
                    const double u = (dx + 0.5) / s - 0.5, v = (dy + 0.5) / s - 0.5;
                    // Floor, not a bare cast, as u can be negative: at scale 2, dx 0 gives u
                    // -0.25, so x0 is -1 and fx 0.75.
                    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
                    const double fx = u - x0, fy = v - y0;
                    // Clamping to the piece keeps its neighbours on the page from bleeding into
                    // its edges.
                    const auto at = [&](int tx, int ty, int k) {
                        return stored(std::clamp(tx, 0, r.width - 1), std::clamp(ty, 0, r.height - 1), k);
                    };
                    for (int k = 0; k < 4; ++k)
                        value[k] = std::round(
                            (1 - fx) * (1 - fy) * at(x0, y0, k) + fx * (1 - fy) * at(x0 + 1, y0, k) +
                            (1 - fx) * fy * at(x0, y0 + 1, k) + fx * fy * at(x0 + 1, y0 + 1, k));
                }
                uint8_t* dst = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                                          static_cast<size_t>(x)) *
                                         4];
                const unsigned a = static_cast<unsigned>(value[3]);
                dst[3] = static_cast<uint8_t>(a);
                for (int k = 0; k < 3; ++k) {
                    const unsigned c = static_cast<unsigned>(value[k]);
                    // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128
                    // becomes 128. Alpha 0 would divide by zero, and a colour above its alpha is
                    // held at 255.
                    dst[k] = !pageText.premultiplied ? static_cast<uint8_t>(c)
                             : a == 0                ? 0
                                      : static_cast<uint8_t>(std::min(255u, (c * 255u + a / 2) / a));
                }
            }
    }
    return true;
}

// Merges only neighbouring repeats, so a picture in several pieces is named once when its pieces
// follow one another in the index.
std::vector<std::string> indexedPictures(const std::string& assetDir) {
    std::vector<std::string> names;
    for (const eng::AtlasRegionText& r : folder(assetDir).index.regions)
        if (names.empty() || names.back() != r.name) names.push_back(r.name);
    return names;
}

}  // namespace tc::test
