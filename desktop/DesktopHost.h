// The desktop host: owns SDL, the GL view, the event log and the host services, creates the
// application delegate and drives the host core's loop (eng/platform/HostCore.h), either in a
// window in real time or headless on the virtual 60 Hz clock (frame k at k / 60 s; frame 0
// draws the start, every later frame advances the game by exactly 1/60 s). Script inputs are
// delivered before their frame's update; screenshots and dumps are written after it. While the
// game's loop is stopped (in the background) no frame advances, but the clock and the script go on.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace desktop {

class DesktopHost {
  public:
    explicit DesktopHost(Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Runs the game to its end; the process exit status (0 normal end, 1 the platform could
    /// not start or the event log could not be written whole, 2 bad arguments or script). SIGTERM and SIGINT
    /// end the run at the next frame, cleanly: the store flushed, the event log closed; endingSignal() then
    /// names the signal.
    int run();
    /// The signal that ended the run, 0 if none: the caller ends the process by it (re-raised
    /// with its default action) once the host is gone.
    static int endingSignal();

    /// Where the game's assets are when --assets is not given: "assets" next to the executable
    /// (a build tree), else the installed folder relative to it (bin/../share/toothclinic), so an
    /// installed tree works wherever it is copied. The folder may not exist (the caller warns).
    static std::string defaultAssetsDir();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
