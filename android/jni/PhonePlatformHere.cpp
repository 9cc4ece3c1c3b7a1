// This machine's stand-ins for the NDK-only pieces of PhonePlatform.h: the library built here
// runs inside a JVM in tests, with the assets in a folder and no sound device.
#include "PhonePlatform.h"

#include <jni.h>

namespace phone {

std::unique_ptr<eng::AudioBackend> makePlatformAudio() {
    return std::make_unique<eng::SilentAudioBackend>();
}

void installPlatformLog() {}

}  // namespace phone

// The APK's asset manager is the phone's; here the library is pointed at a folder of assets
// (nativeInit's second argument) before any activity starts, so there is nothing to take.
extern "C" JNIEXPORT void JNICALL Java_com_toothclinic_game_GameLib_nativeUseAssets(JNIEnv*, jclass,
                                                                                    jobject) {}
