// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "SceneSkeleton.h"

#include "Globals.h"
#include "eng/nodes/Sprite.h"

// Measures the window against a 768 by 1024 design, turned to match its orientation, and uses the
// two factors to size sprites and the tall layout's background.
float DesignScaleX() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float DesignScaleY() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // A square window fails both strict tests, so width and height are each divided by 1024.
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

namespace SceneSkeleton {

eng::Sprite* scaledSprite(const std::string& file) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setScale(DesignScaleX(), DesignScaleY());
    return s;
}

eng::Vec2 windowCentre() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

void convertTouch(const eng::Node* layer, const eng::Touch* touch, eng::Vec2& touchPoint) {
    touchPoint = touch->getLocationInView();
    touchPoint = eng::Director::getInstance()->convertToGL(touchPoint);
    touchPoint = layer->convertToNodeSpace(touchPoint);
}

void applyTallLayout(eng::Node* layer, eng::Node* background) {
    if (!isIphone5) return;
    // Setting_panel::pictureOfTheScene puts this same 0.75 back after its snapshot, so change both
    // together.
    if (layer) layer->setScaleY(0.75f);
    // For a background inside the squeezed layer, 0.75 x 1.35 = 1.0125, just over full height.
    if (background) background->setScaleY(DesignScaled(1.35, DesignScaleY()));
}

}  // namespace SceneSkeleton
