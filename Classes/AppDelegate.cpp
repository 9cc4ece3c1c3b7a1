// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "AppDelegate.h"

#include "Globals.h"
#include "HostBridge.h"
#include "ParentSettings.h"
#include "RestTimer.h"
#include "SplashScreen.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/FileUtils.h"
#include "eng/base/UserDefault.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    eng::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (start_.patient >= 1 && start_.patient <= 4) Selected_Charater = start_.patient;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        // The phone and desktop hosts make the view before launching; this is the fallback,
        // from whatever view the platform offers (the desktop's window).
        view = eng::GLView::createDefault("SampleProject", 768, 1024);
        if (!view) return false;
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    eng::FileUtils& files = eng::FileUtils::instance();
    files.setSearchPaths({files.getWritablePath()});

    eng::UserDefault::instance().setFloatForKey("AdScaleRatio", 1.0f);
    eng::UserDefault::instance().flush();
    ParentSettings::load();
    // A window larger than the art needs is drawn at the art's size and shown magnified, unless
    // the store says to draw at the window's own (docs/driver.md).
    if (!eng::UserDefault::instance().getBoolForKey(kDrawAtArtSizeKey, true)) director->setSceneScale(0);
    RestTimer::start();

    // No design resolution is in force yet: the view's frame is the surface in pixels.
    adaptToFrame(view);

    eng::AudioEngine::playBackgroundMusic("BG_Sound.mp3", true);
    eng::AudioEngine::setBackgroundMusicVolume(ParentSettings::musicVolume());

    director->runWithScene(SplashScreen::scene());
    return true;
}

void AppDelegate::adaptToFrame(eng::GLView* view) {
    const eng::Size frame = view->getFrameSize();
    const float w = frame.width;
    const float h = frame.height;
    // The quotient is single precision and compared widened with the double 0.7, so a
    // 700 x 1000 window (0.7f lies just below 0.7) gets the tall layout.
    const float r = w > h ? h / w : w / h;
    if (static_cast<double>(r) > 0.7)
        isIphone5 = false;
    else
        isIphone5 = true;
    Iphone_Pos = isIphone5 ? 167 : 0;

    view->setDesignResolutionSize(w < h ? 768.0f : 1024.0f, w > h ? 768.0f : 1024.0f,
                                  eng::ResolutionPolicy::ExactFit);
}

void AppDelegate::applicationDidEnterBackground() {
    RestTimer::enterBackground();
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::pauseBackgroundMusic();
    eng::AudioEngine::pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    RestTimer::enterForeground();
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::resumeBackgroundMusic();
    eng::AudioEngine::resumeAllEffects();
}

void AppDelegate::ExitPopUp() {
    HostBridge::request(HostBridge::kShowExitDialog);
}
