// mHelper: static helpers shared by the scenes. Host requests: forwarders to HostBridge, one per
// host method, so scenes ask for an ad or a saved picture in one call (the exit dialog goes
// through the application object instead). Skeletal animations: see the skeleton section.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>

#include "eng/base/Ref.h"

namespace skel {
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace skel

class mHelper {
  public:
    // --- host requests (platform bridge) ---------------------------------------------------
    /// Asks the host for a full-screen ad ("showFullAd"); returns at once.
    static void showFullScreenAd();
    /// Asks the host for the page of other apps ("moreApps"); returns at once.
    static void MoreApps();
    /// Asks the host to save "Image_Save.png" to the photo album ("SaveImageToAlbum"); call only
    /// once the file is complete (HostBridge::saveImageForHost).
    static void saveImageToCameraRoll();
    /// Asks the host to share "Image_Save.png" ("ShowShareDailog"); call only once the file is
    /// complete (HostBridge::saveImageForHost).
    static void shareImage();

    // --- skeletal animations (skeleton factory) ----------------------------------------------
    /// A new autoreleased animation node for a skeleton JSON file and its atlas. The first call
    /// for a JSON file reads and parses both files and keeps the renderer holding the data for
    /// the rest of the process; later calls reuse that data, so their atlas and scale are
    /// ignored. Every node has its own pose, skin and tracks. Missing files give an empty node
    /// (logged once), and that empty result is cached too, so the files are not read again.
    static skel::SkeletonAnimation* createAnimation(const std::string& json, const std::string& atlas,
                                                    float scale);
    /// JSON file name -> renderer holding the parsed data; each entry is retained. The map is
    /// never destroyed, so the renderers live until the process ends (no GL or scheduler work
    /// runs during static destruction).
    static std::map<std::string, eng::RefPtr<skel::SkeletonRenderer>>& skeleRendererCache;
};
