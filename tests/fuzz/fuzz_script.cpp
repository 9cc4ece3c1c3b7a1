// The driver's script parser and player: a script is refused with its file and line, or it
// plays, each input on its own frame, frames never going back, and (a bounded number of)
// drag moves made as they come due.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const driver::ScriptResult r = driver::parseScript(text, "fuzz.txt");
    if (!r.error.empty()) {
        fuzz::require(r.error.rfind("fuzz.txt:", 0) == 0, "an error names the file and line");
        fuzz::require(r.script.inputs.empty() && r.script.drags.empty(), "a refused script has no inputs");
        return 0;
    }
    driver::ScriptPlayer player(r.script);
    std::vector<driver::ScriptInput> due;
    int64_t previous = -1;
    size_t delivered = 0;
    // An hour-long drag is 216,000 moves: the first 100,000 inputs tell as much.
    while (!player.finished() && delivered < 100000) {
        const int64_t frame = player.nextFrame();
        fuzz::require(frame > previous, "frames only go forward");
        due.clear();
        player.take(frame, due);
        fuzz::require(!due.empty(), "the next frame has something");
        for (const driver::ScriptInput& in : due)
            fuzz::require(in.frame == frame, "each input on its own frame");
        delivered += due.size();
        previous = frame;
    }
    return 0;
}
