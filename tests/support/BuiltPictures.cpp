#include "BuiltPictures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "eng/renderer/AtlasText.h"

namespace tc::test {

namespace {

bool readPng(const std::string& path, eng::Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.decodePng(bytes.data(), bytes.size());
}

struct Folder {
    eng::AtlasText index;
    std::unordered_map<std::string, size_t> byName;
    std::map<int, eng::Image> pages;  // decoded on first use
};

Folder& folder(const std::string& dir) {
    static std::map<std::string, Folder> folders;
    auto [it, fresh] = folders.try_emplace(dir);
    if (fresh) {
        std::ifstream in(dir + "/pictures.atlas", std::ios::binary);
        if (in) {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            it->second.index = eng::parseAtlasText(text, "", "pictures.atlas");
            for (size_t i = 0; i < it->second.index.regions.size(); ++i)
                it->second.byName.emplace(it->second.index.regions[i].name, i);
        }
    }
    return it->second;
}

}  // namespace

bool pictureBuilt(const std::string& assetDir, const std::string& name) {
    if (folder(assetDir).byName.count(name)) return true;
    std::ifstream in(assetDir + "/" + name, std::ios::binary);
    return static_cast<bool>(in);
}

bool loadBuiltPicture(const std::string& assetDir, const std::string& name, eng::Image& out) {
    Folder& f = folder(assetDir);
    const auto it = f.byName.find(name);
    if (it == f.byName.end()) return readPng(assetDir + "/" + name, out);
    const eng::AtlasRegionText& r = f.index.regions[it->second];
    const eng::AtlasPageText& pageText = f.index.pages[static_cast<size_t>(r.page)];
    auto pageIt = f.pages.find(r.page);
    if (pageIt == f.pages.end()) {
        eng::Image page;
        if (!readPng(assetDir + "/" + pageText.file, page) || page.width != pageText.width ||
            page.height != pageText.height)
            return false;
        pageIt = f.pages.emplace(r.page, std::move(page)).first;
    }
    const eng::Image& page = pageIt->second;
    out.width = r.originalWidth;
    out.height = r.originalHeight;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The pixel of the stored (trimmed) picture; outside it, transparent or the edge.
            int tx = x - r.offsetX, ty = y - r.offsetY;
            if (r.extend) {
                tx = std::clamp(tx, 0, r.width - 1);
                ty = std::clamp(ty, 0, r.height - 1);
            } else if (tx < 0 || ty < 0 || tx >= r.width || ty >= r.height) {
                continue;
            }
            // Turned 90 degrees clockwise on the page: the picture's top row is the right column.
            const int px = r.rotated ? r.x + (r.height - 1 - ty) : r.x + tx;
            const int py = r.rotated ? r.y + tx : r.y + ty;
            const uint8_t* src = &page.rgba[(static_cast<size_t>(py) * static_cast<size_t>(page.width) +
                                             static_cast<size_t>(px)) *
                                            4];
            uint8_t* dst =
                &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                          4];
            const unsigned a = src[3];
            dst[3] = src[3];
            for (int k = 0; k < 3; ++k)
                dst[k] = !pageText.premultiplied ? src[k]
                         : a == 0                ? 0
                                  : static_cast<uint8_t>(std::min(255u, (src[k] * 255u + a / 2) / a));
        }
    return true;
}

std::vector<std::string> indexedPictures(const std::string& assetDir) {
    std::vector<std::string> names;
    for (const eng::AtlasRegionText& r : folder(assetDir).index.regions) names.push_back(r.name);
    return names;
}

}  // namespace tc::test
