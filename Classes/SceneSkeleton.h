// The skeleton every screen of the game is built on, written once. A scene is its own class
// derived from eng::Layer; it starts with two fields, `touchPoint` (eng::Vec2) and
// `touchListener` (eng::EventListenerTouchOneByOne*, non-owning), gives every other field a
// zero member initialiser, and declares these virtual handlers:
//
//     virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
//     virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
//     virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
//     virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);
//
// It then uses this piece for the rest:
//
//     static MyScene* create() { return SceneSkeleton::create<MyScene>(); }
//     static eng::Scene* scene() { return SceneSkeleton::scene<MyScene>(); }
//     bool init() override { if (!eng::Layer::init()) return false; ...children...;
//                            SceneSkeleton::wireInput(this); return true; }
//     bool onTouchBegan(eng::Touch* t, eng::Event*) { SceneSkeleton::convertTouch(this, t, touchPoint); ... }
//
// and declares `friend struct SceneSkeleton::Factory;` next to a protected constructor.
// The design factors DesignScaleX() and DesignScaleY() are computed afresh at each call from
// the window size the director reports (design units), so they come out as 1.0 under the exact
// fit set at start. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <new>
#include <string>

#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"

/// Window width / (768 if the window is portrait, else 1024), in single precision.
float DesignScaleX();
/// Window height / (768 if the window is landscape, else 1024), in single precision.
float DesignScaleY();
/// A decimal constant times a design factor: the factor widened to double, multiplied by the
/// double constant, narrowed back to single (so 0.8 x DesignScaleX() is exactly what it says).
inline float DesignScaled(double constant, float factor) {
    return static_cast<float>(static_cast<double>(factor) * constant);
}

namespace eng {
class Sprite;
}

namespace SceneSkeleton {

/// A new sprite of the picture file scaled by the design factors (autoreleased; a missing
/// picture gives an empty sprite, reported once by the texture cache).
eng::Sprite* scaledSprite(const std::string& file);
/// The middle of the window, in design units.
eng::Vec2 windowCentre();

/// The only way in to a scene's protected constructor.
struct Factory {
    template <class T>
    static T* make() {
        return new (std::nothrow) T();  // owned by the Ref count from here on
    }
};

/// Allocates T without throwing (members zeroed by their initialisers), runs init(); on failure
/// destroys it and returns null, otherwise hands it to the autorelease pool and returns it.
template <class T>
T* create() {
    T* layer = Factory::make<T>();
    if (!layer) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

/// An empty scene with a new T as its only child (the scene alone if T's setup fails).
template <class T>
eng::Scene* scene() {
    eng::Scene* s = eng::Scene::create();
    if (T* layer = T::create()) s->addChild(layer);
    return s;
}

/// The end of every setup: a swallowing one-by-one touch listener bound to the layer's virtual
/// touch handlers (a cancelled touch goes to onTouchEnded) and stored in layer->touchListener, and a keyboard
/// listener that passes only the back key (code 6) on release to layer->onKeyReleased; both registered with
/// scene-graph priority on the layer, so they live and die with it. Key events are not swallowed.
template <class T>
void wireInput(T* layer) {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    eng::EventListenerTouchOneByOne* touch = eng::EventListenerTouchOneByOne::create();
    layer->touchListener = touch;
    touch->setSwallowTouches(true);
    // Lambdas call through the virtual table, so a handler overridden further down runs.
    touch->onTouchBegan = [layer](eng::Touch* t, eng::Event* e) { return layer->onTouchBegan(t, e); };
    touch->onTouchMoved = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchMoved(t, e); };
    touch->onTouchEnded = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
    // A touch the system takes over (the edge back gesture, the notification shade) ends as a
    // lifted finger would: a held tool goes back to its tray and its sound stops.
    touch->onTouchCancelled = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, layer);

    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [layer](eng::KeyCode code, eng::Event* e) {
        if (code == eng::KeyCode::Back) layer->onKeyReleased(code, e);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, layer);
}

/// The first three steps of every touch handler, each written into touchPoint: the location
/// in view pixels, then in GL design units, then in the layer's own space (undoing the layer's
/// transform, so the tall layout's squeeze is taken out again).
void convertTouch(const eng::Node* layer, const eng::Touch* touch, eng::Vec2& touchPoint);

/// The tall layout's two scales when isIphone5 is set: the layer squeezed to 0.75 vertically
/// about its centre, the full-screen background (may be null) stretched to 1.35. Elements
/// pinned to an edge move by Iphone_Pos in each scene's own code.
void applyTallLayout(eng::Node* layer, eng::Node* background);

}  // namespace SceneSkeleton
