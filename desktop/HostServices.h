// What the desktop offers in place of the phone's host activity, behind the game's HostBridge
// (the desktop host installs handle() as HostBridge's handler):
//   "showExitDialog"   a yes/no dialog, shown by the host loop between frames; yes ends the game
//                      (headless: answered by --exit-answer, no dialog)
//   "showFullAd"       logged only: there are no ads on the desktop
//   "moreApps"         opens the address from TOOTHCLINIC_MORE_APPS_URL or the settings file
//                      ($XDG_CONFIG_HOME/toothclinic/settings.json, key "moreAppsUrl", read by
//                      the guarded reader of eng/base/FlatJson.h: a flat object of at most
//                      64 KiB, anything else logged once and ignored) with xdg-open; only
//                      http(s) addresses; logged when none is set
//   "SaveImageToAlbum" copies "Image_Save.png" from the writable directory into
//                      PICTURES/Tooth Clinic under a new time-stamped name, never overwriting
//   "ShowShareDailog"  the same copy, then opens that folder with xdg-open
// Programs are started with fork and exec on an argument vector (no shell) and never waited
// for. Headless runs start no program and, without --pictures-dir, save under DATA/Pictures.
// Failures are logged and never end the game. Owned by the platform engineer. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct HostConfig {
    bool headless = false;
    bool exitAnswerYes = false;  // headless answer to the exit dialog
    std::string picturesDir;     // explicit pictures folder; empty: the user's (or DATA/Pictures)
};

class HostServices {
  public:
    explicit HostServices(HostConfig config) : config_(std::move(config)) {}

    /// Serves one request by host method name and returns at once (the dialog waits for
    /// runPendingDialog). Unknown names are logged once.
    void handle(const char* method);
    /// Shows an exit dialog asked for since the last call (blocks while it is open); true if
    /// the player chose to leave. Windowed runs only.
    bool runPendingDialog();
    /// True once the exit was confirmed (dialog answered yes).
    bool exitConfirmed() const { return exitConfirmed_; }

    /// The folder saved pictures go to: "<pictures>/Tooth Clinic".
    std::string albumDir() const;
    /// Copies Image_Save.png into the album under a new name; the new file's path, or empty
    /// (logged) when there is no picture or it cannot be copied. The copy is made as a hidden
    /// ".saving-PID.png" first.
    std::string copyToAlbum();
    /// Removes the hidden copies that saves killed halfway left in the album (those of
    /// processes that are gone); the host calls it at its start. How many were removed.
    size_t removeStaleSaves() const;
    /// The address for "moreApps" (environment first, then the settings file); may be empty.
    static std::string moreAppsUrl();

    // --- pieces, public for tests -------------------------------------------------------------
    /// True for an http:// or https:// address with a host and no spaces or control characters.
    static bool isWebUrl(const std::string& url);
    /// The user's pictures folder from XDG_PICTURES_DIR, else the line in user-dirs.dirs
    /// (content given), else HOME/Pictures. "$HOME" in either is expanded.
    static std::string userPicturesDir(const char* envPictures, const std::string& home,
                                       const std::string& userDirsContent);
    /// Starts argv[0] (found on PATH) with these arguments, detached: fork, exec, no shell;
    /// false if the program cannot be found or the fork fails.
    static bool spawnDetached(const std::vector<std::string>& argv);

  private:
    HostConfig config_;
    bool dialogPending_ = false;
    bool exitConfirmed_ = false;
};

}  // namespace desktop
