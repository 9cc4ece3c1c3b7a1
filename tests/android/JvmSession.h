// One real JVM per test process for the bridge tests: started with the host stand-in's classes
// on the class path and with JNI checking on, then made to load the game's native library from
// Java (System.loadLibrary), so that JNI_OnLoad and the binding of the exported callbacks run as
// on the phone.
// Everything the JVM prints goes through a hook that keeps it, so tests can require that no
// JNI warning (pending exception, leaked local references) came up. A process can start only
// one JVM, which is why each host stand-in has its own test binary. Main thread only.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "HostCalls.h"

namespace jvmtest {

struct Session {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::string error;  // why the JVM or the library is not there; empty when all is well
};

inline std::mutex& messageMutex() {
    static std::mutex m;
    return m;
}
inline std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
}

// The JVM's printing hook; it may be called from the JVM's own threads.
inline jint JNICALL keepMessage(FILE* fp, const char* format, va_list args) {
    char buf[4096];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(messageMutex());
        messages().emplace_back(buf);
    }
    std::fputs(buf, fp ? fp : stderr);
    return n;
}

/// Number of JVM messages so far (a mark for jniComplaints).
inline size_t messageCount() {
    std::lock_guard<std::mutex> lock(messageMutex());
    return messages().size();
}

/// JVM output since the mark that reports misuse of JNI ("WARNING", "FATAL").
inline std::vector<std::string> jniComplaints(size_t since = 0) {
    std::lock_guard<std::mutex> lock(messageMutex());
    std::vector<std::string> out;
    for (size_t i = since; i < messages().size(); ++i) {
        const std::string& m = messages()[i];
        if (m.find("WARNING") != std::string::npos || m.find("FATAL") != std::string::npos) out.push_back(m);
    }
    return out;
}

inline Session start() {
    Session s;
    std::string classPath = std::string("-Djava.class.path=") + TC_HOST_CLASSES + ":" + TC_LOADER_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + TC_BRIDGE_LIBRARY_DIR;
    JavaVMOption options[5];
    options[0].optionString = classPath.data();
    options[0].extraInfo = nullptr;
    options[1].optionString = libraryPath.data();
    options[1].extraInfo = nullptr;
    options[2].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].extraInfo = nullptr;
    options[3].optionString = const_cast<char*>("vfprintf");
    options[3].extraInfo = reinterpret_cast<void*>(&keepMessage);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 4;
#ifdef TC_JVM_SYSTEM_PROPERTY
    // A property the stand-in platform reads (the device's API level).
    options[4].optionString = const_cast<char*>(TC_JVM_SYSTEM_PROPERTY);
    options[4].extraInfo = nullptr;
    args.nOptions = 5;
#endif
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&s.vm, &env, &args) != JNI_OK) {
        s.error = "JNI_CreateJavaVM failed";
        return s;
    }
    s.env = static_cast<JNIEnv*>(env);
    JNIEnv* e = s.env;
    e->PushLocalFrame(8);
    jclass loader = e->FindClass("com/toothclinic/test/NativeLibrary");
    jmethodID load = loader ? e->GetStaticMethodID(loader, "load", "()V") : nullptr;
    if (load) e->CallStaticVoidMethod(loader, load);
    if (!load || e->ExceptionCheck()) {
        e->ExceptionDescribe();
        s.error = std::string("loading the native library from ") + TC_BRIDGE_LIBRARY_DIR + " failed";
    }
    e->PopLocalFrame(nullptr);
    return s;
}

/// The process's JVM, started on first use.
inline Session& session() {
    static Session s = start();
    return s;
}

/// The JNIEnv of the main thread, or a failed assertion in the calling test.
#define JVM_ENV_OR_FAIL(envVar)                                                    \
    JNIEnv* envVar = ::jvmtest::session().env;                                     \
    ASSERT_TRUE(::jvmtest::session().error.empty()) << ::jvmtest::session().error; \
    ASSERT_NE(envVar, nullptr)

/// Calls a static String() method of the host stand-in; "<missing>" if it cannot.
inline std::string callStaticString(JNIEnv* e, const char* method) {
    std::string out = "<missing>";
    e->PushLocalFrame(4);
    jclass cls = e->FindClass(hostjni::kHostActivityClass);
    jmethodID mid = cls ? e->GetStaticMethodID(cls, method, "()Ljava/lang/String;") : nullptr;
    if (mid) {
        auto str = static_cast<jstring>(e->CallStaticObjectMethod(cls, mid));
        if (!e->ExceptionCheck() && str) {
            const char* c = e->GetStringUTFChars(str, nullptr);
            out = c;
            e->ReleaseStringUTFChars(str, c);
        }
    }
    e->ExceptionClear();
    e->PopLocalFrame(nullptr);
    return out;
}

/// Calls a static int() method of the host stand-in; -1 if it cannot.
inline int callStaticInt(JNIEnv* e, const char* method) {
    int out = -1;
    e->PushLocalFrame(4);
    jclass cls = e->FindClass(hostjni::kHostActivityClass);
    jmethodID mid = cls ? e->GetStaticMethodID(cls, method, "()I") : nullptr;
    if (mid) out = e->CallStaticIntMethod(cls, mid);
    if (!mid || e->ExceptionCheck()) out = -1;
    e->ExceptionClear();
    e->PopLocalFrame(nullptr);
    return out;
}

/// Calls a static void() method of the host stand-in; true if it ran and returned normally.
inline bool callStaticVoid(JNIEnv* e, const char* method) {
    e->PushLocalFrame(4);
    jclass cls = e->FindClass(hostjni::kHostActivityClass);
    jmethodID mid = cls ? e->GetStaticMethodID(cls, method, "()V") : nullptr;
    if (mid) e->CallStaticVoidMethod(cls, mid);
    const bool ok = mid && !e->ExceptionCheck();
    e->ExceptionClear();
    e->PopLocalFrame(nullptr);
    return ok;
}

/// Calls HostActivity.BannerAdLoaded(text) through the JVM (null text passes null); true if the
/// JVM found the native implementation and it returned normally.
inline bool callBannerAdLoaded(JNIEnv* e, const char* text) {
    e->PushLocalFrame(4);
    jclass cls = e->FindClass(hostjni::kHostActivityClass);
    jmethodID mid = cls ? e->GetStaticMethodID(cls, "BannerAdLoaded", "(Ljava/lang/String;)V") : nullptr;
    if (mid) e->CallStaticVoidMethod(cls, mid, text ? e->NewStringUTF(text) : nullptr);
    const bool ok = mid && !e->ExceptionCheck();
    if (e->ExceptionCheck()) e->ExceptionDescribe();
    e->PopLocalFrame(nullptr);
    return ok;
}

/// Whether ordinary JNI work still succeeds (the JVM is healthy after the bridge's calls).
inline bool jvmHealthy(JNIEnv* e) {
    if (e->ExceptionCheck()) return false;
    e->PushLocalFrame(4);
    jclass cls = e->FindClass("java/lang/Integer");
    jmethodID mid = cls ? e->GetStaticMethodID(cls, "parseInt", "(Ljava/lang/String;)I") : nullptr;
    jstring text = mid ? e->NewStringUTF("42") : nullptr;
    const jint v = text ? e->CallStaticIntMethod(cls, mid, text) : 0;
    const bool ok = v == 42 && !e->ExceptionCheck();
    e->ExceptionClear();
    e->PopLocalFrame(nullptr);
    return ok;
}

}  // namespace jvmtest
