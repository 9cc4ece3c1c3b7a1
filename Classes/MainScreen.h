// The main (title) screen. For now only its skeleton: input wired, and the back key plays the
// button sound and asks the host for its exit dialog. The title, the character and the
// buttons come with the menus.
// Owned by the menus engineer (skeleton by the application-shell engineer). Main thread only.
#pragma once

#include "SceneSkeleton.h"

class MainScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    static MainScreen* create() { return SceneSkeleton::create<MainScreen>(); }
    /// A scene holding a new main screen.
    static eng::Scene* scene() { return SceneSkeleton::scene<MainScreen>(); }
    const char* typeName() const override { return "MainScreen"; }

    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: "tap.mp3", then the host's exit dialog.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    MainScreen() = default;
};
