#include "eng/renderer/PictureIndex.h"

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
    generation_ = files.getSearchGeneration();
    const std::string path = files.fullPathForFilename(kFileName);
    if (path == path_) return;  // the same file as before
    path_ = path;
    atlas_ = {};
    byName_.clear();
    pageByFile_.clear();
    if (path.empty()) return;
    const auto text = files.getContents(path);
    if (!text) {
        logOnce("picture-index:" + path, "picture index unreadable: " + path);
        return;
    }
    atlas_ = parseAtlasText(*text, "", kFileName);
    for (size_t i = 0; i < atlas_.pages.size(); ++i) pageByFile_.emplace(atlas_.pages[i].file, i);
    for (size_t i = 0; i < atlas_.regions.size(); ++i) {
        if (!byName_.emplace(atlas_.regions[i].name, i).second)
            logOnce("picture-index-twice:" + atlas_.regions[i].name,
                    "picture index names " + atlas_.regions[i].name + " twice; the first one counts");
    }
}

const AtlasRegionText* PictureIndex::find(const std::string& name) {
    refresh();
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &atlas_.regions[it->second];
}

const AtlasPageText& PictureIndex::pageOf(const AtlasRegionText& region) const {
    return atlas_.pages[static_cast<size_t>(region.page)];
}

const AtlasPageText* PictureIndex::findPage(const std::string& file) {
    refresh();
    const auto it = pageByFile_.find(file);
    return it == pageByFile_.end() ? nullptr : &atlas_.pages[it->second];
}

size_t PictureIndex::size() {
    refresh();
    return byName_.size();
}

}  // namespace eng
