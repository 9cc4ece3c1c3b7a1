// The native entries the app's Java class com.toothclinic.game.GameLib declares: each converts
// its arguments and hands over to the PhoneHost. The entries of the GL surface (created,
// changed, frame) and pause/resume are called on the host's GL thread; input entries may be
// called on any thread (PhoneHost queues them).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <jni.h>

#include <string>

#include "PhoneHost.h"
#include "PhonePlatform.h"
#include "eng/platform/Application.h"

namespace {

std::string toString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* c = env->GetStringUTFChars(s, nullptr);
    if (!c) {
        env->ExceptionClear();  // out of memory: treated as no text
        return {};
    }
    std::string out = c;
    env->ReleaseStringUTFChars(s, c);
    return out;
}

eng::TouchPhase phaseOf(jint phase) {
    switch (phase) {
        case 0:
            return eng::TouchPhase::Began;
        case 1:
            return eng::TouchPhase::Moved;
        case 2:
            return eng::TouchPhase::Ended;
        default:
            return eng::TouchPhase::Cancelled;
    }
}

}  // namespace

#define TC_ENTRY(name) extern "C" JNIEXPORT void JNICALL Java_com_toothclinic_game_GameLib_##name

TC_ENTRY(nativeInit)(JNIEnv* env, jclass, jstring writableDir, jstring assetFolder) {
    phone::installPlatformLog();
    phone::PhoneHost& host = phone::PhoneHost::instance();
    host.configure(toString(env, writableDir), toString(env, assetFolder));
    host.setAudioBackend(phone::makePlatformAudio());
}

TC_ENTRY(nativeSurfaceCreated)(JNIEnv*, jclass) {
    phone::PhoneHost::instance().surfaceCreated();
}

TC_ENTRY(nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    phone::PhoneHost::instance().surfaceChanged(width, height);
}

TC_ENTRY(nativeDrawFrame)(JNIEnv*, jclass, jlong frameTimeNanos) {
    phone::PhoneHost::instance().drawFrame(frameTimeNanos);
}

TC_ENTRY(nativeTouch)(JNIEnv*, jclass, jint phase, jint pointerId, jfloat x, jfloat y) {
    phone::PhoneHost::instance().touch(phaseOf(phase), pointerId, x, y);
}

TC_ENTRY(nativeKey)(JNIEnv*, jclass, jint keyCode, jboolean down) {
    phone::PhoneHost::instance().key(keyCode, down == JNI_TRUE);
}

TC_ENTRY(nativeAccelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z, jlong timestampNanos) {
    phone::PhoneHost::instance().acceleration(x, y, z, timestampNanos);
}

TC_ENTRY(nativeSetHasAccelerometer)(JNIEnv*, jclass, jboolean present) {
    phone::PhoneHost::instance().setHasAccelerometer(present == JNI_TRUE);
}

TC_ENTRY(nativeSetReduceMotion)(JNIEnv*, jclass, jboolean reduce) {
    phone::PhoneHost::instance().setReduceMotion(reduce == JNI_TRUE);
}

TC_ENTRY(nativePause)(JNIEnv*, jclass) {
    phone::PhoneHost::instance().pause();
}

TC_ENTRY(nativeResume)(JNIEnv*, jclass) {
    phone::PhoneHost::instance().resume();
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_toothclinic_game_GameLib_nativeIsAccelerometerWanted(JNIEnv*,
                                                                                                    jclass) {
    return eng::Device::isAccelerometerEnabled() ? JNI_TRUE : JNI_FALSE;
}
