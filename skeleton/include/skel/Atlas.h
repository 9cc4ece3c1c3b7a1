// Texture atlas of the skeletal runtime: page images with named rectangular regions, read
// from our ".atlas" text format (docs/atlas.md, through eng::parseAtlasText). An atlas is parsed
// once and shared by every skeleton built on it (it is a Ref), for the life of whoever keeps it.
// It does not keep its page textures: the nodes that draw them do (SkeletonRenderer), so a page
// leaves memory with the last screen that shows it and is loaded again when a later one needs
// it. Parsing needs no GL context. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/renderer/AtlasText.h"

namespace eng {
class Texture2D;
}

namespace skel {

/// One page image of an atlas.
using AtlasPage = eng::AtlasPageText;

/// A named picture on a page (pixel coordinates y down from the page's top-left corner), with
/// the texture coordinates of its upright corners. Skeleton regions are never scaled or
/// edge-extended (such regions are skipped when read).
struct AtlasRegion : eng::AtlasRegionText {
    /// Texture coordinates (0..1, v down) of the upright picture's corners: bl, br, tl, tr.
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
};

class Atlas : public eng::Ref {
  public:
    /// Parses atlas text; pageFolder is prepended to page file names ("" or ending in '/').
    /// Malformed lines are logged once under `name` and skipped; never returns nullptr.
    /// The result is autoreleased.
    static Atlas* createFromText(std::string_view text, const std::string& pageFolder,
                                 const std::string& name);
    /// Reads and parses an atlas file through FileUtils; nullptr (logged once) when missing.
    static Atlas* createFromFile(const std::string& file);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    /// The region of that name, or nullptr.
    const AtlasRegion* findRegion(std::string_view name) const;
    /// The GL texture of a page through the texture cache (loaded when no one holds it); the
    /// caller keeps it as long as it draws with it. nullptr (logged once) when the image is
    /// missing or there is no GL context.
    eng::Texture2D* loadPageTexture(int page) const;
    const std::string& name() const { return name_; }

  private:
    template <class T, class... A>
    friend T* eng::makeAutoreleased(A&&... args);
    Atlas() = default;
    ~Atlas() override;

    std::string name_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skel
