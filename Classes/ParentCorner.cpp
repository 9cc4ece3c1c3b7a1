// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "ParentCorner.h"

#include <string>

#include "Globals.h"
#include "ParentSettings.h"
#include "PhotoAlbum.h"
#include "RestTimer.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Trace.h"
#include "eng/nodes/Sprite.h"

using namespace eng;

namespace {

// Rows on the board, design units from its centre.
constexpr float kMusicY = 360, kEffectsY = 180, kRestY = 0, kCalmY = -180, kBinY = -360;
// The four choices stand at x = -110, 2, 114 and 226, each kRestStep to the right of the one
// before.
constexpr float kRestX0 = -110, kRestStep = 112;
constexpr float kIconX = -230;
constexpr float kBarX0 = -110, kBarStep = 70;
constexpr float kChoiceScale = 0.85f;

void tap() {
    AudioEngine::playEffect("tap.mp3");
}

}  // namespace

ParentCorner* ParentCorner::open() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // An open corner is a direct child of the scene, so looking one level deep is enough to refuse
    // a second one.
    for (Node* child : scene->getChildren())
        if (dynamic_cast<ParentCorner*>(child)) return nullptr;
    ParentCorner* corner = create();
    if (!corner) return nullptr;
    scene->addChild(corner, kZ);
    if (Trace::enabled()) Trace::emit("corner", {{"open", true}});
    return corner;
}

bool ParentCorner::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 c(win.width / 2, win.height / 2);
    Sprite* dim = Sprite::create("Papup_Background.png");
    dim->setPosition(c);
    dim->setScale(win.width / 768.0f, win.height / 1024.0f);
    addChild(dim, 0);

    board_ = Sprite::create("Corner_Board.png");
    board_->setPosition(c);
    // The corner is for grown-ups and sits above the squeezed layer: it squeezes itself on tall
    // screens, and fits a landscape window's height.
    const float fitY = std::min(1.0f, (win.height - 40) / 1000.0f);
    // fitY is 1 for heights of 1040 and more; a window 768 high gives (768 - 40) / 1000 = 0.728.
    // The extra 0.75 goes to the vertical scale alone.
    board_->setScale(fitY, fitY * (isIphone5 ? 0.75f : 1.0f));
    addChild(board_, 1);
    const Size bs = board_->getContentSize();
    const Vec2 mid(bs.width / 2, bs.height / 2);
    // Places a picture by its offset from the board's centre and hangs it on the board, so the
    // board's scale carries it. board_ must exist before the first call.
    auto put = [this, mid](const std::string& file, Vec2 at, float scale = 1.0f) {
        Sprite* s = Sprite::create(file);
        s->setPosition(mid + at);
        s->setScale(scale);
        board_->addChild(s, 1);
        return s;
    };
    closeButton_ = put("Popup_close.png", Vec2(bs.width / 2 - 20, bs.height / 2 - 20));
    put("Music.png", Vec2(kIconX, kMusicY), 0.8f);
    put("Sound.png", Vec2(kIconX, kEffectsY), 0.8f);
    for (size_t i = 0; i < 5; ++i) {
        const float x = kBarX0 + kBarStep * static_cast<float>(i);
        // Bars grow from the quietest to the loudest, standing on one line.
        const float h = 0.55f + 0.1125f * static_cast<float>(i);
        // The first bar has h = 0.55 and is lowered by 55 * 0.45 = 24.75; the last has h = 1 and
        // is not lowered.
        musicBars_[i] = put("Corner_BarOff.png", Vec2(x, kMusicY - 55 * (1 - h)));
        musicBars_[i]->setScaleY(h);
        effectsBars_[i] = put("Corner_BarOff.png", Vec2(x, kEffectsY - 55 * (1 - h)));
        effectsBars_[i]->setScaleY(h);
    }
    put("Corner_Rest.png", Vec2(kIconX, kRestY), 0.8f);
    // A provisional place: showSteps moves this mark, and calmPick_ too, onto the stored choice at
    // the end of init.
    restPick_ = put("Corner_Pick.png", Vec2(kRestX0, kRestY), kChoiceScale);
    for (size_t i = 0; i < restChoices_.size(); ++i)
        restChoices_[i] = put("Corner_Time" + std::to_string(ParentSettings::kRestChoices[i]) + ".png",
                              Vec2(kRestX0 + kRestStep * static_cast<float>(i), kRestY), kChoiceScale);
    calmPick_ = put("Corner_Pick.png", Vec2(0, kCalmY), kChoiceScale);
    lively_ = put("Corner_Lively.png", Vec2(-90, kCalmY), kChoiceScale);
    calm_ = put("Corner_Calm.png", Vec2(90, kCalmY), kChoiceScale);
    binAll_ = put("Album_BinAll.png", Vec2(0, kBinY), kChoiceScale);
    showSteps();
    SceneSkeleton::wireInput(this);
    return true;
}

