// The game's scenes by class name, for starting a run somewhere other than the splash (the
// desktop driver's --start option, bug reports, tests). One table; each scene adds its row.
// Owned by the application-shell engineer. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace SceneDirectory {

/// A new, autoreleased scene holding a new layer of the named class; null for an unknown name.
eng::Scene* make(const std::string& name);
/// The picture files the named scene's first frame draws, where it is a scene a run starts on
/// (the splash, the title); empty for the others and for an unknown name.
std::vector<std::string> firstPictures(const std::string& name);
/// Every name make() knows, in the order a player meets the scenes.
std::vector<std::string> names();
/// Class name of treatment room `index` + 1 (0 -> "PlayArea", 1 -> "PlayArea2" ... 5 -> "PlayArea6").
std::string roomName(uint32_t index);
/// A new scene of treatment room `index` + 1 (index taken modulo 6). A room not built into this
/// game is logged once and replaced by the first room; null only if no room is built at all.
eng::Scene* room(uint32_t index);

}  // namespace SceneDirectory
