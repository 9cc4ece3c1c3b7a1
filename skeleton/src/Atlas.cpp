#include "skel/Atlas.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace skel {

namespace {

// Splits a line into whitespace-separated tokens (views into the line).
int tokenize(std::string_view line, std::string_view* out, int max) {
    int n = 0;
    size_t i = 0;
    while (i < line.size() && n < max) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out[n++] = line.substr(i, j - i);
        i = j;
    }
    return n;
}

bool toInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Applies "key=value" to a region or page field table; false for an unknown key or bad number.
struct Field {
    std::string_view key;
    int* target;
};
bool applyField(std::string_view token, const Field* fields, size_t count) {
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = token.substr(0, eq);
    const std::string_view value = token.substr(eq + 1);
    for (size_t i = 0; i < count; ++i) {
        if (fields[i].key == key) return toInt(value, *fields[i].target);
    }
    return false;
}

void computeUVs(AtlasRegion& r, const AtlasPage& page) {
    const float pw = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
    const float ph = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
    const float x0 = static_cast<float>(r.x) / pw;
    const float y0 = static_cast<float>(r.y) / ph;
    // corners: 0 bl, 1 br, 2 tl, 3 tr of the upright picture
    if (!r.rotated) {
        const float x1 = static_cast<float>(r.x + r.width) / pw;
        const float y1 = static_cast<float>(r.y + r.height) / ph;
        const float us[4] = {x0, x1, x0, x1};
        const float vs[4] = {y1, y1, y0, y0};
        for (int i = 0; i < 4; ++i) r.u[i] = us[i], r.v[i] = vs[i];
    } else {
        // Turned 90 degrees clockwise: the picture's left edge lies along the page rect's top,
        // its top edge along the rect's right side.
        const float x1 = static_cast<float>(r.x + r.height) / pw;
        const float y1 = static_cast<float>(r.y + r.width) / ph;
        const float us[4] = {x0, x0, x1, x1};
        const float vs[4] = {y0, y1, y0, y1};
        for (int i = 0; i < 4; ++i) r.u[i] = us[i], r.v[i] = vs[i];
    }
}

}  // namespace

Atlas::~Atlas() = default;

Atlas* Atlas::createFromText(std::string_view text, const std::string& pageFolder, const std::string& name) {
    Atlas* atlas = eng::makeAutoreleased<Atlas>();
    atlas->name_ = name;
    auto bad = [&](int lineNo, std::string_view what) {
        eng::logOnce("skel.atlas." + name + "." + std::to_string(lineNo),
                     "atlas " + name + " line " + std::to_string(lineNo) + ": " + std::string(what));
    };
    bool headerSeen = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        constexpr int kMaxTokens = 16;
        std::string_view tok[kMaxTokens];
        const int n = tokenize(line, tok, kMaxTokens);
        if (n == 0 || tok[0].front() == '#') continue;
        if (!headerSeen) {
            int version = 0;
            if (tok[0] != "tc-atlas" || n < 2 || !toInt(tok[1], version) || version != 1) {
                bad(lineNo, "not a tc-atlas 1 file");
                return atlas;
            }
            headerSeen = true;
            continue;
        }
        if (tok[0] == "page" && n >= 2) {
            AtlasPage page;
            page.file = pageFolder + std::string(tok[1]);
            const Field fields[] = {{"w", &page.width}, {"h", &page.height}};
            bool ok = true;
            for (int i = 2; i < n; ++i) ok = applyField(tok[i], fields, 2) && ok;
            if (!ok || page.width <= 0 || page.height <= 0) {
                bad(lineNo, "page needs w=<pixels> h=<pixels>");
                page.width = std::max(page.width, 1);
                page.height = std::max(page.height, 1);
            }
            atlas->pages_.push_back(std::move(page));
        } else if (tok[0] == "region" && n >= 2) {
            if (atlas->pages_.empty()) {
                bad(lineNo, "region before any page");
                continue;
            }
            AtlasRegion r;
            r.name = std::string(tok[1]);
            r.page = static_cast<int>(atlas->pages_.size()) - 1;
            int rotated = 0;
            r.originalWidth = r.originalHeight = -1;
            const Field fields[] = {{"x", &r.x},
                                    {"y", &r.y},
                                    {"w", &r.width},
                                    {"h", &r.height},
                                    {"rotated", &rotated},
                                    {"ow", &r.originalWidth},
                                    {"oh", &r.originalHeight},
                                    {"ox", &r.offsetX},
                                    {"oy", &r.offsetY}};
            bool ok = true;
            for (int i = 2; i < n; ++i) ok = applyField(tok[i], fields, std::size(fields)) && ok;
            r.rotated = rotated != 0;
            if (r.originalWidth < 0) r.originalWidth = r.width;
            if (r.originalHeight < 0) r.originalHeight = r.height;
            const AtlasPage& page = atlas->pages_.back();
            // Sums in 64 bits: a number near the int limit must fail the check, not wrap past it.
            const int64_t sw = r.rotated ? r.height : r.width;
            const int64_t sh = r.rotated ? r.width : r.height;
            if (!ok || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + sw > page.width ||
                r.y + sh > page.height || r.offsetX < 0 || r.offsetY < 0 ||
                int64_t{r.offsetX} + r.width > r.originalWidth ||
                int64_t{r.offsetY} + r.height > r.originalHeight) {
                bad(lineNo, "bad region '" + r.name + "' (skipped)");
                continue;
            }
            computeUVs(r, page);
            atlas->regions_.push_back(std::move(r));
        } else {
            bad(lineNo, "unknown line (skipped)");
        }
    }
    if (!headerSeen) bad(0, "empty atlas");
    return atlas;
}

Atlas* Atlas::createFromFile(const std::string& file) {
    const auto text = eng::FileUtils::instance().getContents(file);
    if (!text) {
        eng::logOnce("skel.atlas.missing." + file, "atlas file missing: " + file);
        return nullptr;
    }
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    return createFromText(*text, folder, file);
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

eng::Texture2D* Atlas::pageTexture(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    const AtlasPage& p = pages_[static_cast<size_t>(page)];
    if (!p.textureTried) {
        p.textureTried = true;
        p.texture = eng::TextureCache::instance().addImage(p.file);
        if (!p.texture)
            eng::logOnce("skel.atlas.page." + p.file, "atlas " + name_ + ": page image missing: " + p.file);
    }
    return p.texture.get();
}

}  // namespace skel
