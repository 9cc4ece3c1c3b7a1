#include "WebAssetSource.h"

#include <emscripten.h>

// The page fetches an asset it has not written yet, now (web/shell/loader.js): 1 when the file is
// in the folder on return, 0 when the server does not have it or it is not the game's.
EM_JS(int, tc_js_asset_now, (const char* name),
      { return Module.tcAssetNow ? Module.tcAssetNow(UTF8ToString(name)) : 0; });

namespace web {

bool WebAssetSource::arrive(const std::string& name) const {
    if (name.empty() || folder_.exists(name)) return !name.empty();
    return tc_js_asset_now(name.c_str()) != 0 && folder_.exists(name);
}

bool WebAssetSource::exists(const std::string& name) const {
    return arrive(name);
}

std::optional<std::string> WebAssetSource::read(const std::string& name) const {
    if (!arrive(name)) return std::nullopt;
    return folder_.read(name);
}

std::string WebAssetSource::pathFor(const std::string& name) const {
    if (!arrive(name)) return {};
    return folder_.pathFor(name);
}

eng::AssetRange WebAssetSource::openRange(const std::string& name) const {
    if (!arrive(name)) return {};
    return folder_.openRange(name);
}

}  // namespace web
