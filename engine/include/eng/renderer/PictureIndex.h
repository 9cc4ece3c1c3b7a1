// The picture index: where each picture the game asks for by file name ("Tool_1.png") lies in
// the atlas pages the asset pipeline made, trimmed or not. The pipeline writes it into the asset
// folder as "pictures.atlas", in our atlas text format (docs/atlas.md); the sprite-frame cache
// reads it to turn a name into a frame, the texture cache to know which files are premultiplied
// pages. It is read through FileUtils on first use and again when the search paths or the asset
// source change (parsed again only when it is another one). A folder without an index has none: every name is
// then a PNG file of its own, as hand-made test folders have it. Main
// thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/renderer/AtlasText.h"

namespace eng {

class PictureIndex {
  public:
    /// The index's file name in the asset folder.
    static constexpr const char* kFileName = "pictures.atlas";

    static PictureIndex& instance();

    /// The picture of that name, or nullptr when the index does not hold it (or there is none).
    /// The pointer stays valid until the index is read again.
    const AtlasRegionText* find(const std::string& name);
    /// Every piece of a picture stored in several (region lines of the same name, on the page
    /// of the first), the first included; empty when the index does not hold it.
    std::vector<const AtlasRegionText*> pieces(const std::string& name);
    /// The page a picture of the index lies on.
    const AtlasPageText& pageOf(const AtlasRegionText& region) const;
    /// The page of that file name, or nullptr when it is not one of the index's pages.
    const AtlasPageText* findPage(const std::string& file);
    /// Number of pictures in the index now in use (0 without one).
    size_t size();

  private:
    void refresh();

    uint64_t generation_ = UINT64_MAX;
    std::string text_;  // the index as read, "" when there is none
    AtlasText atlas_;
    std::unordered_map<std::string, std::vector<size_t>> byName_;  // region indices, in order
    std::unordered_map<std::string, size_t> pageByFile_;
};

}  // namespace eng
