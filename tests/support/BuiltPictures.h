// The built pictures as the game names them, for tests that check pixels of the art: a picture of
// the folder's picture index ("pictures.atlas", docs/atlas.md) is cut from its atlas page (all its pieces)
// and handed back whole, as it was drawn: its untrimmed size, turned upright, edges repeated where the index
// says so, a picture stored smaller filtered up as the renderer does, and straight alpha (the pages are
// premultiplied). A name the index does not hold is read as a PNG file of its own. Every test that reads a
// built picture goes through here, so that packing changes nothing a test sees.
// Main thread only (caches the folder's index and decoded pages).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "eng/renderer/Texture2D.h"

namespace tc::test {

/// Whether the folder holds a picture of that name (a frame of its index or a file).
bool pictureBuilt(const std::string& assetDir, const std::string& name);

/// The picture as drawn, untrimmed, straight alpha, rows from the top; false when it is missing
/// or its page cannot be read.
bool loadBuiltPicture(const std::string& assetDir, const std::string& name, eng::Image& out);

/// Every picture name in the folder's index, in index order (empty without an index).
std::vector<std::string> indexedPictures(const std::string& assetDir);

}  // namespace tc::test
