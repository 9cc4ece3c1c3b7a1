#include "HostBridge.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "eng/base/Log.h"
#include "eng/base/Trace.h"
#include "eng/nodes/RenderTexture.h"

namespace {

constexpr std::array<const char*, 5> kHostMethods = {
    HostBridge::kShowFullAd,       HostBridge::kShowExitDialog,  HostBridge::kMoreApps,
    HostBridge::kSaveImageToAlbum, HostBridge::kShowShareDailog,
};

HostBridge::Handler& handler() {
    static HostBridge::Handler h;
    return h;
}

// The table entry for a name, so the handler always gets the one static spelling.
const char* knownMethod(const char* method) {
    if (!method) return nullptr;
    for (const char* m : kHostMethods)
        if (std::strcmp(m, method) == 0) return m;
    return nullptr;
}

}  // namespace

void HostBridge::setHandler(Handler h) {
    handler() = std::move(h);
}

namespace {
HostBridge::OffersQuery& otherAppsQuery() {
    static HostBridge::OffersQuery q;
    return q;
}
}  // namespace

void HostBridge::setOtherAppsQuery(OffersQuery query) {
    otherAppsQuery() = std::move(query);
}

bool HostBridge::offersOtherApps() {
    return !otherAppsQuery() || otherAppsQuery()();
}

bool HostBridge::hasHandler() {
    return static_cast<bool>(handler());
}

bool HostBridge::request(const char* method) {
    const char* name = knownMethod(method);
    if (!name) {
        const std::string shown = method ? method : "(null)";
        eng::logOnce("host-unknown-" + shown, "host request \"" + shown + "\" is not a host method; ignored");
        return false;
    }
    eng::Trace::emit("host", {{"method", name}});
    if (auto& h = handler()) h(name);
    return true;
}

void HostBridge::ShowFullAd() {
    request(kShowFullAd);
}
void HostBridge::ExitPopUp() {
    request(kShowExitDialog);
}
void HostBridge::MoreApps() {
    request(kMoreApps);
}
void HostBridge::SaveImageToAlbum() {
    request(kSaveImageToAlbum);
}
void HostBridge::ShowShareDailog() {
    request(kShowShareDailog);
}

void HostBridge::saveImageForHost(eng::RenderTexture* target, std::function<void()> thenAskHost) {
    if (!target) {
        eng::logOnce("host-image-null", "no picture to hand to the host");
        return;
    }
    // The engine writes through a temporary file and a rename, reports the complete file as a
    // "file" event and calls back only after a successful write, so the host never finds a
    // partial picture and a failed write leaves the earlier one whole.
    target->saveToFile(kImageFile, [ask = std::move(thenAskHost)](eng::RenderTexture*, const std::string&) {
        if (ask) ask();
    });
}
