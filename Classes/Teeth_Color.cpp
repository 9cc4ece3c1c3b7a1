#include "Teeth_Color.h"

bool Teeth_Color::init() {
    if (!eng::Layer::init()) return false;
    SceneSkeleton::wireInput(this);
    return true;
}

bool Teeth_Color::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    return true;
}

void Teeth_Color::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void Teeth_Color::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void Teeth_Color::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {}
