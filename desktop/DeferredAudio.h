// The desktop's sound device opened off the path to the first frame: a backend in front of the
// real one (SdlMixerBackend) whose open() starts the device's opening on a worker thread and
// returns at once, so the window is made and its first frame drawn while the sound servers are
// probed (about 0.1 s). Every call made before the device is open is kept in order and played
// on the main thread once it is, so nothing asked for is lost: the title's music begins as the
// device opens. A device that does not open leaves the game silent, as the real backend alone
// would. Main thread only (the worker only ever calls the real backend's open()).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "eng/audio/AudioBackend.h"

namespace desktop {

class DeferredAudioBackend final : public eng::AudioBackend {
  public:
    explicit DeferredAudioBackend(std::unique_ptr<eng::AudioBackend> device);
    ~DeferredAudioBackend() override;

    /// Starts opening the device on the worker; true at once (the front then plays through
    /// this backend, silently if the device turns out not to open).
    bool open() override;
    /// Waits for the worker if it is still opening, then closes the device.
    void close() override;
    /// Plays what was asked for while the device was opening, once it has opened (the host calls
    /// it once a frame; every other call does it too). Returns whether the device is open.
    bool poll();
    /// Blocks until the worker has finished opening (tests, and a run about to end).
    void waitUntilOpened();

    void playMusic(const std::string& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    float effectsVolume) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    /// While the device is opening: true for an effect asked for and not stopped since (it plays
    /// once the device is open).
    bool isEffectPlaying(unsigned int id) override;

  private:
    enum class State { Closed, Opening, Open, Failed };
    // Runs the call now when the device is open, keeps it for later while it is opening, drops
    // it when there is no device.
    void call(std::function<void(eng::AudioBackend&)> fn);
    // Joins the worker (waiting for it if need be) and plays or drops what was kept.
    void finishOpening();

    std::unique_ptr<eng::AudioBackend> device_;
    State state_ = State::Closed;
    std::thread opener_;
    std::atomic<int> openResult_{-1};  // -1 opening, 0 failed, 1 open (written by the worker)
    std::vector<std::function<void(eng::AudioBackend&)>> pending_;
    std::unordered_set<unsigned int> pendingEffects_;  // asked for while opening, not stopped
};

}  // namespace desktop
