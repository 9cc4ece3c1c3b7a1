// The NDK-only pieces of PhonePlatform.h, built only for the phone: the APK's assets through the
// asset manager, the sound (the NDK's media decoder, API 21, into the software mixer, drained
// by an OpenSL ES buffer queue, API 9), and the system log. Each sits behind an engine seam
// (AssetSource, SoundDecoder, AudioOutput, LogSink) whose other implementations are tested on
// the desktop; this file stays as small as the platform allows.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <SLES/OpenSLES.h>
#include <SLES/OpenSLES_Android.h>
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>
#include <jni.h>
#include <media/NdkMediaCodec.h>
#include <media/NdkMediaExtractor.h>
#include <media/NdkMediaFormat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhonePlatform.h"
#include "eng/audio/AudioBackend.h"
#include "eng/audio/Mp3Gap.h"
#include "eng/audio/SoftwareMixer.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace phone {

namespace {

// --- assets --------------------------------------------------------------------------------------

class ApkAssetSource final : public eng::AssetSource {
  public:
    explicit ApkAssetSource(AAssetManager* manager) : manager_(manager) {}
    bool exists(const std::string& name) const override {
        AAsset* a = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
        if (a) AAsset_close(a);
        return a != nullptr;
    }
    // Returns the whole asset or nothing: a short read gives nullopt, never partial data. An empty
    // asset is a success with an empty string, and the read is skipped for it.
    std::optional<std::string> read(const std::string& name) const override {
        AAsset* a = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_BUFFER);
        if (!a) return std::nullopt;
        std::string data(static_cast<size_t>(AAsset_getLength64(a)), '\0');
        const bool ok =
            data.empty() || AAsset_read(a, data.data(), data.size()) == static_cast<int>(data.size());
        AAsset_close(a);
        if (!ok) return std::nullopt;
        return data;
    }
    // Stored uncompressed in the APK (mp3 is), an asset has a descriptor on the APK itself.
    eng::AssetRange openRange(const std::string& name) const override {
        eng::AssetRange r;
        AAsset* a = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
        if (!a) return r;
        off64_t start = 0, length = 0;
        // The descriptor is separate from the asset, so it stays open after AAsset_close and
        // belongs to the caller. An asset stored compressed has no plain byte range in the APK and
        // gives a negative value.
        const int fd = AAsset_openFileDescriptor64(a, &start, &length);
        AAsset_close(a);
        if (fd < 0) return r;
        r.fd = fd;
        r.offset = start;
        r.length = length;
        return r;
    }

  private:
    // Borrowed, not owned: the pointer is valid while the Java asset manager is referenced, which
    // g_assets takes care of.
    AAssetManager* manager_;
};

// --- decoding ------------------------------------------------------------------------------------

// A file's bytes as a descriptor range: the asset's own, or a copy in the writable directory
// for an asset the package compressed.
eng::AssetRange rangeOf(const std::string& file) {
    // A negative fd is the sign of failure on every path; otherwise the caller owns the descriptor
    // and must close it, as decode does.
    eng::AssetRange r = eng::FileUtils::instance().openRange(file);
    if (r.fd >= 0) return r;
    const auto bytes = eng::FileUtils::instance().getContents(file);
    if (!bytes) return r;
    const std::string copy = eng::FileUtils::instance().getWritablePath() + ".sound-decoding";
    if (!eng::FileUtils::writeAtomic(copy, bytes->data(), bytes->size())) return r;
    r = eng::openFileRange(copy);
    ::unlink(copy.c_str());  // the open descriptor keeps the bytes
    return r;
}

class NdkDecoder final : public eng::SoundDecoder {
  public:
    Result decode(const std::string& file, eng::PcmSound& out, std::string& why) override {
        if (!eng::FileUtils::instance().isFileExist(file)) return Result::Missing;
        // The bytes once: to refuse a damaged MP3 before the codec plays what it can of it, and
        // for the encoder's gap.
        const auto bytes = eng::FileUtils::instance().getContents(file);
        if (!bytes) {
            why = "cannot read it";
            return Result::Undecodable;
        }
        if (!eng::soundIsWhole(file, *bytes, why)) return Result::Undecodable;
        const eng::AssetRange range = rangeOf(file);
        if (range.fd < 0) {
            why = "cannot open it";
            return Result::Undecodable;
        }
        AMediaExtractor* ex = AMediaExtractor_new();
        const media_status_t opened =
            AMediaExtractor_setDataSourceFd(ex, range.fd, range.offset, range.length);
        ::close(range.fd);
        Result result = Result::Undecodable;
        if (opened != AMEDIA_OK) {
            why = "the media extractor does not know it";
        } else {
            result = decodeTrack(ex, out, why);
        }
        AMediaExtractor_delete(ex);
        if (result == Result::Ok) trimEncoderGap(file, *bytes, out);
        return result;
    }

