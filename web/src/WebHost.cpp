// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "EventLog.h"
#include "FrameOutput.h"
#include "HostBridge.h"
#include "ParentSettings.h"
#include "Script.h"
#include "ScriptInputs.h"
#include "WebAssetSource.h"
#include "WebAudioBackend.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/base/Trace.h"
#include "eng/events/Events.h"
#include "eng/platform/Director.h"
#include "eng/platform/HostCore.h"
#include "eng/platform/SurfaceGLView.h"
#include "eng/renderer/GLContext.h"

// --- the page's side (web/shell/host.js installs Module.tcHost) ---------------------------------

// A request of the game to its host ("showFullAd", "moreApps", ...); returns at once.
EM_JS(void, tc_js_host_request, (const char* method), {
    if (Module.tcHost) Module.tcHost.request(UTF8ToString(method));
});
// Whether the page has an address for other apps (tc-more-apps in index.html).
EM_JS(int, tc_js_offers_more_apps, (),
      { return Module.tcHost && Module.tcHost.offersMoreApps && Module.tcHost.offersMoreApps() ? 1 : 0; });
// A file the game wrote or the store flushed: the writable folder is saved to the browser.
EM_JS(void, tc_js_persist, (), {
    if (Module.tcHost) Module.tcHost.persist();
});
// A screenshot ("shot") or dump ("dump") of a script is ready in the file at path.
EM_JS(void, tc_js_publish, (const char* kind, const char* name, const char* path), {
    if (Module.tcHost) Module.tcHost.publish(UTF8ToString(kind), UTF8ToString(name), UTF8ToString(path));
});
// The script ended (0), or stopped on an error (message).
EM_JS(void, tc_js_script_end, (const char* error), {
    if (Module.tcHost) Module.tcHost.scriptEnded(error ? UTF8ToString(error) : "");
});
// A scene started running (the page fetches a first visit's other files once the title is up).
EM_JS(void, tc_js_scene, (const char* name), {
    if (Module.tcScene) Module.tcScene(UTF8ToString(name));
});
// The game switched its accelerometer: the page listens to the motion sensor only while on.
EM_JS(void, tc_js_accelerometer, (int on), {
    if (Module.tcHost) Module.tcHost.accelerometer(!!on);
});

namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDir = "/data/";
constexpr const char* kEventDevice = "/dev/tc-events";
constexpr const char* kOutDir = "/tc-out/";

struct Host {
    std::unique_ptr<AppDelegate> app;
    eng::RefPtr<eng::SurfaceGLView> view;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int webglVersion = 0;
    driver::EventLog events;
    bool eventsOn = false;
    bool scripted = false;
    bool started = false;
    bool ended = false;
    bool accelerometerOn = false;
    eng::HostCore core;                            // the loop every platform shares
    std::unique_ptr<driver::ScriptStream> player;  // the script, read as it plays
    int64_t frameNo = 0;
    int outputs = 0;          // files written for screenshots and dumps
    double now = 0;           // the event log's clock: virtual with a script, else seconds since start
    eng::Acceleration tilt;   // the page's last motion reading
    driver::FrameInputs due;  // this frame's script inputs
};

Host& host() {
    static Host h;
    return h;
}

// The page's WebGL context on "#canvas": WebGL 2 where the browser has it, else WebGL 1 (both
// run the engine's OpenGL ES 2 shaders). The frame is opaque, as a window's: the page never
// shows through. 0 when the browser gives neither.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE createContext(int& version) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    const eng::GLContextAttrs want = eng::GLView::getGLContextAttrs();
    attrs.alpha = false;
    attrs.depth = want.depth > 0;
    attrs.stencil = want.stencil > 0;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = false;
    attrs.enableExtensionsByDefault = true;
    attrs.failIfMajorPerformanceCaveat = false;
    for (const int major : {2, 1}) {
        attrs.majorVersion = major;
        attrs.minorVersion = 0;
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
        if (ctx <= 0) continue;
        if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
            emscripten_webgl_destroy_context(ctx);
            continue;
        }
        version = major;
        return ctx;
    }
    return 0;
}

