// The phone library played from a real JVM by the Java stand-in of the activity and its GL
// surface view (java/play/.../PlayDriver.java, driving the app's own GameLib and GameRenderer),
// next to the desktop's headless run of the same script and seed. This side of it: the native
// helpers the stand-in calls (an EGL pbuffer context on its GL thread, screenshots read back
// with glReadPixels, the event log's clock), the event log of the phone run, and the turning of
// a driver script into the stand-in's plan of frames. Main thread only, except the helpers,
// which run on the stand-in's threads.
#pragma once

#include <jni.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/events/Events.h"

namespace playtest {

/// A command only the phone has, at a frame: "lose-context", "replace-context", "stray-frame".
struct PhoneOnly {
    int64_t frame;
    std::string command;
};

/// The driver script as the stand-in's plan: one "FRAME COMMAND ARGS" a line, the desktop's
/// own parse of it (taps and drags expanded the same way), with the phone-only commands merged
/// in at their frames. Keys become the Android back key; tilts become m/s^2.
std::string planFor(const std::string& script, const std::vector<PhoneOnly>& extra);

/// An EGL pbuffer context of w by h pixels made current on the calling thread (a new one each
/// call); releaseTestContext() destroys it with everything in it.
bool makeTestContext(int w, int h);
void releaseTestContext();

/// Registers the helpers on the stand-in's class; false (with the JVM's complaint) if it cannot.
bool registerHelpers(JNIEnv* env);

/// Runs the plan in the JVM; the stand-in's problems, or "" when it ran cleanly.
std::string runPlan(JNIEnv* env, const std::string& plan, const std::string& outDir, int width, int height,
                    uint32_t seed, const std::string& startScene);

/// The accelerometer samples the game's dispatcher delivered since PlayDriver.watchTilt() ran
/// (on the GL thread), in g on the screen's axes.
std::vector<eng::Acceleration> tiltsSeen();

/// The events of the phone run, with the stand-in's clock as "t", as the desktop logs them.
std::vector<nlohmann::json> phoneEvents();
void clearPhoneEvents();

/// Pixels of two same-size PNG files: how many differ in any channel by more than tolerance,
/// or -1 when a file is missing, unreadable or of another size.
long differingPixels(const std::string& a, const std::string& b, int tolerance);

}  // namespace playtest