  private:
    // Some devices' decoders give the MP3 encoder's delay and padding with the sound: cut them,
    // so that a loop is exactly its length (a dropout of about 38 ms per turn otherwise).
    static void trimEncoderGap(const std::string& file, const std::string& bytes, eng::PcmSound& out) {
        const eng::Mp3Gap gap = eng::readMp3Gap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (!eng::trimMp3Gap(gap, out))
            eng::logOnce("mp3-gap:" + file,
                         file + ": the decoder gave " + std::to_string(out.frames()) +
                             " frames, which fits no encoder gap of the file; played as decoded");
    }

    static Result decodeTrack(AMediaExtractor* ex, eng::PcmSound& out, std::string& why) {
        AMediaCodec* codec = nullptr;
        int32_t rate = 0, channels = 0;
        for (size_t i = 0; i < AMediaExtractor_getTrackCount(ex) && !codec; ++i) {
            AMediaFormat* format = AMediaExtractor_getTrackFormat(ex, i);
            const char* mime = nullptr;
            if (AMediaFormat_getString(format, AMEDIAFORMAT_KEY_MIME, &mime) && mime &&
                std::strncmp(mime, "audio/", 6) == 0) {
                AMediaFormat_getInt32(format, AMEDIAFORMAT_KEY_SAMPLE_RATE, &rate);
                AMediaFormat_getInt32(format, AMEDIAFORMAT_KEY_CHANNEL_COUNT, &channels);
                AMediaExtractor_selectTrack(ex, i);
                codec = AMediaCodec_createDecoderByType(mime);
                if (codec && AMediaCodec_configure(codec, format, nullptr, nullptr, 0) != AMEDIA_OK) {
                    AMediaCodec_delete(codec);
                    codec = nullptr;
                }
            }
            AMediaFormat_delete(format);
        }
        if (!codec || AMediaCodec_start(codec) != AMEDIA_OK) {
            if (codec) AMediaCodec_delete(codec);
            why = "no decoder for it";
            return Result::Undecodable;
        }
        bool inputDone = false;
        // Any error of the codec ends the file at once (a codec that only answers with errors
        // would otherwise keep this loop going for ever): the sound plays silence and the
        // mixer backend reports why, once.
        media_status_t failed = AMEDIA_OK;
        for (int idle = 0; idle < 200 && failed == AMEDIA_OK;) {
            if (!inputDone) {
                const ssize_t in = AMediaCodec_dequeueInputBuffer(codec, 2000);
                if (in < 0 && in != AMEDIACODEC_INFO_TRY_AGAIN_LATER) {
                    failed = static_cast<media_status_t>(in);
                    break;
                }
                if (in >= 0) {
                    size_t capacity = 0;
                    uint8_t* buf = AMediaCodec_getInputBuffer(codec, static_cast<size_t>(in), &capacity);
                    const ssize_t size = AMediaExtractor_readSampleData(ex, buf, capacity);
                    if (size < 0) {
                        failed = AMediaCodec_queueInputBuffer(codec, static_cast<size_t>(in), 0, 0, 0,
                                                              AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM);
                        inputDone = true;
                    } else {
                        failed = AMediaCodec_queueInputBuffer(
                            codec, static_cast<size_t>(in), 0, static_cast<size_t>(size),
                            static_cast<uint64_t>(AMediaExtractor_getSampleTime(ex)), 0);
                        AMediaExtractor_advance(ex);
                    }
                    if (failed != AMEDIA_OK) break;
                }
            }
            AMediaCodecBufferInfo info{};
            const ssize_t o = AMediaCodec_dequeueOutputBuffer(codec, &info, 2000);
            if (o >= 0) {
                idle = 0;
                size_t size = 0;
                const uint8_t* buf = AMediaCodec_getOutputBuffer(codec, static_cast<size_t>(o), &size);
                if (buf && info.size > 0) {
                    const auto* pcm = reinterpret_cast<const int16_t*>(buf + info.offset);
                    out.samples.insert(out.samples.end(), pcm, pcm + info.size / 2);
                }
                AMediaCodec_releaseOutputBuffer(codec, static_cast<size_t>(o), false);
                if (info.flags & AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM) break;
            } else if (o == AMEDIACODEC_INFO_OUTPUT_FORMAT_CHANGED) {
                AMediaFormat* f = AMediaCodec_getOutputFormat(codec);
                AMediaFormat_getInt32(f, AMEDIAFORMAT_KEY_SAMPLE_RATE, &rate);
                AMediaFormat_getInt32(f, AMEDIAFORMAT_KEY_CHANNEL_COUNT, &channels);
                AMediaFormat_delete(f);
            } else if (o == AMEDIACODEC_INFO_TRY_AGAIN_LATER) {
                ++idle;  // a decoder that stops answering ends the file
            } else if (o != AMEDIACODEC_INFO_OUTPUT_BUFFERS_CHANGED) {
                failed = static_cast<media_status_t>(o);  // an error, not news
            }
        }
        AMediaCodec_stop(codec);
        AMediaCodec_delete(codec);
        if (failed != AMEDIA_OK) {
            out.samples.clear();
            why = "the decoder failed (error " + std::to_string(static_cast<int>(failed)) + ")";
            return Result::Undecodable;
        }
        if (rate <= 0 || channels < 1 || channels > 2 || out.samples.empty()) {
            why = "no sound came out of the decoder";
            return Result::Undecodable;
        }
        out.rate = rate;
        out.channels = channels;
        return Result::Ok;
    }
};

