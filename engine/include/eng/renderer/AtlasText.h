// Reader of our atlas text format ("tc-atlas 1", docs/atlas.md): page images with named
// rectangles, possibly trimmed, turned or edge-extended. One reader serves the skeletons' atlases
// (skel::Atlas) and the picture index the frame cache reads (PictureIndex).
// Pure parsing: no files, no GL; any thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A rectangle of texels on a page, y down from the top row.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const TexelRect&) const = default;
};

/// One page image of an atlas.
struct AtlasPageText {
    std::string file;  ///< page image path, resolved against the given folder
    int width = 0;     ///< page size in pixels, as written in the atlas
    int height = 0;
    bool premultiplied = false;  ///< the page's colours are already multiplied by alpha
    /// The stored rectangles of the page's regions marked opaque and their opaque interiors: they
    /// and the ring of one texel round them hold only alpha 255 (what the file claims; the
    /// texture checks it on decode).
    std::vector<TexelRect> opaqueRects;
};

/// A named picture on a page. Pixel coordinates have y down from the page's top-left corner.
struct AtlasRegionText {
    std::string name;
    int page = 0;      ///< index into AtlasText::pages
    int x = 0, y = 0;  ///< top-left corner of the stored rectangle on the page
    int width = 0;     ///< picture size after trimming, upright (before any rotation)
    int height = 0;
    bool rotated = false;   ///< stored turned 90 degrees clockwise (occupies height x width)
    int originalWidth = 0;  ///< size before trimming
    int originalHeight = 0;
    int offsetX = 0;  ///< top-left of the trimmed picture inside the original, y down
    int offsetY = 0;
    bool extend = false;  ///< outside the stored rectangle the picture repeats its edge pixels
    int scale = 1;        ///< each stored pixel stands for scale x scale pixels of the picture
    bool opaque = false;  ///< every stored texel and the ring of one round them is fully opaque
    /// An opaque rectangle inside the region (upright pixels from its top-left; width 0: none):
    /// it and the ring of one round it are fully opaque, so it may be drawn unblended.
    int interiorX = 0, interiorY = 0, interiorWidth = 0, interiorHeight = 0;
};

struct AtlasText {
    std::vector<AtlasPageText> pages;
    std::vector<AtlasRegionText> regions;
};

/// Parses atlas text; pageFolder is prepended to page file names ("" or ending in '/').
/// Malformed lines are logged once under `name` and skipped; text that does not start with the
/// "tc-atlas 1" header gives no pages and no regions.
AtlasText parseAtlasText(std::string_view text, const std::string& pageFolder, const std::string& name);

}  // namespace eng
