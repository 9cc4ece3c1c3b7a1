// The desktop's share of a saved picture, over the session's message bus (libdbus), in the
// order a desktop offers it:
//   1. the desktop's portal (org.freedesktop.portal.Desktop, OpenURI.OpenFile with "ask"): the
//      desktop's own chooser of what to send the picture to, over the game's window, the file
//      passed as an open file descriptor (never as a path a service would have to trust);
//   2. the file manager's ShowItems (org.freedesktop.FileManager1): the album folder with the
//      new picture selected;
//   3. the folder opener (xdg-open on the album folder, started with an argument vector).
// A way that is not there (no bus, no service owning the name, the call refused or not answered
// within kCallTimeoutMs) passes to the next; the bus may start a service on demand. Paths go as
// message arguments or argv, never through a shell. Main thread; each call blocks at most
// kCallTimeoutMs.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace desktop {

// (Nothing, not None: X11's headers, which the host includes, define None.)
enum class ShareWay { Portal, FileManager, Folder, Nothing };

struct ShareOutcome {
    ShareWay way = ShareWay::Nothing;
    std::string why;  // for each way passed over, why (for the log)
};

/// How long one call on the bus may take before the next way is tried, in milliseconds.
constexpr int kCallTimeoutMs = 3000;

/// Offers the picture at file (an absolute path in folder) by the first way that answers, on the
/// session bus (DBUS_SESSION_BUS_ADDRESS, else XDG_RUNTIME_DIR/bus); Nothing when even the folder
/// opener cannot be started. parentWindow is the portal's handle of the game's window
/// ("x11:XID"), so that the desktop's chooser opens over it; empty when there is none.
ShareOutcome sharePicture(const std::string& file, const std::string& folder,
                          const std::string& parentWindow = {});

/// file:// address of an absolute path: every byte but letters, digits, "-._~/" as %XX.
std::string fileUri(const std::string& path);

}  // namespace desktop
