// The native entry hook: the host loads this library, the JVM calls JNI_OnLoad once. It keeps
// the JavaVM for the calls into the host activity, routes the game's host requests there,
// creates the one application delegate, which registers itself with the engine and lives until
// the process ends, and hands the device's reduce-motion setting to the game.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <jni.h>

#include "HostBridge.h"
#include "HostCalls.h"
#include "eng/platform/Application.h"

#if TC_ANDROID_WITH_GAME
#include "AppDelegate.h"
#include "ParentSettings.h"
#include "PhoneHost.h"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    hostjni::setJavaVM(vm);
    HostBridge::setHandler([](const char* method) { hostjni::callStaticVoid(method); });
#if TC_ANDROID_WITH_GAME
    if (!eng::Application::getInstance()) {
        // Process-wide on purpose: the engine's application base keeps it as the running
        // application and nothing may destroy it while the process lives.
        new AppDelegate;  // NOLINT(cppcoreguidelines-owning-memory)
    }
    // The device's reduce-motion setting makes the effects calmer, as the browser's does.
    phone::PhoneHost::instance().setReduceMotionHandler(
        [](bool reduce) { ParentSettings::setPlatformReduceMotion(reduce); });
#endif
    return JNI_VERSION_1_6;
}