// A loss found at the start of a frame (the browser's event comes later): no GL call may run
// until the context is back.
bool contextGone() {
    Host& h = host();
    if (!h.core.contextIsLost() && h.context > 0 && emscripten_is_webgl_context_lost(h.context))
        h.core.contextLost();
    return h.core.contextIsLost();
}

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// Every engine event goes to the event log (when asked for); files and the store's flushes
// also save the writable folder to the browser's storage.
void installTrace() {
    eng::Trace::setSink([](const char* ev, const nlohmann::json& fields) {
        Host& h = host();
        if (h.eventsOn) h.events.write(ev, fields);
        const std::string name = ev;
        // The album's removals change the writable folder as a written file does.
        if (name == "file" || name == "kv_flush" || name == "album") tc_js_persist();
        if (name == "scene") tc_js_scene(fields.value("name", std::string()).c_str());
        if (name == "accelerometer") {
            const bool on = fields.value("enabled", false);
            if (on != h.accelerometerOn) {
                h.accelerometerOn = on;
                tc_js_accelerometer(on ? 1 : 0);
            }
        }
    });
}

// One frame of a script run, with its screenshots and dumps.
void scriptFrame() {
    Host& h = host();
    const bool shot = h.due.screenshot();
    // In the background the game does not advance; a screenshot still shows it as it is.
    if (!h.core.frame(h.now, shot) && shot) driver::drawWithoutAdvancing(*h.view);
    const eng::Size fs = h.view->getFrameSize();
    for (const driver::ScriptInput& o : h.due.outputs) {
        const bool isShot = o.kind == driver::ScriptInput::Kind::Screenshot;
        const std::string path = kOutDir + std::to_string(h.outputs++) + (isShot ? ".png" : ".json");
        const bool ok =
            isShot ? driver::writeScreenshot(path, static_cast<int>(fs.width), static_cast<int>(fs.height))
                   : driver::writeSceneDump(path);
        if (ok) tc_js_publish(isShot ? "shot" : "dump", o.file.c_str(), path.c_str());
    }
}

