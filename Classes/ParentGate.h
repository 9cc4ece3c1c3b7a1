// The parent gate: the one check before every grown-up decision (other apps, deleting photos,
// the parent corner, leaving the rest). Drawn by the game, the same on every platform: a sum
// of two numbers from 10 to 49 and a keypad of ten digits; the grown-up taps the two digits of
// the sum. The sum is drawn from the engine's Random each time the gate opens and after a wrong
// answer, never the same as the one before. Two wrong answers lock the keys until the gate is
// closed and opened again, so a child tapping at random passes about once in fifty openings.
// Nothing tells a child what worked: every key sounds the same, a wrong answer only clears the
// slots, and there is no sound of success (the gate closes and the decision happens).
//
// The gate sits on the running scene above its layer (so the tall layout's squeeze does not
// reach it) and swallows every touch while it is open: a tap off the panel does nothing, the
// cross closes it. It reports "gate" events (state "open", "wrong", "locked", "passed",
// "closed") to the event log. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}

class ParentGate : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    /// Digits of the keypad, in the order of the keys (two rows of five).
    static constexpr std::array<int, 10> kKeyDigits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    /// Wrong answers before the keys lock.
    static constexpr int kTries = 2;
    /// z of the gate on its scene: above everything a scene shows.
    static constexpr int kZ = 1000;

    /// Opens a gate over the running scene; passed runs once the right answer is tapped (after
    /// the gate has gone), never otherwise. Returns the gate (owned by the scene), or null when
    /// there is no running scene or a gate is already open there.
    static ParentGate* open(std::function<void()> passed);
    /// The gate open on the running scene, or null.
    static ParentGate* current();

    static ParentGate* create() { return SceneSkeleton::create<ParentGate>(); }
    const char* typeName() const override { return "ParentGate"; }
    bool init() override;

    /// The sum's two numbers now (for the dump reader's benefit they are also its pictures).
    int first() const { return first_; }
    int second() const { return second_; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// Does nothing: the scene below handles the back key.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    ParentGate() = default;

  private:
    void newSum();
    void press(size_t key);
    void wrongAnswer();
    void close(const char* state);
    bool hit(const eng::Node* node) const;

    std::function<void()> passed_;
    eng::Sprite* panel_{};
    eng::Sprite* closeButton_{};
    std::array<eng::Sprite*, 10> keys_{};
    std::array<eng::Sprite*, 4> sumDigits_{};  // tens and units of the first, then the second
    std::array<eng::Sprite*, 2> slots_{};
    std::array<eng::Sprite*, 2> typed_{};
    int first_ = 0;
    int second_ = 0;
    int entered_ = 0;  // digits typed for the current sum
    int typedValue_ = 0;
    int wrong_ = 0;
    bool locked_ = false;
    bool closing_ = false;
};
