// The browser's assets: the module's file system folder (/assets) that the page fills, with the
// files still on their way fetched the moment the game asks for one. On a first visit the game
// starts once its module and the splash's picture are there and the page fetches the rest while
// the child plays; a file asked for before it arrived is fetched then and there (the page waits
// for it), so a screen waits only for its own files. A file the server does not have is missing,
// as in any folder. Main thread only, as every asset source.
#pragma once

#include <string>

#include "eng/base/AssetSource.h"

namespace web {

class WebAssetSource final : public eng::AssetSource {
  public:
    explicit WebAssetSource(std::string root) : folder_(std::move(root)) {}
    bool exists(const std::string& name) const override;
    std::optional<std::string> read(const std::string& name) const override;
    std::string pathFor(const std::string& name) const override;
    eng::AssetRange openRange(const std::string& name) const override;

  private:
    // Asks the page for the file when the folder does not have it yet; true when it is there.
    bool arrive(const std::string& name) const;
    eng::FolderAssetSource folder_;
};

}  // namespace web
