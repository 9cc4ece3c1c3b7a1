// The decoration studio: the last scene of a play-through. The clean patient sits in the chair;
// the player paints teeth and puts stickers on them, then (after Next) draws over the screen,
// places a magic-camera picture and takes and saves a photo.
// Owned by the studio engineer. Main thread only.
#pragma once

#include "SceneSkeleton.h"

class Teeth_Color : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    static Teeth_Color* create() { return SceneSkeleton::create<Teeth_Color>(); }
    /// A scene holding a new studio.
    static eng::Scene* scene() { return SceneSkeleton::scene<Teeth_Color>(); }
    const char* typeName() const override { return "Teeth_Color"; }

    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: full-screen ad, all effects stopped, "tap.mp3", patient selection.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    Teeth_Color() = default;
};
