// The native side of the host activity: the JavaVM the library was loaded into and the calls
// into the activity's static methods. Every request resolves the method afresh, calls it once,
// drops the local class reference and returns at once; a class or method that cannot be
// resolved, or a host method that throws, leaves nothing behind (no pending Java exception).
// Calls come from the game's main thread; a thread the
// JVM does not know yet is attached on first use and detached when it ends.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <jni.h>

namespace hostjni {

/// The host activity class, in JNI's slash notation. The exported callbacks of HostCalls.cpp
/// carry the same name, mangled: keep both in step.
inline constexpr const char* kHostActivityClass = "com/toothclinic/game/HostActivity";

/// Remembers the JavaVM (from JNI_OnLoad); null forgets it.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();
/// The calling thread's JNIEnv, attaching the thread if needed; null without a JavaVM.
JNIEnv* currentEnv();
/// Calls the host activity's static void method of that name with no arguments ("()V").
/// Returns true if the method was found and returned normally.
bool callStaticVoid(const char* method);

}  // namespace hostjni