// Redraws the board from what ParentSettings and PhotoAlbum now hold, not from the touch, so it
// shows the values really kept. Bar i is lit when i < step: step 3 lights bars 0, 1 and 2. It
// needs every sprite that init makes.
void ParentCorner::showSteps() {
    for (size_t i = 0; i < 5; ++i) {
        const bool musicOn = static_cast<int>(i) < ParentSettings::musicStep();
        const bool effectsOn = static_cast<int>(i) < ParentSettings::effectsStep();
        musicBars_[i]->setTexture(musicOn ? "Corner_BarOn.png" : "Corner_BarOff.png");
        effectsBars_[i]->setTexture(effectsOn ? "Corner_BarOn.png" : "Corner_BarOff.png");
    }
    for (size_t i = 0; i < restChoices_.size(); ++i)
        if (ParentSettings::kRestChoices[i] == ParentSettings::restMinutes())
            restPick_->setPosition(restChoices_[i]->getPosition());
    // The mark follows the grown-up's own choice; calmEffects would also be true when just the
    // platform asks for less motion.
    calmPick_->setPosition((ParentSettings::calmChosen() ? calm_ : lively_)->getPosition());
    binAll_->setOpacity(PhotoAlbum::photos().empty() ? 110 : 255);
}

// touchPoint is in the corner's space, so it goes through world space into the board's, where the
// bounding boxes of the board's direct children lie. A node with another parent would be compared
// in the wrong space.
bool ParentCorner::hit(const Node* node) const {
    if (!node || !node->isVisible()) return false;
    return node->getBoundingBox().containsPoint(board_->convertToNodeSpace(convertToWorldSpace(touchPoint)));
}

// Removal may free the corner, so the caller must return without using a member afterwards.
void ParentCorner::close() {
    if (Trace::enabled()) Trace::emit("corner", {{"open", false}});
    removeFromParentAndCleanup(true);
}

bool ParentCorner::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (hit(closeButton_)) {
        tap();
        close();
        return true;
    }
    // A touch that misses the cross disarms the bin before anything else, and wasArmed keeps the
    // earlier state for this touch. Bin, bar, bin therefore ends with the bin armed again and the
    // photos still there; only two bin taps in a row remove them.
    const bool wasArmed = binArmed_;
    binArmed_ = false;
    binAll_->stopAllActions();
    // Stopping the shake can leave the bin tilted part-way, so its angle is set back.
    binAll_->setRotation(0);
    for (size_t i = 0; i < 5; ++i) {
        if (hit(musicBars_[i])) {
            // Bar 0 gives step 1, so no bar turns the music off; bar 3 gives step 4, a volume of
            // 0.16.
            ParentSettings::setMusicStep(static_cast<int>(i) + 1);
            tap();
        } else if (hit(effectsBars_[i])) {
            ParentSettings::setEffectsStep(static_cast<int>(i) + 1);
            tap();  // at the new level, so the grown-up hears it
        }
    }
    for (size_t i = 0; i < restChoices_.size(); ++i)
        if (hit(restChoices_[i])) {
            tap();
            ParentSettings::setRestMinutes(ParentSettings::kRestChoices[i]);
            RestTimer::reset();  // the minutes count from the choice
        }
    if (hit(lively_)) {
        tap();
        ParentSettings::setCalmChosen(false);
    } else if (hit(calm_)) {
        tap();
        ParentSettings::setCalmChosen(true);
    } else if (hit(binAll_) && !PhotoAlbum::photos().empty()) {
        tap();
        if (wasArmed) {
            PhotoAlbum::removeAll();
        } else {
            binArmed_ = true;
            // One shake takes 0.08 + 0.16 + 0.08 = 0.32 seconds and ends upright, so the repeat
            // joins without a jump. It runs until the next touch stops it.
            binAll_->runAction(RepeatForever::create(Sequence::create(
                RotateTo::create(0.08, 8), RotateTo::create(0.16, -8), RotateTo::create(0.08, 0))));
        }
    }
    showSteps();
    return true;
}

void ParentCorner::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void ParentCorner::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void ParentCorner::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {}
