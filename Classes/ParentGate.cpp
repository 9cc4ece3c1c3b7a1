#include "ParentGate.h"

#include <utility>

#include "Globals.h"
#include "ParentSettings.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Random.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Sprite.h"

using namespace eng;

namespace {

// Layout on the panel, design units from the window centre.
constexpr float kSumY = 150;
constexpr float kRow1Y = 10;
constexpr float kRow2Y = -106;
constexpr float kKeyStep = 106;
constexpr float kKeyScale = 0.85f;  // 102 units across
// x of the sum's pictures: tens and units of the first number, plus, the second, equals, slots.
constexpr float kSumX[] = {-218, -170, -116, -62, -14, 44, 116, 196};
constexpr float kSlotY = kSumY + 4;
constexpr int kLowest = 10;  // the numbers of the sum: 10 to 49
constexpr int kRange = 40;

// The last sum's answer, so that the next one always differs (across openings too).
int lastAnswer = -1;

std::string digitPicture(int d) {
    return "Gate_Num" + std::to_string(d) + ".png";
}

void emitState(const char* state) {
    if (Trace::enabled()) Trace::emit("gate", {{"state", state}});
}

}  // namespace

ParentGate* ParentGate::current() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* gate = dynamic_cast<ParentGate*>(child); gate && !gate->closing_) return gate;
    return nullptr;
}

ParentGate* ParentGate::open(std::function<void()> passed) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || current()) return nullptr;
    ParentGate* gate = create();
    if (!gate) return nullptr;
    gate->passed_ = std::move(passed);
    scene->addChild(gate, kZ);
    emitState("open");
    return gate;
}

bool ParentGate::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 c(win.width / 2, win.height / 2);

    Sprite* dim = Sprite::create("Papup_Background.png");
    dim->setPosition(c);
    dim->setScale(win.width / 768.0f, win.height / 1024.0f);
    dim->setOpacity(0);
    dim->runAction(FadeTo::create(0.2, 255));
    addChild(dim, 0);

    panel_ = Sprite::create("Popup.png");
    panel_->setPosition(c);
    addChild(panel_, 1);
    // Everything else sits on the panel, in its own space (origin at its lower left), so the
    // panel's opening scale carries it.
    const Size ps = panel_->getContentSize();
    const Vec2 mid(ps.width / 2, ps.height / 2);
    auto put = [this](const std::string& file, Vec2 at, int z = 1) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        panel_->addChild(s, z);
        return s;
    };
    Sprite* lock = put("Parent_Lock.png", mid + Vec2(0, ps.height / 2));
    lock->setScale(0.7f);
    closeButton_ = put("Popup_close.png", Vec2(ps.width - 15, ps.height - 15), 2);
    put("Gate_Plus.png", mid + Vec2(kSumX[2], kSumY));
    put("Gate_Equals.png", mid + Vec2(kSumX[5], kSumY));
    for (size_t i = 0; i < 4; ++i) {
        const float x = kSumX[i < 2 ? i : i + 1];
        sumDigits_[i] = put(digitPicture(0), mid + Vec2(x, kSumY));
    }
    for (size_t i = 0; i < 2; ++i) {
        slots_[i] = put("Gate_Slot.png", mid + Vec2(kSumX[6 + i], kSlotY));
        typed_[i] = put(digitPicture(0), mid + Vec2(kSumX[6 + i], kSlotY), 2);
        typed_[i]->setVisible(false);
    }
    for (size_t k = 0; k < keys_.size(); ++k) {
        const float x = (static_cast<float>(k % 5) - 2.0f) * kKeyStep;
        const float y = k < 5 ? kRow1Y : kRow2Y;
        keys_[k] = put("Gate_Key" + std::to_string(kKeyDigits[k]) + ".png", mid + Vec2(x, y));
        keys_[k]->setScale(kKeyScale);
        keys_[k]->setTag(kKeyDigits[k]);
    }
    newSum();

    // On a tall screen the design space is stretched upwards: the panel takes the tall layout's
    // squeeze itself (the gate sits on the scene, above the squeezed layer), so keys stay round.
    panel_->setScale(0);
    panel_->runAction(EaseBackOut::create(ScaleTo::create(0.25, 1.0f, isIphone5 ? 0.75f : 1.0f)));
    SceneSkeleton::wireInput(this);
    return true;
}

