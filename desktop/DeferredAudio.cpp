/*
 * Lets an audio backend open on a thread of its own while the caller carries on. Until the opening
 * has been taken note of, calls are kept as closures in pending_; the next call() or poll() after
 * the thread reports replays them on the device in order, and later calls go straight through.
 * State changes and the replay happen on the caller's thread, while the opener thread touches only
 * device_ and openResult_. If the opening fails, queued and later calls are dropped.
 */
#include "DeferredAudio.h"

#include <utility>

namespace desktop {

DeferredAudioBackend::DeferredAudioBackend(std::unique_ptr<eng::AudioBackend> device)
    : device_(std::move(device)) {}

DeferredAudioBackend::~DeferredAudioBackend() {
    close();
}

bool DeferredAudioBackend::open() {
    if (state_ == State::Open || state_ == State::Opening) return true;
    if (!device_) return false;
    state_ = State::Opening;
    // -1 stands for still opening; the thread stores 1 for opened or 0 for failed. The true
    // returned here says only that the opening has begun.
    openResult_.store(-1);
    opener_ = std::thread([this] { openResult_.store(device_->open() ? 1 : 0); });
    return true;
}

bool DeferredAudioBackend::poll() {
    if (state_ == State::Opening && openResult_.load() >= 0) finishOpening();
    return state_ == State::Open;
}

void DeferredAudioBackend::waitUntilOpened() {
    if (state_ == State::Opening) finishOpening();
}

void DeferredAudioBackend::finishOpening() {
    // Blocks until the thread ends. poll() comes here only once the result is stored, so it hardly
    // waits; waitUntilOpened() may wait for the whole opening.
    opener_.join();
    pendingEffects_.clear();
    std::vector<std::function<void(eng::AudioBackend&)>> calls;
    calls.swap(pending_);
    if (openResult_.load() != 1) {
        state_ = State::Failed;  // silent from here on, as without this backend
        return;
    }
    state_ = State::Open;
    for (auto& fn : calls) fn(*device_);
}

void DeferredAudioBackend::close() {
    // The thread uses device_, so it has to end first. If the device opened, this also replays the
    // queued calls just before it is closed.
    if (state_ == State::Opening) waitUntilOpened();
    pending_.clear();
    pendingEffects_.clear();
    if (state_ == State::Open && device_) device_->close();
    state_ = State::Closed;
}

void DeferredAudioBackend::call(std::function<void(eng::AudioBackend&)> fn) {
    // Polling first keeps the order: calls queued earlier are replayed before this one reaches the
    // device.
    poll();
    if (state_ == State::Open)
        fn(*device_);
    else if (state_ == State::Opening)
        pending_.push_back(std::move(fn));
}

void DeferredAudioBackend::playMusic(const std::string& file, bool loop, float volume) {
    call([file, loop, volume](eng::AudioBackend& b) { b.playMusic(file, loop, volume); });
}

void DeferredAudioBackend::stopMusic() {
    call([](eng::AudioBackend& b) { b.stopMusic(); });
}

void DeferredAudioBackend::pauseMusic() {
    call([](eng::AudioBackend& b) { b.pauseMusic(); });
}

void DeferredAudioBackend::resumeMusic() {
    call([](eng::AudioBackend& b) { b.resumeMusic(); });
}

void DeferredAudioBackend::setMusicVolume(float volume) {
    call([volume](eng::AudioBackend& b) { b.setMusicVolume(volume); });
}

void DeferredAudioBackend::playEffect(unsigned int id, const std::string& file, bool loop, float pitch,
                                      float pan, float gain, float effectsVolume) {
    call([=](eng::AudioBackend& b) { b.playEffect(id, file, loop, pitch, pan, gain, effectsVolume); });
    // Checked after call(), whose poll may have ended the opening and cleared the set; from then
    // on the device answers for this id.
    if (state_ == State::Opening) pendingEffects_.insert(id);
}

void DeferredAudioBackend::stopEffect(unsigned int id) {
    pendingEffects_.erase(id);
    call([id](eng::AudioBackend& b) { b.stopEffect(id); });
}

void DeferredAudioBackend::stopAllEffects() {
    pendingEffects_.clear();
    call([](eng::AudioBackend& b) { b.stopAllEffects(); });
}

void DeferredAudioBackend::pauseAllEffects() {
    call([](eng::AudioBackend& b) { b.pauseAllEffects(); });
}

void DeferredAudioBackend::resumeAllEffects() {
    call([](eng::AudioBackend& b) { b.resumeAllEffects(); });
}

void DeferredAudioBackend::setEffectsVolume(float volume) {
    call([volume](eng::AudioBackend& b) { b.setEffectsVolume(volume); });
}

void DeferredAudioBackend::preloadEffect(const std::string& file) {
    call([file](eng::AudioBackend& b) { b.preloadEffect(file); });
}

bool DeferredAudioBackend::isEffectPlaying(unsigned int id) {
    poll();
    // While opening, a queued effect counts as playing until it is stopped, though nothing is
    // heard yet.
    if (state_ == State::Opening) return pendingEffects_.count(id) != 0;
    return state_ == State::Open && device_->isEffectPlaying(id);
}

}  // namespace desktop