// --- output --------------------------------------------------------------------------------------

// Two buffers of 1024 stereo frames on an OpenSL ES buffer queue; each one that finishes is
// filled from the mixer on OpenSL's thread and queued again.
class OpenSlOutput final : public eng::AudioOutput {
  public:
    // The callback uses pull_ and buffers_, so the player must be gone before those members are
    // destroyed.
    ~OpenSlOutput() override { stop(); }
    bool start(int rate, Pull pull) override {
        // Ends any earlier playback first, so that pull_ is not replaced while a callback is using
        // it.
        stop();
        pull_ = std::move(pull);
        // Each step needs the object made by the one before, and the chain stops at the first
        // failure. stop then destroys what exists and skips what is still null.
        if (slCreateEngine(&engineObj_, 0, nullptr, 0, nullptr, nullptr) != SL_RESULT_SUCCESS ||
            (*engineObj_)->Realize(engineObj_, SL_BOOLEAN_FALSE) != SL_RESULT_SUCCESS ||
            (*engineObj_)->GetInterface(engineObj_, SL_IID_ENGINE, &engine_) != SL_RESULT_SUCCESS ||
            (*engine_)->CreateOutputMix(engine_, &mixObj_, 0, nullptr, nullptr) != SL_RESULT_SUCCESS ||
            (*mixObj_)->Realize(mixObj_, SL_BOOLEAN_FALSE) != SL_RESULT_SUCCESS) {
            stop();
            return false;
        }
        SLDataLocator_AndroidSimpleBufferQueue queue{SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE, kBuffers};
        SLDataFormat_PCM format{SL_DATAFORMAT_PCM,
                                2,
                                static_cast<SLuint32>(rate) * 1000,  // milliHertz
                                SL_PCMSAMPLEFORMAT_FIXED_16,
                                SL_PCMSAMPLEFORMAT_FIXED_16,
                                SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT,
                                SL_BYTEORDER_LITTLEENDIAN};
        SLDataSource source{&queue, &format};
        SLDataLocator_OutputMix mix{SL_DATALOCATOR_OUTPUTMIX, mixObj_};
        SLDataSink sink{&mix, nullptr};
        // The buffer queue interface must be requested when the player is created, or the later
        // GetInterface for it fails.
        const SLInterfaceID ids[] = {SL_IID_BUFFERQUEUE};
        const SLboolean required[] = {SL_BOOLEAN_TRUE};
        if ((*engine_)->CreateAudioPlayer(engine_, &playerObj_, &source, &sink, 1, ids, required) !=
                SL_RESULT_SUCCESS ||
            (*playerObj_)->Realize(playerObj_, SL_BOOLEAN_FALSE) != SL_RESULT_SUCCESS ||
            (*playerObj_)->GetInterface(playerObj_, SL_IID_PLAY, &play_) != SL_RESULT_SUCCESS ||
            (*playerObj_)->GetInterface(playerObj_, SL_IID_BUFFERQUEUE, &queue_) != SL_RESULT_SUCCESS ||
            (*queue_)->RegisterCallback(queue_, &OpenSlOutput::done, this) != SL_RESULT_SUCCESS) {
            stop();
            return false;
        }
        // 1024 stereo frames make 2048 samples or 4096 bytes per buffer, about 23 ms at 44100 Hz.
        for (auto& b : buffers_) b.assign(kFrames * 2, 0);
        // Both buffers are queued before playback starts, since the callback comes when a buffer
        // finishes and an empty queue would never set it off. These first pulls run on the thread
        // that called start.
        for (SLuint32 i = 0; i < kBuffers; ++i) refill();
        return (*play_)->SetPlayState(play_, SL_PLAYSTATE_PLAYING) == SL_RESULT_SUCCESS;
    }
    // Without a player this does nothing and is not remembered: start sets the player playing in
    // any case.
    void setHeld(bool held) override {
        // Paused, the player keeps its queued buffers and calls back no more until it plays.
        if (play_) (*play_)->SetPlayState(play_, held ? SL_PLAYSTATE_PAUSED : SL_PLAYSTATE_PLAYING);
    }
    // Can be called repeatedly and on a half-built output, as each object is tested and then set
    // to null. Destruction runs opposite to creation, because the player uses the mix and both
    // come from the engine. The interface pointers belong to those objects and are just cleared.
    void stop() override {
        if (play_) (*play_)->SetPlayState(play_, SL_PLAYSTATE_STOPPED);
        // Destroying the player waits for a callback that is running.
        if (playerObj_) (*playerObj_)->Destroy(playerObj_);
        if (mixObj_) (*mixObj_)->Destroy(mixObj_);
        if (engineObj_) (*engineObj_)->Destroy(engineObj_);
        playerObj_ = mixObj_ = engineObj_ = nullptr;
        engine_ = nullptr;
        play_ = nullptr;
        queue_ = nullptr;
    }