void endRun(const std::string& error) {
    Host& h = host();
    if (h.ended) return;
    h.ended = true;
    tc_js_script_end(error.empty() ? nullptr : error.c_str());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int tc_start(int width, int height, uint32_t seed, int hasSeed, int events,
                                  const char* scriptName, const char* scriptText) {
    Host& h = host();
    if (h.started) return 0;
    eng::setMinimumLogLevel(eng::LogLevel::Info);
    h.eventsOn = events != 0;
    if (scriptText) {
        // Checked whole before anything starts, then read as it plays, as the desktop reads a
        // script file: what the run keeps is the text and what is pending, never the whole
        // script's inputs.
        const std::string name = scriptName ? scriptName : "script";
        auto text = std::make_unique<std::istringstream>(std::string(scriptText));
        if (const std::string error = driver::checkScript(*text, name); !error.empty()) {
            // Reported as the desktop driver reports it, before anything starts.
            const std::string message = "toothclinic: " + error;
            eng::log(eng::LogLevel::Error, message);
            tc_js_script_end(message.c_str());
            h.ended = true;
            return 2;
        }
        text->clear();
        text->seekg(0);
        h.player = std::make_unique<driver::ScriptStream>(std::move(text), name);
        h.scripted = true;
    }
    if (h.eventsOn) {
        std::string error;
        if (!h.events.open(kEventDevice, error)) {
            eng::log(eng::LogLevel::Warning, error);
            h.eventsOn = false;
        }
        h.events.install([] { return host().now; });  // the clock; the sink is ours below
    }
    installTrace();

    eng::FileUtils& files = eng::FileUtils::instance();
    files.setWritablePath(kDataDir);
    files.setAssetSource(std::make_unique<web::WebAssetSource>(kAssetRoot));
    if (!hasSeed) {
        seed = eng::HostCore::seedFromClock();
        eng::log(eng::LogLevel::Info,
                 "random seed " + std::to_string(seed) + " (seed=N in the address repeats it)");
    }
    eng::Random::seed(seed);

    // Without Web Audio the game still runs, silently.
    h.core.attachThread();
    h.core.openAudio(std::make_unique<web::WebAudioBackend>());
    HostBridge::setHandler([](const char* method) { tc_js_host_request(method); });
    HostBridge::setOtherAppsQuery([] { return tc_js_offers_more_apps() != 0; });

    h.app = std::make_unique<AppDelegate>();
    h.core.prepareContext();
    h.context = createContext(h.webglVersion);
    if (h.context <= 0) {
        eng::log(eng::LogLevel::Error, "this browser gives the page no WebGL");
        return 1;
    }
    // The browser may take the context away at any time (and give it back).
    eng::GLContext::setLossPossible(true);
    h.view = eng::SurfaceGLView::create(width, height);
    eng::log(eng::LogLevel::Info, "drawing with WebGL " + std::to_string(h.webglVersion));
    h.started = true;
    if (!h.scripted) {
        // The page's motion sensor, read 60 times a second of game time.
        h.core.setTiltSampler([](double now) {
            eng::Acceleration a = host().tilt;
            a.timestamp = now;
            return a;
        });
    }
    return h.core.launch(*h.view) ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE int tc_frame(double now) {
    Host& h = host();
    if (!h.started || h.scripted || h.ended) return 0;
    h.now = now;
    contextGone();  // no frame runs until the context is back
    h.core.frame(now);
    if (eng::Director::getInstance()->isEnding()) {
        h.ended = true;
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int tc_script_slice(double budgetMs) {
    Host& h = host();
    if (!h.started || !h.scripted || h.ended) return 0;
    if (contextGone()) return 1;  // nothing can be drawn until the context is back
    eng::Director* d = eng::Director::getInstance();
    const double start = emscripten_get_now();
    bool over = false;
    do {
        const int64_t k = h.frameNo++;
        h.now = static_cast<double>(k) / 60.0;
        driver::takeFrameInputs(*h.player, k, h.due);
        for (const driver::ScriptInput& e : h.due.inputs)
            driver::deliverScriptInput(
                e, h.now, [](bool away) { away ? host().core.background() : host().core.foreground(); });
        // A quit's frame still runs, as on the desktop; nothing after it.
        scriptFrame();
        over = h.due.quit || d->isEnding() || h.player->finished() || !h.player->error().empty();
    } while (!over && !contextGone() && emscripten_get_now() - start < budgetMs);
    if (!over) return 1;
    endRun(h.player->error().empty() ? "" : "toothclinic: " + h.player->error());
    return 0;
}

EMSCRIPTEN_KEEPALIVE void tc_touch(int phase, float x, float y) {
    Host& h = host();
    if (!h.started || h.scripted || h.ended || h.core.inBackground()) return;
    static constexpr eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                  eng::TouchPhase::Ended, eng::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) return;
    dispatcher()->dispatchTouch(kPhases[phase], 0, {x, y});
}

/// The page's prefers-reduced-motion: the game's calmer effects follow it.
EMSCRIPTEN_KEEPALIVE void tc_reduce_motion(int on) {
    ParentSettings::setPlatformReduceMotion(on != 0);
}

EMSCRIPTEN_KEEPALIVE void tc_key(int code, int pressed) {
    Host& h = host();
    if (!h.started || h.scripted || h.ended || h.core.inBackground()) return;
    dispatcher()->dispatchKey(static_cast<eng::KeyCode>(code), pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void tc_tilt(double x, double y, double z) {
    Host& h = host();
    h.tilt.x = x;
    h.tilt.y = y;
    h.tilt.z = z;
}

EMSCRIPTEN_KEEPALIVE void tc_visible(int visible) {
    Host& h = host();
    if (!h.started || h.scripted || h.ended) return;
    // The time away is not game time: the first frame back steps one interval.
    if (visible)
        h.core.foreground();
    else
        h.core.background();
}

EMSCRIPTEN_KEEPALIVE void tc_resize(int width, int height) {
    Host& h = host();
    if (!h.view || !h.view->surfaceChanged(width, height)) return;
    // A window or a device turned: the same layout decision as at start, for the scenes to come.
    if (h.app && eng::Director::getInstance()->getRunningScene()) AppDelegate::adaptToFrame(h.view.get());
}

EMSCRIPTEN_KEEPALIVE void tc_context(int restored) {
    Host& h = host();
    if (!h.started) return;
    if (!restored) {
        h.core.contextLost();
        return;
    }
    emscripten_webgl_make_context_current(h.context);
    // Textures, the renderer's objects and the render targets (with their kept pixels) come
    // back in the same context object, which the browser has made usable again.
    h.core.contextRestored();
}

EMSCRIPTEN_KEEPALIVE int tc_dump_scene() {
    Host& h = host();
    if (!h.started || h.ended) return 0;
    return driver::writeSceneDump(std::string(kOutDir) + "scene.json") ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tc_sensor(int present) {
    const bool has = present != 0;
    if (host().started && has == eng::Device::hasAccelerometer()) return;
    eng::Device::setHasAccelerometer(has);
    eng::log(eng::LogLevel::Info,
             has ? "a motion sensor tilts the device"
                 : "no motion sensor: the arrow keys tilt the device, and a gripped piece can be "
                   "dragged out");
}

EMSCRIPTEN_KEEPALIVE int tc_accelerometer_enabled() {
    return eng::Device::isAccelerometerEnabled() ? 1 : 0;
}

}  // extern "C"
