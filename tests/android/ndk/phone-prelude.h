// Included before android/jni/PhonePlatformAndroid.cpp when it is compiled here against the
// NDK's headers (include/) over this machine's C library instead of the phone's: the two things
// the phone's <sys/cdefs.h> gives those headers that this one does not. Not an NDK header.
#pragma once

#include <android/versioning.h>

// The phone's 32-bit builds without _FILE_OFFSET_BITS=64 (the NDK's default) rename nothing.
#ifndef __RENAME_IF_FILE_OFFSET64
#define __RENAME_IF_FILE_OFFSET64(func)
#endif
