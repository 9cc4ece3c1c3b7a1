// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "DesktopHost.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "Accelerometer.h"
#include "AppDelegate.h"
#include "AudioRecorder.h"
#include "DeferredAudio.h"
#include "EventLog.h"
#include "FrameOutput.h"
#include "Globals.h"
#include "HostBridge.h"
#include "HostServices.h"
#include "InputMapper.h"
#include "ParentSettings.h"
#include "SceneDirectory.h"
#include "ScriptInputs.h"
#include "Signals.h"
#include "UserFolders.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/SdlMixerBackend.h"
#include "eng/audio/SoftwareMixer.h"
#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/base/UserDefault.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/platform/HostCore.h"
#include "eng/platform/SdlGLView.h"
#include "eng/renderer/PictureIndex.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"

#ifndef TC_INSTALLED_ASSETS
#error \
    "TC_INSTALLED_ASSETS: the installed assets' folder relative to the executable's (desktop/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace desktop {

using driver::ScriptInput;
using driver::ScriptStream;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kTitle = "Tooth Clinic";

bool isDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

struct DesktopHost::Impl {
    Options opt;
    std::unique_ptr<ScriptStream> player;  // the script, read as it plays
    std::string scriptError;               // a bad line met while playing
    driver::EventLog events;
    std::unique_ptr<HostServices> services;
    std::unique_ptr<AppDelegate> app;
    WavRecorder* recorder = nullptr;  // --audio-out: the audio engine's output, owned by it
    eng::RefPtr<eng::SdlGLView> view;
    Accelerometer accelerometer;
    bool sdlStarted = false;
    bool quit = false;
    bool firstFrameShown = false;
    DeferredAudioBackend* deferredAudio = nullptr;  // a window's sound device, owned by AudioEngine
    double now = 0;                                 // the event log's clock
    InputMapper input;                              // windowed: SDL events to the game's inputs
    std::vector<HostInput> mapped;                  // reused for each event
    std::chrono::steady_clock::time_point start;
    std::string outputFailure;  // the first screenshot or dump that could not be written

    eng::HostCore core;  // the loop every platform shares

    explicit Impl(Options o) : opt(std::move(o)) { core.attachThread(); }

    int fail(int status, const std::string& message) {
        std::fprintf(stderr, "toothclinic: %s\n", message.c_str());
        return status;
    }

    // No OpenGL ES 2 window or surface: a package installed without its driver (the
    // Recommends), or a broken one. One line on stderr, and a message box when there is a
    // display, so that a parent who started the game from the menu sees why nothing opens.
    int noGraphicsDriver() {
        const std::string why = eng::SdlGLView::lastFailure();
        fail(1, "no OpenGL ES 2 driver (" + why +
                    "): install Mesa's drivers (libgl1-mesa-dri) or the graphics card's");
        if (!opt.headless) {
            const std::string text =
                "Tooth Clinic cannot start: it found no OpenGL ES 2 graphics driver.\n\n"
                "Install the graphics card's driver or Mesa's (the package libgl1-mesa-dri).\n\n(" +
                why + ")";
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
        }
        return 1;
    }

