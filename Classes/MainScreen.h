// The title screen: the animated title with its rays over a dentist's table, the waving dentist,
// the Play button (to patient selection), the other-apps button (shown only where the host has a
// page of other apps to open) and the two mute buttons. Each
// build re-applies the mute flags to the audio engine. The back key asks for the exit dialog.
// Elements that are still animating ignore taps (their busy rule).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}
namespace skel {
class SkeletonAnimation;
}

class MainScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    eng::Sprite* background{};
    eng::Sprite* blackBackground{};
    eng::Sprite* table{};
    eng::Sprite* playButton{};
    eng::Sprite* playShadow{};
    eng::Sprite* light1{};
    eng::Sprite* light2{};
    eng::Sprite* title{};
    eng::Sprite* titleRays{};
    eng::Sprite* moreApps{};
    eng::Sprite* musicButton{};
    eng::Sprite* soundButton{};
    /// The photo book: opens the child's photo album.
    eng::Sprite* albumButton{};
    skel::SkeletonAnimation* character{};
    /// 120 in the tall layout, else 0: taken off the y of the bottom row.
    int32_t bottomOffset{};

    static MainScreen* create() { return SceneSkeleton::create<MainScreen>(); }
    /// A scene holding a new main screen.
    static eng::Scene* scene() { return SceneSkeleton::scene<MainScreen>(); }
    const char* typeName() const override { return "MainScreen"; }
    bool init() override;

    /// Asks the host for a full-screen ad, then opens patient selection at once.
    void GotoPlay();
    /// Asks the host for its other-apps page; the screen stays.
    void GototMore();
    /// The pause between two wobbles of the other-apps button for one 32-bit draw: 1.0 to 2.5 s.
    static double morePause(uint32_t draw) { return 1.0 + 1.5 * static_cast<double>(draw) / 4294967295.0; }

    /// Tries title, Play, other apps, sound, music, character, in that order; the first hit acts.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: "tap.mp3", then the host's exit dialog.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    MainScreen() = default;

  private:
    bool hit(const eng::Node* node) const;
    eng::Sprite* place(const char* file, eng::Vec2 at);
};
