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
//                      PICTURES/Tooth Clinic under a new time-stamped name, never overwriting,
//                      on any file system (with or without hard links); the outcome is the
//                      event "album_saved" (file) or "album_failed" (reason), and on a failure
//                      the picture stays in the writable directory
//   "ShowShareDailog"  the same copy, then opens that folder with xdg-open
// Programs are started with fork and exec on an argument vector (no shell) and never waited
// for. Headless runs start no program and, without --pictures-dir, save under DATA/Pictures.
// Failures are logged and never end the game. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace desktop {

/// What a save into the album did: the new picture's path, or empty and why not.
struct AlbumSave {
    std::string path;
    std::string problem;
};

/// The calls that put a finished copy under its new name; tests replace them to play a file
/// system that refuses one (each returns 0 or -1 with errno, as the system call).
struct AlbumCalls {
    int (*link)(const char* from, const char* to);
    int (*renameNoReplace)(const char* from, const char* to);
    /// The system's own calls.
    static AlbumCalls system();
};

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

    /// The folder saved pictures go to: "<pictures>/Tooth Clinic"; empty when there is none
    /// (no usable home folder and no pictures folder given).
    std::string albumDir() const;
    /// Copies Image_Save.png into the album under a new name; the new file's path, or empty
    /// (logged, "album_failed") when there is no picture, no album or it cannot be copied.
    /// The copy is made as a hidden ".saving-PID.png" first. A picture identical to the last
    /// one this host saved, still in the album, is not copied again: its path is returned.
    std::string copyToAlbum();
    /// Writes bytes into the existing folder dir as "STEM.png", or "STEM (N).png" for the
    /// first N from 2 not taken, never replacing a file nor writing through a link: a hidden
    /// ".saving-PID.png" made with O_EXCL|O_NOFOLLOW, synced, then linked, renamed without
    /// replacing, or renamed over a name first taken by an exclusive create, whichever the
    /// file system allows. Nothing of the save is left behind on a failure.
    static AlbumSave saveIntoFolder(const std::string& dir, const std::string& stem, const std::string& bytes,
                                    const AlbumCalls& calls = AlbumCalls::system());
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
    /// Whether the desktop asks for less motion: a line "gtk-enable-animations = false" (or 0,
    /// no) in the text of a GTK settings.ini.
    static bool animationsOff(const std::string& settingsIni);
    /// The desktop's own reduce-motion setting, where it exposes one: the user's
    /// CONFIG/gtk-3.0/settings.ini (then gtk-4.0) says animations are off. False otherwise.
    static bool desktopReducesMotion();
    /// Starts argv[0] (found on PATH) with these arguments, detached: fork, exec, no shell;
    /// false if the program cannot be found or the fork fails.
    static bool spawnDetached(const std::vector<std::string>& argv);

  private:
    /// Whether bytes are those of the last picture this host saved, as it is in the album now.
    bool sameAsLastSaved(const std::string& bytes) const;

    HostConfig config_;
    std::string lastSaved_;
    bool dialogPending_ = false;
    bool exitConfirmed_ = false;
};

}  // namespace desktop
