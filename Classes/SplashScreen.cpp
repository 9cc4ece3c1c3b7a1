// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "SplashScreen.h"

#include "MainScreen.h"
#include "eng/nodes/Sprite.h"

bool SplashScreen::init() {
    // If the base class fails, no timer is set either, so this layer would never lead on to the
    // main screen.
    if (!eng::Layer::init()) return false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    splashPicture = eng::Sprite::create("SplashIPAD.png");
    splashPicture->setPosition(win.width / 2, win.height / 2);
    // The picture keeps its own size; only its centre follows the window.
    splashPicture->setScale(1.0f);
    addChild(splashPicture, 0);

    scheduleOnce([this](float elapsed) { OpenLevel(elapsed); }, 1.5f, "OpenLevel");

    SceneSkeleton::wireInput(this);
    return true;
}

void SplashScreen::OpenLevel(float /*elapsed*/) {
    // The main screen is built here, when the timer fires, so init does not carry its cost.
    eng::Director::getInstance()->replaceScene(MainScreen::scene());
}

// Returning true claims the touch, which brings its moves and its end to the handlers below.
bool SplashScreen::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    return true;
}

void SplashScreen::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void SplashScreen::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void SplashScreen::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {}
