// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/Atlas.h"

#include <string>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/renderer/AtlasText.h"
#include "eng/renderer/Texture2D.h"

namespace skel {

namespace {

// Turns atlas text into regions with ready-made texture coordinates and hands out page textures on
// request. createFromFile reads the text and works out its folder, then createFromText parses it,
// drops the kinds of region that cannot be drawn as stored, and computes four corner coordinates
// for each one kept, using the size of its page. Later lookups search that list by name and return
// pointers into it, so the list has to stay unchanged while such pointers are in use.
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
        // With a 100 x 100 page and a rotated region at (10, 20) of width 30 and height 50, the
        // page rect is 50 wide and 30 high, so bottom-left gets (0.1, 0.2), bottom-right (0.1,
        // 0.5), top-left (0.6, 0.2) and top-right (0.6, 0.5).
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
    eng::AtlasText parsed = eng::parseAtlasText(text, pageFolder, name);
    // Pages go in before the loop because computeUVs divides by the size of the region's page.
    atlas->pages_ = std::move(parsed.pages);
    atlas->regions_.reserve(parsed.regions.size());
    for (eng::AtlasRegionText& t : parsed.regions) {
        if (t.scale != 1 || t.extend) {
            // Skeleton attachments draw their stored rectangle as it is.
            eng::logOnce("skel.atlas.kind." + name + "." + t.name,
                         "atlas " + name + ": region '" + t.name + "' is scaled or edge-extended (skipped)");
            continue;
        }
        AtlasRegion r;
        // Only the parsed base part is assigned, and t is used up by the move, so the log message
        // above has to come first.
        static_cast<eng::AtlasRegionText&>(r) = std::move(t);
        computeUVs(r, atlas->pages_[static_cast<size_t>(r.page)]);
        atlas->regions_.push_back(std::move(r));
    }
    return atlas;
}

Atlas* Atlas::createFromFile(const std::string& file) {
    const auto text = eng::FileUtils::instance().getContents(file);
    if (!text) {
        eng::logOnce("skel.atlas.missing." + file, "atlas file missing: " + file);
        return nullptr;
    }
    const size_t slash = file.find_last_of('/');
    // The slash stays in the folder: "ui/hero.atlas" gives "ui/", while "hero.atlas" gives an
    // empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    return createFromText(*text, folder, file);
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// An index outside the page list gives null without a log entry; a page the cache cannot supply
// gives null too, but is logged once per page file.
eng::Texture2D* Atlas::loadPageTexture(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    const AtlasPage& p = pages_[static_cast<size_t>(page)];
    eng::Texture2D* texture = eng::TextureCache::instance().addPage(
        p.file, p.width, p.height, p.premultiplied ? eng::Alpha::Premultiplied : eng::Alpha::Straight,
        p.opaqueRects);
    if (!texture)
        eng::logOnce("skel.atlas.page." + p.file, "atlas " + name_ + ": page image missing: " + p.file);
    return texture;
}

}  // namespace skel
