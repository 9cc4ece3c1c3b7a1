// The atlas reader: any text gives an atlas (bad lines skipped) whose regions all lie on a page
// the atlas has.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "skel/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const skel::Atlas* atlas = skel::Atlas::createFromText(text, "pages/", "fuzz.atlas");
    fuzz::require(atlas != nullptr, "an atlas for any text");
    for (const skel::AtlasRegion& r : atlas->regions()) {
        fuzz::require(r.page >= 0 && static_cast<size_t>(r.page) < atlas->pages().size(),
                      "a region's page exists");
        fuzz::require(atlas->findRegion(r.name) != nullptr, "every region can be found by its name");
    }
    fuzz::endInput();
    return 0;
}
