// HostBridge: the game's requests to the host activity (ads, the exit dialog, the page of other
// apps, saving and sharing a picture). Each request is reported to the event log as a "host"
// event and handed to the platform's handler: on the phone the native glue in android/ installs
// one that calls the host activity's static method of that name; the desktop host installs its
// own. Without a handler a request is only logged. Requests return at once and report nothing.
//
// Save and share pass no data: the picture goes first into "Image_Save.png" in the writable
// directory, and the host is asked only once that file is complete on disk (saveImageForHost).
//
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace eng {
class RenderTexture;
}

class HostBridge {
  public:
    /// Receives every request by its host method name; installed once by the platform at start.
    using Handler = std::function<void(const char* method)>;

    /// The image file the host reads after a save or share request.
    static constexpr const char* kImageFile = "Image_Save.png";

    // Host method names, exactly as the host activity spells them.
    static constexpr const char* kShowFullAd = "showFullAd";
    static constexpr const char* kShowExitDialog = "showExitDialog";
    static constexpr const char* kMoreApps = "moreApps";
    static constexpr const char* kSaveImageToAlbum = "SaveImageToAlbum";
    static constexpr const char* kShowShareDailog = "ShowShareDailog";

    /// Installs the platform's receiver of requests; an empty function removes it.
    static void setHandler(Handler handler);

    /// Whether the host has a page of other apps to open, asked each time a screen with the
    /// other-apps button is built: a button that would do nothing is not shown. The phone's
    /// store always has one (no query installed: true); the desktop and the browser only with
    /// an address set.
    using OffersQuery = std::function<bool()>;
    static void setOtherAppsQuery(OffersQuery query);
    static bool offersOtherApps();
    /// Whether a platform handler is installed.
    static bool hasHandler();

    /// Sends one named request: a "host" event, then the handler. A name that is not one of the
    /// five host methods (or null) is logged once and dropped (false); the host's own outcome
    /// is never reported.
    static bool request(const char* method);

    // The five requests by name (each is request() with that method).
    static void ShowFullAd();
    static void ExitPopUp();
    static void MoreApps();
    static void SaveImageToAlbum();
    static void ShowShareDailog();

    /// Writes the target's picture as "Image_Save.png" (PNG with alpha) into the writable
    /// directory, replacing an earlier one only once the new file is complete, and calls
    /// thenAskHost (e.g. mHelper::shareImage) only after that. A failed write is logged, keeps
    /// the earlier file whole and never calls thenAskHost. The file is written when the
    /// renderer next runs (the end of the frame, or an explicit render); a null target does
    /// nothing.
    static void saveImageForHost(eng::RenderTexture* target, std::function<void()> thenAskHost);
};