  private:
    static constexpr SLuint32 kBuffers = 2;
    static constexpr int kFrames = 1024;
    static void done(SLAndroidSimpleBufferQueueItf, void* self) {
        static_cast<OpenSlOutput*>(self)->refill();
    }
    // OpenSL reads the queued memory in place, so a buffer may be rewritten only once it has
    // finished. Buffers finish in the order they were queued, so taking turns, 0, 1, 0, 1, picks
    // the free one. next_ needs no lock: start's calls are over before playback begins, and after
    // that the callback alone uses it.
    void refill() {
        std::vector<int16_t>& b = buffers_[next_];
        next_ = (next_ + 1) % kBuffers;
        pull_(b.data(), kFrames);
        (*queue_)->Enqueue(queue_, b.data(), static_cast<SLuint32>(b.size() * sizeof(int16_t)));
    }
    Pull pull_;
    SLObjectItf engineObj_ = nullptr, mixObj_ = nullptr, playerObj_ = nullptr;
    SLEngineItf engine_ = nullptr;
    SLPlayItf play_ = nullptr;
    SLAndroidSimpleBufferQueueItf queue_ = nullptr;
    std::vector<int16_t> buffers_[kBuffers];
    SLuint32 next_ = 0;
};

void toSystemLog(eng::LogLevel level, std::string_view message) {
    const int priority = level == eng::LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == eng::LogLevel::Warning ? ANDROID_LOG_WARN
                         : level == eng::LogLevel::Info    ? ANDROID_LOG_INFO
                                                           : ANDROID_LOG_DEBUG;
    // A string_view need not end in a zero byte, so its length is passed along. The message is an
    // argument and not the format, so percent signs in it are printed as they are.
    __android_log_print(priority, "ToothClinic", "%.*s", static_cast<int>(message.size()), message.data());
}

jobject g_assets = nullptr;  // a global reference: the manager lives as long as the Java object

}  // namespace

// The mixer backend gets the decoder that fills its sounds and the output that pulls from it;
// OpenSL itself is first touched in OpenSlOutput::start.
std::unique_ptr<eng::AudioBackend> makePlatformAudio() {
    return std::make_unique<eng::MixerBackend>(std::make_unique<NdkDecoder>(),
                                               std::make_unique<OpenSlOutput>());
}

// nativeInit calls this before it configures the host, so messages from that step already reach
// the system log.
void installPlatformLog() {
    eng::setLogSink(&toSystemLog);
}

}  // namespace phone

extern "C" JNIEXPORT void JNICALL Java_com_toothclinic_game_GameLib_nativeUseAssets(JNIEnv* env, jclass,
                                                                                    jobject assets) {
    if (!assets) return;
    if (phone::g_assets) env->DeleteGlobalRef(phone::g_assets);
    // The reference passed in is valid only during this call, while the asset source goes on using
    // the manager afterwards, hence the global one.
    phone::g_assets = env->NewGlobalRef(assets);
    AAssetManager* manager = AAssetManager_fromJava(env, phone::g_assets);
    if (manager) eng::FileUtils::instance().setAssetSource(std::make_unique<phone::ApkAssetSource>(manager));
}
