// Helpers shared by the skeleton tests: building data from inline JSON and atlas text.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "skel/Atlas.h"
#include "skel/SkeletonData.h"

namespace skeltest {

/// A 64x64 page with a 16x16 region "sq" and a trimmed, rotated region "trim".
inline const char* kAtlas = R"(tc-atlas 1
page test.png w=64 h=64
region sq x=0 y=0 w=16 h=16
region trim x=32 y=0 w=10 h=6 rotated=1 ow=20 oh=10 ox=4 oy=2
)";

/// Parses JSON against kAtlas (or the given atlas text); the data is autoreleased.
inline skel::SkeletonData* makeData(const std::string& json, const char* atlasText = kAtlas,
                                    const std::string& name = "inline.json") {
    skel::Atlas* atlas = skel::Atlas::createFromText(atlasText, "", name + ".atlas");
    return skel::SkeletonData::createFromJson(json, atlas, 1.0f, name);
}

}  // namespace skeltest
