// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "mHelper.h"

#include "HostBridge.h"
#include "skel/SkeletonAnimation.h"
#include "skel/SkeletonRenderer.h"

// --- host requests ---------------------------------------------------------------------------

void mHelper::showFullScreenAd() {
    HostBridge::ShowFullAd();
}
void mHelper::MoreApps() {
    HostBridge::MoreApps();
}
void mHelper::saveImageToCameraRoll() {
    HostBridge::SaveImageToAlbum();
}
void mHelper::shareImage() {
    HostBridge::ShowShareDailog();
}

// --- skeletal animations ---------------------------------------------------------------------

// Deliberately immortal (see the header): the renderers outlive every scene and the director.
std::map<std::string, eng::RefPtr<skel::SkeletonRenderer>>& mHelper::skeleRendererCache =
    *new std::map<std::string, eng::RefPtr<skel::SkeletonRenderer>>();

skel::SkeletonAnimation* mHelper::createAnimation(const std::string& json, const std::string& atlas,
                                                  float scale) {
    // The JSON name alone is the key: asking for the same file first at scale 1.0 and then at 0.5
    // finds the first entry and yields data loaded at 1.0.
    auto it = skeleRendererCache.find(json);
    // The lookup has to come before emplace, whose arguments are evaluated even when the key
    // exists, so emplacing directly would load the files on every call.
    if (it == skeleRendererCache.end()) {
        it = skeleRendererCache.emplace(json, skel::SkeletonRenderer::createWithFile(json, atlas, scale))
                 .first;
    }
    // On a hit or a miss, the iterator now points at the map's entry, so both paths build the node
    // from the cached renderer's data.
    return skel::SkeletonAnimation::createWithData(it->second->getSkeletonData(), false);
}
