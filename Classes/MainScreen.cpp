#include "MainScreen.h"

#include "AppDelegate.h"
#include "eng/audio/AudioEngine.h"

bool MainScreen::init() {
    if (!eng::Layer::init()) return false;
    SceneSkeleton::wireInput(this);
    return true;
}

bool MainScreen::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    return true;
}

void MainScreen::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void MainScreen::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void MainScreen::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {
    eng::AudioEngine::playEffect("tap.mp3", false, 1.0f, 0.0f, 1.0f);
    if (auto* app = dynamic_cast<AppDelegate*>(eng::Application::getInstance())) app->ExitPopUp();
}
