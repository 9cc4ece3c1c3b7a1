// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "WebAudioBackend.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "eng/base/FileUtils.h"

// --- the page's side (TC.audio in web/shell/audio.js) -------------------------------------------

EM_JS(int, tc_js_audio_open, (), { return TC.audio.open() ? 1 : 0; });
EM_JS(void, tc_js_audio_close, (), { TC.audio.close(); });
// UTF8ToString copies each text into a JavaScript string during the call, so the pointers passed
// need to live no longer than that. The loop flag crosses as an int and !! makes it a real
// boolean.
EM_JS(void, tc_js_music_play, (const char* path, const char* name, int loop, float volume),
      { TC.audio.musicPlay(UTF8ToString(path), UTF8ToString(name), !!loop, volume); });
EM_JS(void, tc_js_music_stop, (), { TC.audio.musicStop(); });
EM_JS(void, tc_js_music_pause, (), { TC.audio.musicPause(); });
EM_JS(void, tc_js_music_resume, (), { TC.audio.musicResume(); });
EM_JS(void, tc_js_music_volume, (float volume), { TC.audio.setMusicVolume(volume); });
// The id reaches JavaScript as a signed 32-bit number: 4294967295 arrives as -1. Stop and the
// playing query convert it the same way, so ids still match.
EM_JS(void, tc_js_effect_play,
      (unsigned int id, const char* path, const char* name, int loop, float pitch, float pan, float gain,
       float volume),
      { TC.audio.play(id, UTF8ToString(path), UTF8ToString(name), !!loop, pitch, pan, gain, volume); });
EM_JS(void, tc_js_effect_stop, (unsigned int id), { TC.audio.stop(id); });
EM_JS(void, tc_js_effects_stop_all, (), { TC.audio.stopAll(); });
EM_JS(void, tc_js_effects_pause_all, (), { TC.audio.pauseAll(); });
EM_JS(void, tc_js_effects_resume_all, (), { TC.audio.resumeAll(); });
EM_JS(void, tc_js_effects_volume, (float volume), { TC.audio.setEffectsVolume(volume); });
EM_JS(void, tc_js_effect_preload, (const char* path, const char* name),
      { TC.audio.preload(UTF8ToString(path), UTF8ToString(name)); });
EM_JS(int, tc_js_effect_playing, (unsigned int id), { return TC.audio.isPlaying(id) ? 1 : 0; });

namespace web {

// Answers from paths_ when the file was asked for before; otherwise finds it, reads it in full and
// checks it. The first answer stands for this object's life, so a file that turns up later stays
// silent.
std::string WebAudioBackend::pathOf(const std::string& file, const char* what) {
    const auto known = paths_.find(file);
    if (known != paths_.end()) return known->second;
    eng::FileUtils& files = eng::FileUtils::instance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        eng::reportMissingSound(file, what);
    } else {
        const std::optional<std::string> bytes = files.getContents(file);
        // Stands as the reason when the read fails, since soundIsWhole is then not called.
        std::string why = "it cannot be read";
        if (!bytes || !eng::soundIsWhole(file, *bytes, why)) {
            eng::reportUndecodableSound(file, what, why);
            // From here a damaged file looks like a missing one: callers test just for an empty
            // path.
            path.clear();
        }
    }
    // Failures are stored too, which keeps the report to one per file and spares another read.
    paths_.emplace(file, path);
    return path;
}

bool WebAudioBackend::open() {
    open_ = tc_js_audio_open() != 0;
    return open_;
}

// Does nothing unless open() succeeded, so a second call is harmless. The checked paths outlive
// it.
void WebAudioBackend::close() {
    if (open_) tc_js_audio_close();
    open_ = false;
}

// The old track stops before the new file is looked up, so a missing or damaged one leaves
// silence, not the previous music.
void WebAudioBackend::playMusic(const std::string& file, bool loop, float volume) {
    tc_js_music_stop();
    tc_js_music_volume(volume);
    const std::string path = pathOf(file, "music");
    if (!path.empty()) tc_js_music_play(path.c_str(), file.c_str(), loop ? 1 : 0, volume);
}

void WebAudioBackend::stopMusic() {
    tc_js_music_stop();
}

void WebAudioBackend::pauseMusic() {
    tc_js_music_pause();
}

void WebAudioBackend::resumeMusic() {
    tc_js_music_resume();
}

void WebAudioBackend::setMusicVolume(float volume) {
    tc_js_music_volume(volume);
}

void WebAudioBackend::playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan,
                                 float gain, float effectsVolume) {
    const std::string path = pathOf(file, "sound");
    if (path.empty()) return;  // plays silence: never "playing"
    tc_js_effect_play(id, path.c_str(), file.c_str(), loop ? 1 : 0, pitch, pan, gain, effectsVolume);
}

void WebAudioBackend::stopEffect(unsigned int id) {
    tc_js_effect_stop(id);
}

void WebAudioBackend::stopAllEffects() {
    tc_js_effects_stop_all();
}

void WebAudioBackend::pauseAllEffects() {
    tc_js_effects_pause_all();
}

void WebAudioBackend::resumeAllEffects() {
    tc_js_effects_resume_all();
}

void WebAudioBackend::setEffectsVolume(float volume) {
    tc_js_effects_volume(volume);
}

// Runs the same check as playEffect, so a bad file is reported here and a later play finds its
// path ready.
void WebAudioBackend::preloadEffect(const std::string& file) {
    const std::string path = pathOf(file, "sound");
    if (!path.empty()) tc_js_effect_preload(path.c_str(), file.c_str());
}

bool WebAudioBackend::isEffectPlaying(unsigned int id) {
    return tc_js_effect_playing(id) != 0;
}

}  // namespace web

// Called from the page by name, so it needs C linkage and KEEPALIVE, without which the linker
// could drop it. It leaves paths_ alone: later plays of the file still go to the page.
extern "C" EMSCRIPTEN_KEEPALIVE void tc_audio_undecodable(const char* file, const char* reason) {
    eng::reportUndecodableSound(file ? file : "", "sound", reason ? reason : "the browser cannot decode it");
}
