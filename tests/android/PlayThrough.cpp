// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "PlayThrough.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "FrameOutput.h"
#include "SceneDirectory.h"
#include "Script.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/base/Trace.h"
#include "eng/events/Events.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

namespace playtest {

namespace {

// Plays a driver script inside the JVM and collects what came of it. planFor turns the script into
// text lines, registerHelpers binds the native functions below to the Java driver class and
// directs trace events into the log, and runPlan hands the text to that class's run method.
// Registration has to come before runPlan, because the Java side can reach these functions only
// once they are bound. Events and tilt samples gather in mutex-guarded globals that the accessors
// near the end copy out, and differingPixels compares two screenshots afterwards.
constexpr const char* kDriverClass = "com/toothclinic/test/PlayDriver";
constexpr double kGravity = 9.80665;

// --- the event log ---------------------------------------------------------------------------

std::atomic<double> g_clock{0.0};
// Guards g_events, which is appended to on whichever thread traces an event and copied or cleared
// by phoneEvents and clearPhoneEvents.
std::mutex g_eventsMutex;
std::vector<nlohmann::json> g_events;

// Builds one flat object from the clock, the event name and the event's own fields. A field that
// is itself called "t" or "ev" replaces the value set first. The object is complete before the
// lock is taken, so the mutex covers only the append.
void keepEvent(const char* ev, const nlohmann::json& fields) {
    nlohmann::json e = {{"t", g_clock.load()}, {"ev", ev}};
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.push_back(std::move(e));
}

// --- an EGL pbuffer context on the stand-in's GL thread -----------------------------------------

struct Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0, height = 0;
};
// Shared by makeContext, releaseContext and screenshot without a lock, so these calls must not
// overlap. Display, config and surface outlive a released context and serve the next one.
Egl g_egl;

EGLDisplay openDisplay() {
    // No window system here: Mesa's surfaceless platform, else the default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = EGL_NO_DISPLAY;
    // The entry point belongs to an extension and is looked up at run time; a null pointer means
    // it cannot be used, and the default display is tried instead.
    if (getPlatformDisplay)
        d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return d;
}

jboolean JNICALL makeContext(JNIEnv*, jclass, jint width, jint height) {
    Egl& e = g_egl;
    // The display is opened and the config chosen on the first call only; later calls go straight
    // to the surface and the context.
    if (e.display == EGL_NO_DISPLAY) {
        e.display = openDisplay();
        if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, nullptr, nullptr)) return JNI_FALSE;
        eglBindAPI(EGL_OPENGL_ES_API);
        // What the app's surface view asks for: RGBA 8888, depth 24, stencil 8, ES 2.
        const EGLint attrs[] = {EGL_SURFACE_TYPE,
                                EGL_PBUFFER_BIT,
                                EGL_RENDERABLE_TYPE,
                                EGL_OPENGL_ES2_BIT,
                                EGL_RED_SIZE,
                                8,
                                EGL_GREEN_SIZE,
                                8,
                                EGL_BLUE_SIZE,
                                8,
                                EGL_ALPHA_SIZE,
                                8,
                                EGL_DEPTH_SIZE,
                                24,
                                EGL_STENCIL_SIZE,
                                8,
                                EGL_NONE};
        EGLint n = 0;
        // eglChooseConfig can succeed and still match nothing, so the count is checked as well as
        // the result.
        if (!eglChooseConfig(e.display, attrs, &e.config, 1, &n) || n < 1) return JNI_FALSE;
    }
    // A surface of the same size is used again. Going from 768 x 1024 to 1024 x 768 destroys the
    // old one and makes another.
    if (e.surface == EGL_NO_SURFACE || e.width != width || e.height != height) {
        if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
        const EGLint pb[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        e.surface = eglCreatePbufferSurface(e.display, e.config, pb);
        e.width = width;
        e.height = height;
        if (e.surface == EGL_NO_SURFACE) return JNI_FALSE;
    }
    const EGLint ctx[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The share argument is EGL_NO_CONTEXT, so textures, buffers and programs of an earlier
    // context do not exist in this one and have to be loaded again.
    e.context = eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, ctx);
    if (e.context == EGL_NO_CONTEXT) return JNI_FALSE;
    return eglMakeCurrent(e.display, e.surface, e.surface, e.context) ? JNI_TRUE : JNI_FALSE;
}

// The context goes with everything in it, as when the phone takes it away.
void JNICALL releaseContext(JNIEnv*, jclass) {
    Egl& e = g_egl;
    if (e.context == EGL_NO_CONTEXT) return;
    // Unbinding comes first because EGL puts off destroying a context for as long as it is current
    // on a thread.
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(e.display, e.context);
    e.context = EGL_NO_CONTEXT;
}

