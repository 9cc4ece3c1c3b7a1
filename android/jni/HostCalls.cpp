// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "HostCalls.h"

#include <cstring>
#include <string>

#include "eng/base/Log.h"

namespace hostjni {

namespace {

JavaVM* g_vm = nullptr;

// Detaches a thread that we attached, when it ends: the JVM must not keep a dead thread.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Clears a pending exception left by a lookup or a call; true if there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* javaVM() {
    return g_vm;
}

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    const jint got = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    t_attached.vm = g_vm;
    return attached;
}

bool callStaticVoid(const char* method) {
    JNIEnv* env = currentEnv();
    if (!env || !method) return false;
    jclass cls = env->FindClass(kHostActivityClass);
    if (clearException(env) || !cls) {
        eng::logOnce("host-class", std::string("host activity class ") + kHostActivityClass + " not found");
        return false;
    }
    bool ok = false;
    jmethodID mid = env->GetStaticMethodID(cls, method, "()V");
    if (clearException(env) || !mid) {
        eng::logOnce(std::string("host-method-") + method,
                     std::string("host method ") + method + "()V not found");
    } else {
        env->CallStaticVoidMethod(cls, mid);
        ok = !clearException(env);
        if (!ok)
            eng::logOnce(std::string("host-throw-") + method,
                         std::string("host method ") + method + " threw");
    }
    env->DeleteLocalRef(cls);
    return ok;
}

}  // namespace hostjni

// The host calls this when a banner ad has loaded, with "true" or "false". The game has nothing
// to do with it either way; a null string is accepted like "false".
extern "C" JNIEXPORT void JNICALL Java_com_toothclinic_game_HostActivity_BannerAdLoaded(JNIEnv* env, jclass,
                                                                                        jstring loaded) {
    bool isLoaded = false;
    if (loaded) {
        const char* s = env->GetStringUTFChars(loaded, nullptr);
        if (s) {
            isLoaded = std::strcmp(s, "true") == 0;
            env->ReleaseStringUTFChars(loaded, s);
        } else {
            env->ExceptionClear();  // out of memory: nothing to report to
        }
    }
    eng::log(eng::LogLevel::Debug, isLoaded ? "banner ad loaded" : "banner ad not loaded");
}
