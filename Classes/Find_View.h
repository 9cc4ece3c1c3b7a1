// Find_View: the germ hunt. A close-up of the mouth under a dark cover with one clear round
// window, the magnifier, which the player drags to find twelve targets (three blood stains that
// become wounds and then bandages, three germs, three patches of green plaque) and treats each
// kind with its own tool from a tray of four. A finished kind earns a tick on its tool; with four
// ticks the Next button pulses. Next leads to the decoration studio at any time.
// Progress lives on the targets themselves: tags count steps (10 and 11 mark "finished"),
// scale and opacity wear down. Owned by the germ-hunt engineer. Main thread only.
#pragma once

#include <cstdint>

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
class ParticleSystem;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}
class Setting_panel;

class Find_View : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    static Find_View* create() { return SceneSkeleton::create<Find_View>(); }
    /// A scene holding a new germ hunt.
    static eng::Scene* scene() { return SceneSkeleton::scene<Find_View>(); }
    const char* typeName() const override { return "Find_View"; }

    /// Builds the room, shuffles the targets' places and wires input.
    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    Find_View() = default;
};
