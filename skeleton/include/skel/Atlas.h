// Texture atlas of the skeletal runtime: page images with named rectangular regions, read
// from our ".atlas" text format (docs/atlas.md, through eng::parseAtlasText). An atlas is parsed
// once and shared by every skeleton built on it (it is a Ref), for the life of whoever keeps it.
// It does not keep its page textures: the nodes that draw them do (SkeletonRenderer), so a page
// leaves memory with the last screen that shows it and is loaded again when a later one needs
// it. Parsing needs no GL context. Owned by the skeleton runtime. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eng/base/Ref.h"

namespace eng {
class Texture2D;
}

namespace skel {

/// One page image of an atlas.
struct AtlasPage {
    std::string file;  ///< page image path, resolved against the atlas file's folder
    int width = 0;     ///< page size in pixels, as written in the atlas
    int height = 0;
    bool premultiplied = false;  ///< the image's colours are already multiplied by alpha
};

/// A named picture on a page. Pixel coordinates have y down from the page's top-left corner.
struct AtlasRegion {
    std::string name;
    int page = 0;      ///< index into Atlas::pages()
    int x = 0, y = 0;  ///< top-left corner of the stored rectangle on the page
    int width = 0;     ///< picture size after trimming, upright (before any rotation)
    int height = 0;
    bool rotated = false;   ///< stored turned 90 degrees clockwise (occupies height x width)
    int originalWidth = 0;  ///< size before trimming
    int originalHeight = 0;
    int offsetX = 0;  ///< top-left of the trimmed picture inside the original, y down
    int offsetY = 0;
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
