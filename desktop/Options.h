// The command line of the desktop executable: the options of the game's driver contract plus
// a few of the desktop's own. Parsing never exits; it reports the first problem as text.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    int width = 768;  // frame size in pixels (window or offscreen surface)
    int height = 1024;
    bool sizeGiven = false;
    bool headless = false;
    std::optional<uint32_t> seed;  // none: taken from the clock
    std::string script;            // empty: none; "-": standard input
    std::string events;            // empty: no event log
    std::string dataDir;           // empty: the user's data directory for the game
    std::string assetsDir;         // empty: the built or installed assets
    std::string picturesDir;       // empty: the user's pictures folder (headless: data dir)
    std::string audioOut;          // empty: sound to the audio device; else the mix into this WAV
    bool drawEveryFrame = false;
    bool plainRender = false;  // every picture drawn as queued: nothing skipped or cached
    /// Pixels per design unit the scene is drawn at where the window has 1.75 times those pixels
    /// or more (then shown magnified); 0: at the window's own size. None: the engine's default,
    /// or 0 with plainRender.
    std::optional<float> sceneScale;
    bool wholeFrames = false;    // every drawn frame drawn whole, not only what changed
    bool showRedraws = false;    // the rectangles each frame redrew outlined
    bool exitAnswerYes = false;  // headless: how the exit dialog is answered
    std::string start;           // empty: the splash; else a scene class to start in
    int patient = 0;             // 0: the game's default; else 1-4, the chosen patient
    /// Whether the game is told the device has an accelerometer; none: the sensor list's answer
    /// in a window, no sensor headless.
    std::optional<bool> accelerometer;
    bool help = false;
    bool version = false;  // print the version and end
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

/// Parses the arguments after the program name. Accepts "--name value" and "--name=value".
ParsedOptions parseOptions(const std::vector<std::string>& args);
/// The text of --help.
std::string usage();

}  // namespace desktop