// The frame as it is now, written by the desktop's own screenshot code.
jboolean JNICALL screenshot(JNIEnv* env, jclass, jstring path) {
    const char* p = env->GetStringUTFChars(path, nullptr);
    const std::string file = p ? p : "";
    if (p) env->ReleaseStringUTFChars(path, p);
    // The size is that of the latest pbuffer, and the context must be current on the calling
    // thread for its pixels to be read.
    return driver::writeScreenshot(file, g_egl.width, g_egl.height) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL setClock(JNIEnv*, jclass, jdouble seconds) {
    g_clock = seconds;
}

void JNICALL seed(JNIEnv*, jclass, jint value) {
    // Java has no unsigned int, so seeds above 2147483647 arrive negative: 4000000000 comes in as
    // -294967296, and the cast restores it.
    eng::Random::seed(static_cast<uint32_t>(value));
}

// As the desktop's --start: the scene replaces the splash before the first frame.
jboolean JNICALL startScene(JNIEnv* env, jclass, jstring name) {
    const char* p = env->GetStringUTFChars(name, nullptr);
    const std::string scene = p ? p : "";
    if (p) env->ReleaseStringUTFChars(name, p);
    eng::Scene* s = SceneDirectory::make(scene);
    // A name that yields no scene leaves the running one in place and reports false.
    if (!s) return JNI_FALSE;
    eng::Director::getInstance()->replaceScene(s);
    return JNI_TRUE;
}

// Every accelerometer sample the game's dispatcher delivers, as its listeners get it.
std::mutex g_tiltMutex;
std::vector<eng::Acceleration> g_tilts;

// Each call adds another listener, so calling this twice would record every sample twice. Samples
// are copied because the pointer belongs to the dispatcher.
void JNICALL watchTilt(JNIEnv*, jclass) {
    eng::EventListenerAcceleration* l =
        eng::EventListenerAcceleration::create([](eng::Acceleration* a, eng::Event*) {
            std::lock_guard<std::mutex> lock(g_tiltMutex);
            g_tilts.push_back(*a);
        });
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool makeTestContext(int w, int h) {
    // The helper uses neither its JNIEnv nor its class argument, so native tests can call it with
    // nulls, without going through Java.
    return makeContext(nullptr, nullptr, w, h) == JNI_TRUE;
}

void releaseTestContext() {
    releaseContext(nullptr, nullptr);
}

// Merges two sequences by frame; extra must already be sorted by frame, since it is walked once
// from front to back. A script that does not parse gives a single line starting with "error " in
// place of a plan.
std::string planFor(const std::string& script, const std::vector<PhoneOnly>& extra) {
    const driver::ScriptResult parsed = driver::parseScript(script, "script");
    if (!parsed.error.empty()) return "error " + parsed.error;
    std::ostringstream out;
    size_t x = 0;
    auto extrasUpTo = [&](int64_t frame) {
        for (; x < extra.size() && extra[x].frame <= frame; ++x)
            out << extra[x].frame << ' ' << extra[x].command << '\n';
    };
    using K = driver::ScriptInput::Kind;
    // Every input in delivery order, the moves of drags made as the player makes them.
    driver::ScriptPlayer player(parsed.script);
    std::vector<driver::ScriptInput> all;
    for (int64_t f = player.nextFrame(); f >= 0; f = player.nextFrame()) player.take(f, all);
    for (const driver::ScriptInput& in : all) {
        // Extras of earlier frames go out before this input, those of its own frame right after
        // it. With inputs at 8 and 10 and an extra at 10, the order is input 8, input 10, extra
        // 10.
        extrasUpTo(in.frame - 1);
        if (in.kind == K::Dump) continue;  // dumps are the desktop's
        out << in.frame << ' ';
        switch (in.kind) {
            case K::Down:
                out << "down " << in.x << ' ' << in.y;
                break;
            case K::Move:
                out << "move " << in.x << ' ' << in.y;
                break;
            case K::Up:
                out << "up " << in.x << ' ' << in.y;
                break;
            case K::Key:
                // Key 6 is written as 4, Android's back key code; other codes pass through
                // unchanged.
                out << "key " << (in.key == 6 ? 4 : in.key);
                break;
            case K::Tilt:
                // Script tilts are in g and the plan wants m/s^2, so 1 g is written as 9.80665.
                out << "tilt " << in.ax * kGravity << ' ' << in.ay * kGravity << ' ' << in.az * kGravity;
                break;
            case K::Background:
                out << "background";
                break;
            case K::Foreground:
                out << "foreground";
                break;
            case K::Screenshot:
                out << "screenshot " << in.file;
                break;
            case K::Dump:
            case K::Quit:
                out << "end";
                break;
        }
        out << '\n';
        extrasUpTo(in.frame);
    }
    // Writes the extras that lie beyond the last input, or all of them when the script has no
    // inputs.
    extrasUpTo(INT64_MAX);
    return out.str();
}

bool registerHelpers(JNIEnv* env) {
    jclass cls = env->FindClass(kDriverClass);
    if (!cls) {
        // A failed FindClass leaves an exception pending; it is printed and then cleared, since
        // most JNI calls are not allowed while one is pending.
        env->ExceptionDescribe();
        env->ExceptionClear();
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("makeContext"), const_cast<char*>("(II)Z"), reinterpret_cast<void*>(&makeContext)},
        {const_cast<char*>("releaseContext"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&releaseContext)},
        {const_cast<char*>("screenshot"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(&screenshot)},
        {const_cast<char*>("setClock"), const_cast<char*>("(D)V"), reinterpret_cast<void*>(&setClock)},
        {const_cast<char*>("seed"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&seed)},
        {const_cast<char*>("startScene"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(&startScene)},
        {const_cast<char*>("watchTilt"), const_cast<char*>("()V"), reinterpret_cast<void*>(&watchTilt)},
    };
    const bool ok = env->RegisterNatives(cls, methods, std::size(methods)) == JNI_OK;
    if (!ok) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
    // The sink is set even if RegisterNatives failed, but not when the class was not found.
    eng::Trace::setSink(&keepEvent);
    return ok;
}

std::string runPlan(JNIEnv* env, const std::string& plan, const std::string& outDir, int width, int height,
                    uint32_t seedValue, const std::string& startScene) {
    // Stays the answer when the class or its method is not found, or when run returns null, so
    // none of these can pass for a run without problems.
    std::string result = "the stand-in could not be called";
    // Holds the local references made here, the class and the strings, and PopLocalFrame frees
    // them together. The result is copied into a std::string before that.
    env->PushLocalFrame(16);
    jclass cls = env->FindClass(kDriverClass);
    jmethodID run =
        cls ? env->GetStaticMethodID(cls, "run",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIILjava/"
                                     "lang/String;)Ljava/lang/String;")
            : nullptr;
    if (run) {
        auto* text = static_cast<jstring>(env->CallStaticObjectMethod(
            cls, run, env->NewStringUTF(plan.c_str()), env->NewStringUTF(outDir.c_str()),
            env->NewStringUTF(TC_ASSET_DIR), width, height, static_cast<jint>(seedValue),
            env->NewStringUTF(startScene.c_str())));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            result = "the stand-in threw";
        } else if (text) {
            const char* c = env->GetStringUTFChars(text, nullptr);
            result = c ? c : "";
            if (c) env->ReleaseStringUTFChars(text, c);
        }
    }
    // Also clears the exception left by a failed class or method lookup, so the caller gets the
    // JNIEnv back with nothing pending.
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return result;
}

std::vector<eng::Acceleration> tiltsSeen() {
    // Copies under the lock, so the caller's list does not change while samples still arrive.
    // Nothing here empties g_tilts, so samples of earlier runs in the same process are included.
    std::lock_guard<std::mutex> lock(g_tiltMutex);
    return g_tilts;
}

std::vector<nlohmann::json> phoneEvents() {
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    return g_events;
}

void clearPhoneEvents() {
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.clear();
}

long differingPixels(const std::string& a, const std::string& b, int tolerance) {
    const std::string pa = readAll(a), pb = readAll(b);
    eng::Image ia, ib;
    // The result -1 means no comparison was possible, which keeps it apart from 0 for matching
    // pictures.
    if (!ia.decodePng(pa.data(), pa.size()) || !ib.decodePng(pb.data(), pb.size())) return -1;
    if (ia.width != ib.width || ia.height != ib.height) return -1;
    long n = 0;
    for (size_t i = 0; i + 3 < ia.rgba.size(); i += 4) {
        int worst = 0;
        // Only red, green and blue are compared; alpha is left out. The largest difference
        // decides: with tolerance 2, differences of 1, 2 and 0 do not count, while a single 3
        // makes the pixel count once.
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(ia.rgba[i + c]) - int(ib.rgba[i + c])));
        if (worst > tolerance) ++n;
    }
    return n;
}

}  // namespace playtest