    // The game's icon on its window, for desktops that do not match the window to its menu
    // entry (the icon pipeline puts a copy among the assets). Without it the window keeps the
    // desktop's generic icon, said once.
    static void setWindowIcon(SDL_Window* window) {
        const char* kIcon = "window_icon.png";
        const std::optional<std::string> bytes = eng::FileUtils::instance().getContents(kIcon);
        eng::Image icon;
        std::string problem = "not found";
        if (!bytes || !icon.decodePng(bytes->data(), bytes->size(), {}, &problem)) {
            eng::log(eng::LogLevel::Warning, std::string("no window icon: ") + kIcon + " " + problem);
            return;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height,
                                                                  32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return;
        SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
        SDL_FreeSurface(surface);
    }

    int setUp();
    void tearDown();
    int runHeadless();
    int runWindowed();
    bool deliverDue(int64_t frame);
    void deliver(const ScriptInput& in);
    /// Steps and draws one frame, presenting it when it was drawn; whether it was presented.
    /// Steps and draws one frame at clock seconds (presentedStep: see HostCore::frame) and
    /// writes its screenshots and dumps; whether it was presented.
    bool frame(double clock, bool draw, double presentedStep = -1);
    driver::FrameInputs due;  // this frame's script inputs
    bool signalled() const { return endSignal() != 0; }
    int finish(int status);
    void handleEvent(const SDL_Event& e);
    void arrowKey(eng::KeyCode key, bool pressed);
};

DesktopHost::DesktopHost(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

DesktopHost::~DesktopHost() = default;

std::string DesktopHost::defaultAssetsDir() {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;  // the executable's folder, with a trailing slash
        SDL_free(p);
    }
    // The build tree first (build/toothclinic next to build/assets), then the installed layout.
    if (!base.empty() && isDir(base + "assets")) return base + "assets";
    // Installed into a fixed place (an absolute install folder): there, wherever the game is.
    if (fs::path(TC_INSTALLED_ASSETS).is_absolute()) return TC_INSTALLED_ASSETS;
    if (base.empty()) return "assets";  // no way to know where we are: the working folder's
    // SDL resolves the executable's real path, so ".." is the real parent folder.
    return fs::path(base + TC_INSTALLED_ASSETS).lexically_normal().string();
}

int DesktopHost::run() {
    Impl& m = *impl_;
    const int status = m.setUp();
    if (status != 0) {
        m.tearDown();
        return status;
    }
    const int result = m.opt.headless ? m.runHeadless() : m.runWindowed();
    m.tearDown();
    return m.finish(result);
}

int DesktopHost::endingSignal() {
    return endSignal();
}

// The status of a run that got to its end: an event log with events missing turns a normal
// end into a failure, said on standard error.
int DesktopHost::Impl::finish(int status) {
    if (!events.problem().empty()) {
        std::fprintf(stderr, "toothclinic: the event log %s is incomplete: %s\n", opt.events.c_str(),
                     events.problem().c_str());
        if (status == 0) status = 1;
    }
    if (!scriptError.empty()) {
        std::fprintf(stderr, "toothclinic: %s\n", scriptError.c_str());
        status = 2;
    }
    if (!outputFailure.empty()) {
        std::fprintf(stderr, "toothclinic: %s\n", outputFailure.c_str());
        if (status == 0) status = 1;
    }
    return status;
}

int DesktopHost::Impl::setUp() {
    if (opt.script.empty()) {
        player = std::make_unique<ScriptStream>(std::make_unique<std::istringstream>(), "");
    } else if (opt.script == "-") {
        player = std::make_unique<ScriptStream>(std::cin, "-");
    } else {
        std::error_code ec;
        auto in = std::make_unique<std::ifstream>(opt.script, std::ios::binary);
        if (!*in || fs::is_directory(opt.script, ec))
            return fail(2, opt.script + ":0: cannot read the script: " +
                               (*in ? std::string("it is a folder") : std::strerror(errno)));
        // A file is checked whole before anything runs (line by line, in little memory), then
        // read again as it plays; a FIFO or device is read once, as it plays.
        if (fs::is_regular_file(opt.script, ec)) {
            if (const std::string error = driver::checkScript(*in, opt.script); !error.empty())
                return fail(2, error);
            in->clear();
            in->seekg(0);
        }
        player = std::make_unique<ScriptStream>(std::move(in), opt.script);
    }
    if (!opt.start.empty()) {
        // Checked before anything starts, so a mistyped name runs nothing and logs nothing.
        const std::vector<std::string> known = SceneDirectory::names();
        if (std::find(known.begin(), known.end(), opt.start) == known.end()) {
            std::string list;
            for (const std::string& n : known) list += (list.empty() ? "" : ", ") + n;
            return fail(2, "--start: no scene called '" + opt.start + "' (known: " + list + ")");
        }
    }
    if (!opt.assetsDir.empty() && !isDir(opt.assetsDir))
        return fail(2, "--assets: no such folder: " + opt.assetsDir);
    if (!opt.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(opt.dataDir, ec);
        if (!isDir(opt.dataDir)) return fail(2, "--data-dir: cannot make the folder " + opt.dataDir);
    }
    if (!opt.events.empty()) {
        std::string error;
        if (!events.open(opt.events, error)) return fail(2, error);
    }
    if (!opt.audioOut.empty()) {
        std::string why;
        if (!WavRecorder::canWrite(opt.audioOut, why)) return fail(2, "--audio-out: " + why);
    }

    if (opt.headless) {
        // Chosen before SDL starts: no screen and no sound card are touched.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::setMinimumLogLevel(eng::LogLevel::Warning);
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On X11 the GL ES context comes through EGL, as on Wayland and offscreen: a missing or
    // broken driver is then an error SDL returns, where GLX's is an X protocol error that ends
    // the process before the game can say what is wrong. Read when video starts; the
    // environment still decides (SDL_VIDEO_X11_FORCE_EGL=0).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SIGTERM and SIGINT are the host's from here on, not SDL's quit event (before, while the
    // script is read, they end the process as usual: there is nothing to close yet).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchEndSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(1, std::string("SDL could not start: ") + SDL_GetError());
    sdlStarted = true;

    eng::FileUtils& files = eng::FileUtils::instance();
    if (!opt.dataDir.empty()) {
        files.setWritablePath(opt.dataDir);
    } else {
        // Only the user's own folders: with none, the game plays and saves nothing (never into a
        // folder other users share, where anyone could have made it first).
        std::string problem;
        const std::string data = userDataFolder(problem);
        if (data.empty()) {
            files.setNoWritablePath(problem);
            eng::log(eng::LogLevel::Warning,
                     "no folder to save into (" + problem + "): the game plays, but nothing is saved");
        } else {
            files.setWritablePath(data);
        }
    }
    const std::string assets = opt.assetsDir.empty() ? DesktopHost::defaultAssetsDir() : opt.assetsDir;
    files.setDefaultRoot(assets);
    // What the game cannot start without, named with its folder: without its picture index
    // every screen is black and every picture "not found".
    if (!isDir(assets))
        return fail(1, "there is no assets folder " + assets +
                           " (a broken installation? --assets DIR names another)");
    if (!files.isFileExist(eng::PictureIndex::kFileName))
        return fail(1, std::string("the picture index ") + eng::PictureIndex::kFileName +
                           " is missing from the assets folder " + assets +
                           "; the game cannot start without it");
    if (eng::PictureIndex::instance().size() == 0)
        return fail(1, std::string("the picture index ") + eng::PictureIndex::kFileName +
                           " in the assets folder " + assets +
                           " is damaged (it names no pictures); the game cannot start without it");
    // What writes killed halfway by an earlier run left behind.
    if (files.canSave()) eng::FileUtils::removeStaleFiles(files.getWritablePath());

    uint32_t seed = 0;
    if (opt.seed) {
        seed = *opt.seed;
    } else {
        seed = eng::HostCore::seedFromClock();
        eng::log(eng::LogLevel::Info, "random seed " + std::to_string(seed) + " (--seed repeats this run)");
    }
    eng::Random::seed(seed);

    // The first screen's pictures are decoded on a worker while the GL context is made (a
    // headless run that draws nothing at first needs none of them).
    if (!opt.headless || opt.drawEveryFrame)
        eng::TextureCache::instance().prefetch(
            SceneDirectory::firstPictures(opt.start.empty() ? "SplashScreen" : opt.start));

    start = std::chrono::steady_clock::now();
    if (!opt.events.empty()) events.install([this] { return now; });

    if (!opt.audioOut.empty()) {
        // The phone's mixer into a file, pulled on the run's clock (advanceTo each frame).
        auto out = std::make_unique<WavRecorder>(opt.audioOut);
        recorder = out.get();
        if (!core.openAudio(
                std::make_unique<eng::MixerBackend>(std::make_unique<Mpg123Decoder>(), std::move(out)))) {
            recorder = nullptr;
            return fail(2, "--audio-out: cannot write " + opt.audioOut);
        }
    } else if (opt.headless) {
        // Without a device the game still runs, silently. A window opens its device on a worker
        // (probing the sound servers takes about 0.1 s), so the first frame does not wait for
        // it; a headless run opens the dummy device at once, as its frames follow the virtual
        // clock.
        core.openAudio(std::make_unique<eng::SdlMixerBackend>());
    } else {
        auto deferred = std::make_unique<DeferredAudioBackend>(std::make_unique<eng::SdlMixerBackend>());
        deferredAudio = deferred.get();
        core.openAudio(std::move(deferred));
    }

    services = std::make_unique<HostServices>(HostConfig{opt.headless, opt.exitAnswerYes, opt.picturesDir});
    services->removeStaleSaves();
    HostBridge::setHandler([s = services.get()](const char* method) { s->handle(method); });
    // Without an address the title screen shows no other-apps button.
    HostBridge::setOtherAppsQuery([] { return !HostServices::moreAppsUrl().empty(); });

    // The delegate lives until the host ends, as the phone's lives until its process ends.
    app = std::make_unique<AppDelegate>(AppDelegate::StartOptions{.patient = opt.patient});
    core.prepareContext();
    int w = opt.width, h = opt.height;
    SDL_Rect usable;
    if (!opt.headless && !opt.sizeGiven && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        h > usable.h * 9 / 10) {
        // The default portrait window is taller than many screens: shrink it, keeping its shape.
        w = w * (usable.h * 9 / 10) / h;
        h = usable.h * 9 / 10;
    }
    eng::SdlGLView::installAsDefaultFactory();
    view = eng::SdlGLView::create(kTitle, w, h, opt.headless);
    if (!view) return noGraphicsDriver();
    if (!opt.headless) setWindowIcon(view->getWindow());
    eng::Director::getInstance()->getRenderer()->setPlainDrawing(opt.plainRender);
    // Plain rendering draws straight into the window at its own size, as the savings are
    // compared against; otherwise a window larger than the art needs is drawn at the art's size.
    if (opt.sceneScale || opt.plainRender)
        eng::Director::getInstance()->setSceneScale(opt.sceneScale.value_or(0.0f));
    // Headless, only what changed since the last drawn frame is drawn again (the render-match
    // tests hold it to the picture drawn whole).
    // A window draws whole frames unless its redraws are shown: drawn only as changed, a minute of
    // play in a window took a quarter less CPU but had far more frames over 33 ms (docs/performance.md).
    eng::Director::getInstance()->getRenderer()->setDrawOnlyChanges(!opt.plainRender && !opt.wholeFrames &&
                                                                    (opt.headless || opt.showRedraws));
    eng::Director::getInstance()->getRenderer()->setShowRedrawnRects(opt.showRedraws);
    // A headless frame is drawn the same way whichever frames before it were drawn.
    eng::Director::getInstance()->getRenderer()->setDrawDirectlyWhenMostChanged(!opt.headless);
    // A window keeps showing its last frame: one that would draw the same is not drawn or
    // presented. Headless frames are read back and always drawn.
    eng::Director::getInstance()->getRenderer()->setSkipUnchangedFrames(!opt.headless);
    // Headless frames follow the virtual clock: a photo's completion lands on the frame it was
    // taken in on every run. A window does not wait: the photo is written while frames go on.
    eng::BackgroundWork::instance().setWaitForWork(opt.headless);
    // The game learns whether there is a sensor before its first scene: without one it shows
    // the arrow keys beside its tilt hints. Headless there is none unless the run says so.
    const bool sensor = !opt.headless && opt.accelerometer.value_or(true) && accelerometer.open();
    if (!opt.headless && !sensor)
        eng::log(eng::LogLevel::Info, "no accelerometer: the arrow keys tilt the device");
    if (!core.launch(*view, opt.accelerometer.value_or(sensor) ? 1 : 0))
        return fail(1, "the game did not start");
    // Calmer effects follow the desktop's reduce-motion setting (a headless run repeats exactly).
    if (!opt.headless) ParentSettings::setPlatformReduceMotion(HostServices::desktopReducesMotion());
    if (!opt.start.empty()) {
        // Jump past the splash: the scene replaces it before the first frame is drawn.
        eng::Scene* first = SceneDirectory::make(opt.start);
        if (!first) {
            std::string known;
            for (const std::string& n : SceneDirectory::names()) known += (known.empty() ? "" : ", ") + n;
            return fail(2, "--start: no scene called '" + opt.start + "' (known: " + known + ")");
        }
        eng::Director::getInstance()->replaceScene(first);
    }
    return 0;
}

void DesktopHost::Impl::tearDown() {
    eng::Director* director = eng::Director::getInstance();
    director->end();
    HostBridge::setHandler({});
    HostBridge::setOtherAppsQuery({});
    // The recording ends with the run's last frame.
    if (recorder) recorder->advanceTo(now + kFrame);
    eng::AudioEngine::shutdown();
    recorder = nullptr;
    deferredAudio = nullptr;
    // Asked to end by a signal: what the game stored so far is on disk before the log closes.
    if (signalled() && eng::UserDefault::instance().isLoaded()) eng::UserDefault::instance().flush();
    events.close();
    director->setOpenGLView(nullptr);
    view.reset();
    eng::AutoreleasePool::instance().drain();
    app.reset();
    accelerometer.close();
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
}

void DesktopHost::Impl::deliver(const ScriptInput& in) {
    deliverScriptInput(
        in, now, [this](bool away) { away ? core.background() : core.foreground(); },
        [this](eng::KeyCode key, bool pressed) { arrowKey(key, pressed); });
}

// Without a sensor the arrow keys tilt the virtual device: each press and release is a sample
// at once (while the game has the accelerometer on), besides the regular ones of a window. A
// device the game is told has a sensor is tilted by it (or the script's tilt) only.
void DesktopHost::Impl::arrowKey(eng::KeyCode key, bool pressed) {
    if (accelerometer.hasSensor() || eng::Device::hasAccelerometer() || !accelerometer.setKey(key, pressed))
        return;
    if (eng::Device::isAccelerometerEnabled())
        eng::Director::getInstance()->getEventDispatcher()->dispatchAcceleration(accelerometer.sample(now));
}

// Delivers the inputs due at this frame; screenshots and dumps are kept in `due` for after it. A
// bad line met in a script read as it plays ends the run there (status 2).
bool DesktopHost::Impl::deliverDue(int64_t frameNo) {
    driver::takeFrameInputs(*player, frameNo, due);
    for (const ScriptInput& e : due.inputs) deliver(e);
    if (due.quit) {
        quit = true;
        return true;
    }
    if (!player->error().empty() && scriptError.empty()) {
        scriptError = player->error();
        quit = true;
        return true;
    }
    return false;
}

bool DesktopHost::Impl::frame(double clock, bool draw, double presentedStep) {
    eng::Director* d = eng::Director::getInstance();
    const bool shot = due.screenshot();
    if (shot) d->getRenderer()->redrawNextFrame();  // its pixels are read back from this frame
    // In the background the game does not advance; a screenshot still shows it as it is.
    if (!core.frame(clock, draw || shot, presentedStep) && shot) driver::drawWithoutAdvancing(*view);
    const eng::Size fs = view->getFrameSize();
    for (const ScriptInput& o : due.outputs) {
        std::string why;
        const bool shotFile = o.kind == ScriptInput::Kind::Screenshot;
        const bool written = shotFile ? driver::writeScreenshot(o.file, static_cast<int>(fs.width),
                                                                static_cast<int>(fs.height), &why)
                                      : driver::writeSceneDump(o.file, &why);
        // The run goes on; its end says that an output the script asked for is missing.
        if (!written && outputFailure.empty())
            outputFailure = std::string(shotFile ? "the screenshot " : "the scene dump ") + o.file +
                            " could not be written: " + why;
    }
    // A frame the renderer skipped (the same as the one shown) is not presented: the window
    // keeps showing it.
    bool presented = false;
    if ((draw || shot) && (d->isAnimating() || shot) && (shot || d->getRenderer()->frameDrawn())) {
        view->swapBuffers();
        // What the first frame did not take is not wanted.
        if (!firstFrameShown) eng::TextureCache::instance().dropPrefetched();
        firstFrameShown = true;
        presented = true;
    }
    // The offscreen surface's swap hands nothing to the software renderer, which then keeps
    // queueing frame after frame (hundreds of megabytes a minute), and so would the game's
    // own drawing into render targets on frames that are not shown; make it draw.
    if (opt.headless) glFlush();
    return presented;
}

int DesktopHost::Impl::runHeadless() {
    eng::Director* d = eng::Director::getInstance();
    for (int64_t k = 0; !signalled(); ++k) {
        now = static_cast<double>(k) / 60.0;
        // What sounded up to this frame is mixed: a sound started in it starts at its time.
        if (recorder) recorder->advanceTo(now);
        deliverDue(k);
        frame(now, opt.drawEveryFrame);
        if (quit || services->exitConfirmed() || d->isEnding() || player->finished()) break;
    }
    return 0;
}

void DesktopHost::Impl::handleEvent(const SDL_Event& e) {
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    // Shown, exposed, resized, restored: the window's pixels may be gone, so the next frame is
    // drawn whatever it holds.
    if (e.type == SDL_WINDOWEVENT) eng::Director::getInstance()->getRenderer()->redrawNextFrame();
    SDL_Window* window = view->getWindow();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const eng::Size fs = view->getFrameSize();
    input.setGeometry(ww, wh, fs.width, fs.height);
    mapped.clear();
    input.map(e, (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0, mapped);
    for (const HostInput& in : mapped) {
        switch (in.kind) {
            case HostInput::Kind::Touch:
                d->dispatchTouch(in.phase, 0, in.point);
                break;
            case HostInput::Kind::Key:
                d->dispatchKey(in.key, in.pressed);
                arrowKey(in.key, in.pressed);
                break;
            case HostInput::Kind::ToggleFullscreen: {
                const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            }
            case HostInput::Kind::Background:
                core.background();
                break;
            case HostInput::Kind::Foreground:
                core.foreground();
                break;
            case HostInput::Kind::Resized:
                view->refreshFrameSize();
                break;
            case HostInput::Kind::Quit:
                quit = true;
                break;
        }
    }
}

int DesktopHost::Impl::runWindowed() {
    eng::Director* d = eng::Director::getInstance();
    // The sensor (or the arrow keys without one) is read 60 times a second of game time.
    core.setTiltSampler([this](double t) { return accelerometer.sample(t); });
    // When the last two frames were presented: the step between them is the next frame's (with
    // swap interval 1, whole display intervals, free of the jitter of when a turn starts).
    double shownAt = -1, shownBefore = -1;
    const auto clock = [this] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (!quit && !signalled()) {
        const auto frameStart = std::chrono::steady_clock::now();
        now = std::chrono::duration<double>(frameStart - start).count();
        if (recorder) recorder->advanceTo(now);
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quit) break;
        // The script runs on the wall clock here: an input is due once its frame's time has come.
        deliverDue(static_cast<int64_t>(now * 60.0));
        if (quit) {
            // Screenshots and dumps asked for with the quit are still written, as headless.
            if (!due.outputs.empty()) frame(now, true, 0.0);
            break;
        }
        // The last two turns presented: the step between them; else the loop's own.
        if (frame(now, true, shownBefore >= 0 ? shownAt - shownBefore : -1)) {
            // The frame is on the screen before the next one starts: never a second one queued
            // behind it (the driver would otherwise let the game run a frame or two ahead).
            glFinish();
            shownBefore = shownAt;
            shownAt = clock();
        } else {
            shownBefore = shownAt = -1;  // not presented: the loop's own clock steps the game
        }
        // What the game asked to hear while the device was opening plays once it is open.
        if (deferredAudio) deferredAudio->poll();
        if (services->runPendingDialog()) break;
        if (services->exitConfirmed() || d->isEnding()) break;
        if (!d->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 50);  // in the background: wait for the window, not the clock
            continue;
        }
        // Vsync normally paces the loop; this keeps it near 60 Hz where there is none.
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        if (spent < d->getAnimationInterval() - 0.001)
            SDL_Delay(static_cast<Uint32>((d->getAnimationInterval() - spent) * 1000.0));
    }
    return 0;
}

}  // namespace desktop
