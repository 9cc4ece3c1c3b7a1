// What the driver writes after a frame: a screenshot of the frame just drawn (RGBA PNG of the
// whole frame, rows from the top, alpha opaque as the window shows it) and the running scene's
// node tree as JSON. Both are written through a temporary file and a rename.
// Main thread only; GL current.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace driver {

/// Reads the bound framebuffer (width x height pixels) and writes it as a PNG; false (logged,
/// and the reason in `why` when given) on failure.
bool writeScreenshot(const std::string& path, int width, int height, std::string* why = nullptr);
/// Writes the running scene's dump (null when no scene runs); false (logged, the reason in
/// `why`) on failure.
bool writeSceneDump(const std::string& path, std::string* why = nullptr);

}  // namespace driver
