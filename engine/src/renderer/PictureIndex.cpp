// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/PictureIndex.h"

#include <optional>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

PictureIndex& PictureIndex::instance() {
    static PictureIndex index;
    return index;
}

void PictureIndex::refresh() {
    const FileUtils& files = FileUtils::instance();
    if (generation_ == files.getSearchGeneration()) return;
    // Noted before reading, so a missing file is not looked for again until the generation
    // changes.
    generation_ = files.getSearchGeneration();
    // Read through FileUtils, wherever the assets come from (a folder, the phone's APK); kept
    // when the search paths changed but lead to the same index.
    std::optional<std::string> text = files.getContents(kFileName);
    // A missing file counts as an empty one and clears what an earlier index held.
    if (!text) text.emplace();
    if (*text == text_) return;
    text_ = std::move(*text);
    atlas_ = {};
    byName_.clear();
    pageByFile_.clear();
    if (text_.empty()) return;
    atlas_ = parseAtlasText(text_, "", kFileName);
    for (size_t i = 0; i < atlas_.pages.size(); ++i) pageByFile_.emplace(atlas_.pages[i].file, i);
    for (size_t i = 0; i < atlas_.regions.size(); ++i) {
        const AtlasRegionText& r = atlas_.regions[i];
        // The first region of a name is added unchecked, so no list stays empty and find() may
        // take its front.
        std::vector<size_t>& list = byName_[r.name];
        // A further piece must lie on the first one's page, in a picture of the same size.
        if (!list.empty()) {
            const AtlasRegionText& first = atlas_.regions[list.front()];
            if (r.page != first.page || r.originalWidth != first.originalWidth ||
                r.originalHeight != first.originalHeight || r.extend || first.extend ||
                r.scale != first.scale) {
                logOnce("picture-index-piece:" + r.name,
                        "picture index: a piece of " + r.name + " does not fit its first one; left out");
                continue;
            }
        }
        list.push_back(i);
    }
}

const AtlasRegionText* PictureIndex::find(const std::string& name) {
    refresh();
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &atlas_.regions[it->second.front()];
}

std::vector<const AtlasRegionText*> PictureIndex::pieces(const std::string& name) {
    refresh();
    std::vector<const AtlasRegionText*> out;
    if (const auto it = byName_.find(name); it != byName_.end())
        for (size_t i : it->second) out.push_back(&atlas_.regions[i]);
    return out;
}

// Does not refresh: the region must come from the atlas now held, as its page number is used
// unchecked.
const AtlasPageText& PictureIndex::pageOf(const AtlasRegionText& region) const {
    return atlas_.pages[static_cast<size_t>(region.page)];
}

const AtlasPageText* PictureIndex::findPage(const std::string& file) {
    refresh();
    const auto it = pageByFile_.find(file);
    return it == pageByFile_.end() ? nullptr : &atlas_.pages[it->second];
}

// Counts names, so a picture in several pieces counts once.
size_t PictureIndex::size() {
    refresh();
    return byName_.size();
}

}  // namespace eng
