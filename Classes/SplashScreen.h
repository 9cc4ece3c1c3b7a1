// The splash screen, the first scene of a run: one full-screen picture for 1.5 s, then the main
// screen. Touches are claimed and swallowed and the back key does nothing, so neither shortens
// nor stops it; it plays no sound and does not apply the tall layout.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}

class SplashScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    eng::Sprite* splashPicture{};

    static SplashScreen* create() { return SceneSkeleton::create<SplashScreen>(); }
    /// A scene holding a new splash screen.
    static eng::Scene* scene() { return SceneSkeleton::scene<SplashScreen>(); }
    const char* typeName() const override { return "SplashScreen"; }

    /// Builds the picture and schedules OpenLevel 1.5 s from now.
    bool init() override;
    /// Replaces the running scene with the main screen, at once; the elapsed time is ignored.
    void OpenLevel(float elapsed);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    SplashScreen() = default;
};
