// Random play the way a small child plays: taps everywhere, several fingers at once-ish, long
// drags, the back key in the middle of a drag, the app sent away mid-stroke, the tablet shaken.
// makeScript() turns a seed into a driver script (the same seed gives the same script on every
// machine: the generator is our own, not the standard library's distributions); checkRun() lists
// what a run of it did wrong. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameRun.h"

namespace tc::monkey {

/// A frame size and whether it is the tall layout (the game squeezes its layer there).
struct Layout {
    const char* name;  // "normal", "tall"
    int width;         // pixels
    int height;        // pixels
    bool tall;
};

inline constexpr Layout kNormal{"normal", 768, 1024, false};
inline constexpr Layout kTall{"tall", 640, 1136, true};

/// A place worth pressing (a button, a tray tool, a tooth), in design units with y up, as the
/// scene's own code places it on the 768x1024 design.
struct Spot {
    float x;
    float y;
    bool top = false;  // pinned to the top edge: 167 higher in the tall layout, before the squeeze
};

/// Every scene of the game's registry a monkey run starts in: all but the splash, which moves
/// on by itself (SceneDirectory::names(), in play order).
std::vector<std::string> playedScenes();

/// The places of one scene that a finger finds more often than chance would.
const std::vector<Spot>& spotsOf(const std::string& scene);

/// What makeScript() put in, for messages.
struct ScriptShape {
    int gestures = 0;
    double seconds = 0;  // game time the script spans, up to its final dump
};

/// A driver script of about `seconds` of random play on `layout`, biased towards the spots of
/// `scene` (and, less, of the scenes the child may wander into). It
/// ends in the foreground with a dump to "end.json" and a quit just after, so a run that reaches
/// its end leaves that file.
std::string makeScript(uint32_t seed, double seconds, const Layout& layout, const std::string& scene,
                       ScriptShape* shape = nullptr);

/// Everything wrong with a finished run, one line each (empty: nothing). `start` is the scene
/// the run was started in.
std::vector<std::string> checkRun(const test::GameRun& run, const std::string& start);

}  // namespace tc::monkey