void ParentGate::newSum() {
    int answer = 0;
    do {
        first_ = kLowest + static_cast<int>(Random::below(kRange));
        second_ = kLowest + static_cast<int>(Random::below(kRange));
        answer = first_ + second_;
    } while (answer == lastAnswer);
    lastAnswer = answer;
    const int digits[4] = {first_ / 10, first_ % 10, second_ / 10, second_ % 10};
    for (size_t i = 0; i < 4; ++i) sumDigits_[i]->setTexture(digitPicture(digits[i]));
    entered_ = 0;
    typedValue_ = 0;
    for (Sprite* t : typed_) t->setVisible(false);
}

bool ParentGate::hit(const Node* node) const {
    if (!node || !node->isVisible()) return false;
    return node->getBoundingBox().containsPoint(panel_->convertToNodeSpace(convertToWorldSpace(touchPoint)));
}

bool ParentGate::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (closing_ || panel_->getNumberOfRunningActions() > 0) return true;  // opening: not yet
    if (hit(closeButton_)) {
        AudioEngine::playEffect("tap.mp3");
        close("closed");
        return true;
    }
    if (locked_ || slots_[0]->getNumberOfRunningActions() > 0) return true;  // a wrong answer shakes
    for (size_t k = 0; k < keys_.size(); ++k) {
        if (hit(keys_[k])) {
            press(k);
            break;
        }
    }
    return true;  // every touch stops here while the gate is open
}

void ParentGate::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void ParentGate::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void ParentGate::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {}

void ParentGate::press(size_t key) {
    // The same sound and bounce for every key: nothing tells right from wrong.
    AudioEngine::playEffect("tap.mp3");
    Sprite* k = keys_[key];
    k->stopAllActions();
    k->setScale(kKeyScale);
    k->runAction(
        Sequence::create(ScaleTo::create(0.08, kKeyScale * 0.85f), ScaleTo::create(0.08, kKeyScale)));
    const int digit = kKeyDigits[key];
    typed_[static_cast<size_t>(entered_)]->setTexture(digitPicture(digit));
    typed_[static_cast<size_t>(entered_)]->setVisible(true);
    typedValue_ = typedValue_ * 10 + digit;
    if (++entered_ < 2) return;
    if (typedValue_ == first_ + second_) {
        close("passed");
        return;
    }
    wrongAnswer();
}

void ParentGate::wrongAnswer() {
    ++wrong_;
    emitState("wrong");
    // The slots shake and empty; calmer effects shake less far and more slowly.
    const bool calm = ParentSettings::calmEffects();
    const float d = calm ? 4.0f : 10.0f;
    const double step = calm ? 0.12 : 0.05;
    for (size_t i = 0; i < 2; ++i) {
        for (Sprite* s : {slots_[i], typed_[i]}) {
            s->runAction(Sequence::create(MoveBy::create(step, Vec2(d, 0)),
                                          MoveBy::create(2 * step, Vec2(-2 * d, 0)),
                                          MoveBy::create(step, Vec2(d, 0))));
        }
    }
    slots_[0]->runAction(Sequence::create(DelayTime::create(4 * step), CallFunc::create([this] {
                                              if (wrong_ >= kTries) {
                                                  locked_ = true;
                                                  emitState("locked");
                                                  for (Sprite* k : keys_) k->setOpacity(110);
                                                  for (Sprite* t : typed_) t->setVisible(false);
                                              } else {
                                                  newSum();
                                              }
                                          })));
}

void ParentGate::close(const char* state) {
    if (closing_) return;
    closing_ = true;
    emitState(state);
    const bool passed = std::string(state) == "passed";
    std::function<void()> then = passed ? std::move(passed_) : std::function<void()>{};
    passed_ = {};
    // Gone at once, so the decision's own screen (or the next gate) can open this frame.
    retain();
    removeFromParentAndCleanup(true);
    if (then) then();
    release();
}
