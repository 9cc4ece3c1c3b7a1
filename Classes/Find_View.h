// Find_View: the germ hunt. A close-up of the mouth under a dark cover with one clear round
// window, the magnifier, which the player drags to find twelve targets (three blood stains that
// become wounds and then bandages, three germs, three patches of green plaque) and treats each
// kind with its own tool from a tray of four. A finished kind earns a tick on its tool; with four
// ticks the Next button pulses. Next leads to the decoration studio at any time.
//
// Rules: progress lives on the targets themselves (tags count steps from the default -1, 10 and
// 11 mark "finished"; scale and opacity wear down), so the scene keeps no per-target counters.
// A target is treatable only where the magnifier's window shows it. Every random draw (places,
// rotations, germ idles) comes from eng::Random in a fixed order, so a seed reproduces a hunt.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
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

    // Index 0 of every 1-based array below is unused, so tool k and target i read as written.
    eng::Sprite* background{};
    eng::Sprite* nextButton{};
    /// The dark cover with its clear window; the magnifier and its area follow it.
    eng::Sprite* cover{};
    eng::Sprite* magnifier{};
    /// Invisible; its bounding box is the part of the mouth seen through the magnifier.
    eng::Sprite* magnifierArea{};
    eng::Layer* toolTray{};
    std::array<eng::Sprite*, 5> trayTools{};
    std::array<eng::Sprite*, 5> heldTools{};
    /// Children of the tray tools; a tick's tag becomes 1 when its kind is finished.
    std::array<eng::Sprite*, 5> ticks{};
    /// Invisible; its bounding box is the working point of the held tool.
    eng::Sprite* toolTip{};
    eng::Sprite* hint{};
    std::array<eng::Sprite*, 4> hintCircles{};
    std::array<eng::Sprite*, 4> stains{};
    std::array<eng::Sprite*, 4> wounds{};
    std::array<eng::Sprite*, 4> plaques{};
    std::array<eng::Sprite*, 4> bandages{};
    std::array<skel::SkeletonAnimation*, 4> germs{};
    eng::Sprite* toolLight{};
    eng::ParticleSystem* toolSmoke{};
    eng::Sprite* toolSpark{};
    Setting_panel* settingsPanel{};
    /// Candidate places of the targets: stains and bandages (A), plaques (B), germs (C);
    /// entries 1 to 5 are used, 1 to 3 hold targets.
    std::array<eng::Vec2, 20> placesA{};
    std::array<eng::Vec2, 20> placesB{};
    std::array<eng::Vec2, 20> placesC{};
    /// Targets finished with each tool, 0 to 3.
    std::array<int32_t, 5> finishedCounts{};
    /// 0 when no tool is held, else 1 to 4.
    int32_t heldTool{};
    /// Id of the looping tool sound, 0 when none.
    uint32_t toolSound{};
    bool draggingMagnifier{};
    /// The touch in GL coordinates, kept for the pixel test of the tray tools.
    eng::Vec2 touchPointGL{};

    static Find_View* create() { return SceneSkeleton::create<Find_View>(); }
    /// A scene holding a new germ hunt.
    static eng::Scene* scene() { return SceneSkeleton::scene<Find_View>(); }
    const char* typeName() const override { return "Find_View"; }

    /// Builds the room, shuffles the targets' places and wires input.
    bool init() override;

    /// Shows the held tool's hint (top left, rocking) and rings on its still visible targets.
    void SetHint();
    /// With all four ticks showing (tag 1), the Next button starts pulsing forever.
    void Complet();
    /// Asks the host for a full-screen ad and moves on to the decoration studio at once.
    void Next();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: full-screen ad, all effects stopped, "tap.mp3", patient selection.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    Find_View() = default;

  private:
    void buildTargets();
    void buildTools();
    void treat(int i);
    void finishTarget(int tool, eng::Vec2 where);
    bool inView(const eng::Node* node) const;
};
