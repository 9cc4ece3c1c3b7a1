#include "Find_View.h"

bool Find_View::init() {
    if (!eng::Layer::init()) return false;
    SceneSkeleton::wireInput(this);
    return true;
}

bool Find_View::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    return true;
}

void Find_View::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void Find_View::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void Find_View::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {}
