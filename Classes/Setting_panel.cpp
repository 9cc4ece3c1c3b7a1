#include "Setting_panel.h"

#include "Globals.h"
#include "HostBridge.h"
#include "LevelScreen.h"
#include "ParentCorner.h"
#include "ParentGate.h"
#include "ParentSettings.h"
#include "PhotoAlbum.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/nodes/Menu.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/renderer/Renderer.h"
#include "mHelper.h"

using namespace eng;

namespace {

enum Tag {
    kGear = 1001,
    kHome = 1002,
    kSound = 1003,
    kShare = 1004,
    kMusic = 1005,
    kCamera = 1006,
    kLock = 1007
};

// The parent corner's lock: small (it is for grown-ups), under the gear while the row is open.
constexpr double kLockScale = 0.6;
constexpr float kLockDrop = 105;

// The unfolding row: each item's pause before it starts and its jump step d (design units).
// Four jumps of d carry it 4 x d to the right of the gear: 100 apart, so that at 0.8 of their
// 128 units (a painted disc of 96) no item covers another, and the last stays clear of the
// button in the top-right corner (the next button, the studio's drawing button) in both layouts.
struct RowStep {
    Tag tag;
    double pause;
    float d;
};
constexpr RowStep kRow[] = {
    {kCamera, 0.05, 125}, {kShare, 0.05, 100}, {kMusic, 0.1, 75}, {kSound, 0.15, 50}, {kHome, 0.2, 25},
};
// The items' scale at rest, times the design factors, in every layout.
constexpr double kRestScale = 0.8;

constexpr float kJumpHeight = 25;
constexpr double kJumpTime = 0.2;
constexpr double kPulseStep = 0.2;

}  // namespace

bool Setting_panel::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    const auto P = static_cast<float>(Iphone_Pos);
    landscape = win.width > win.height;

    auto make = [this](const char* picture, int tag) {
        MenuItemImage* item =
            MenuItemImage::create(picture, picture, [this](Ref* sender) { menuItemFunction(sender); });
        item->setTag(tag);
        return item;
    };
    gear = make("Setting.png", kGear);
    home = make("Level.png", kHome);
    sound = make("Sound.png", kSound);
    music = make("Music.png", kMusic);
    share = make("Share.png", kShare);
    camera = make("Setting_Camera.png", kCamera);
    lock = make("Parent_Lock.png", kLock);

    gearAt = landscape ? Vec2(-480 * dsx, 310 * dsy) : Vec2(-335 * dsx, 460 * dsy + P);
    if (isIphone5) gearAt = Vec2(-325 * dsx, 450 * dsy + P);
    for (MenuItemImage* item : {gear, home, sound, music, share, camera}) {
        item->setPosition(gearAt);
        item->setScale(DesignScaled(kRestScale, dsx), DesignScaled(kRestScale, dsy));
    }
    lock->setPosition(gearAt - Vec2(0, kLockDrop * dsy));
    lock->setScale(DesignScaled(kLockScale, dsx), DesignScaled(kLockScale, dsy));
    // The gear goes in last so that it draws over the folded row.
    menu = Menu::createWithArray({home, sound, music, share, camera, lock, gear});
    addChild(menu);

    if (isSoundOnOff) {
        sound->setNormalImage("mute.png");
        sound->setSelectedImage("mute.png");
        AudioEngine::setEffectsVolume(0.0f);
    } else {
        sound->setNormalImage("Sound.png");
        sound->setSelectedImage("Sound.png");
        AudioEngine::setEffectsVolume(ParentSettings::effectsVolume());
    }
    if (isMusicOnOff) {
        AudioEngine::setBackgroundMusicVolume(0.0f);
        music->setNormalImage("musicoff.png");
        music->setSelectedImage("musicoff.png");
    } else {
        music->setNormalImage("Music.png");
        music->setSelectedImage("Music.png");
        AudioEngine::setBackgroundMusicVolume(ParentSettings::musicVolume());
    }
    for (MenuItemImage* item : {home, sound, share, music, camera, lock}) {
        item->setEnabled(false);
        item->setVisible(false);
    }

    // Keys only: the panel's buttons are served by its menu.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* e) {
        if (code == KeyCode::Back) onKeyReleased(code, e);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Setting_panel::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {}

float Setting_panel::averageScale() const {
    return (DesignScaleX() + DesignScaleY()) / 2.0f;
}

void Setting_panel::pulse(MenuItemImage* item, float first, float secondX, float secondY) {
    item->runAction(
        Sequence::create(ScaleTo::create(kPulseStep, first), ScaleTo::create(kPulseStep, secondX, secondY)));
}

void Setting_panel::pressPulse(MenuItemImage* item) {
    const float a = averageScale();
    if (isIphone5) {
        pulse(item, DesignScaled(1.2 * kRestScale, a), DesignScaled(kRestScale, DesignScaleX()),
              DesignScaled(kRestScale, DesignScaleY()));
    } else {
        pulse(item, a, DesignScaled(0.8, a), DesignScaled(0.8, a));
    }
}

void Setting_panel::menuItemFunction(Ref* sender) {
    if (sound->getNumberOfRunningActions() > 0) return;  // the row is moving or sound is pulsing
    AudioEngine::playEffect("tap.mp3");
    auto* item = dynamic_cast<MenuItemImage*>(sender);
    if (!item) return;
    const float a = averageScale();
    switch (item->getTag()) {
        case kGear:
            if (share->getNumberOfRunningActions() > 0) return;
            if (isIphone5) {
                pulse(gear, DesignScaled(1.2 * kRestScale, a), DesignScaled(kRestScale, DesignScaleX()),
                      DesignScaled(kRestScale, DesignScaleY()));
            } else {
                pulse(gear, DesignScaled(0.6, a), DesignScaled(0.8, a), DesignScaled(0.8, a));
            }
            if (open == 0) {
                unfold();
            } else {
                fold();
            }
            break;
        case kHome:
            AudioEngine::stopAllEffects();
            AudioEngine::playEffect("tap.mp3");
            home->stopAllActions();
            home->setScale(DesignScaled(0.8, a));
            pressPulse(home);
            mHelper::showFullScreenAd();
            Director::getInstance()->replaceScene(LevelScreen::scene());
            break;
        case kSound:
            pressPulse(sound);
            if (isSoundOnOff) {
                isSoundOnOff = false;
                sound->setNormalImage("Sound.png");
                sound->setSelectedImage("Sound.png");
                AudioEngine::setEffectsVolume(ParentSettings::effectsVolume());
            } else {
                isSoundOnOff = true;
                sound->setNormalImage("mute.png");
                sound->setSelectedImage("mute.png");
                AudioEngine::setEffectsVolume(0.0f);
            }
            break;
        case kMusic:
            pressPulse(music);
            if (isMusicOnOff) {
                isMusicOnOff = false;
                music->setNormalImage("Music.png");
                music->setSelectedImage("Music.png");
                AudioEngine::setBackgroundMusicVolume(ParentSettings::musicVolume());
            } else {
                isMusicOnOff = true;
                music->setNormalImage("musicoff.png");
                music->setSelectedImage("musicoff.png");
                AudioEngine::setBackgroundMusicVolume(0.0f);
            }
            break;
        case kShare:
            pressPulse(share);
            pictureOfTheScene(false);
            break;
        case kCamera:
            pressPulse(camera);
            pictureOfTheScene(true);
            break;
        case kLock:
            // The corner is a grown-up's: behind the parent gate.
            ParentGate::open([] { ParentCorner::open(); });
            break;
        default:
            break;
    }
}

// Each jump of the row is relative, so an item stopped part-way (the fold stops home, whose
// unfold ends 0.05 s after the busy lock frees) or still landing would end off its place; every
// item's last step therefore puts it exactly where its row ends: on the gear when folded, 4 x d
// to its right when unfolded, whatever the timing of the taps.
void Setting_panel::unfold() {
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    for (const RowStep& step : kRow) {
        auto* item = static_cast<MenuItemImage*>(menu->getChildByTag(step.tag));
        const float d = step.d * dsx;
        auto* jumps = Sequence::create(JumpBy::create(kJumpTime, Vec2(d, 0), kJumpHeight * dsy, 1),
                                       JumpBy::create(kJumpTime, Vec2(d, 0), -kJumpHeight * dsy, 1));
        item->runAction(Sequence::create(DelayTime::create(step.pause), Show::create(),
                                         Repeat::create(jumps, 2),
                                         MoveTo::create(0.0, gearAt + Vec2(4 * d, 0))));
    }
    for (MenuItemImage* item : {home, sound, music, share, camera}) item->setEnabled(true);
    lock->runAction(Sequence::create(DelayTime::create(0.3), Show::create(),
                                     CallFunc::create([this] { lock->setEnabled(open == 1); })));
    open = 1;
}

void Setting_panel::fold() {
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    for (MenuItemImage* item : {home, sound, music, share, camera, lock}) item->setEnabled(false);
    lock->stopAllActions();
    lock->setVisible(false);
    home->stopAllActions();
    if (isIphone5) {
        home->setScale(DesignScaled(kRestScale, dsx), DesignScaled(kRestScale, dsy));
    } else {
        home->setScale(DesignScaled(0.8, averageScale()));
    }
    for (const RowStep& step : kRow) {
        auto* item = static_cast<MenuItemImage*>(menu->getChildByTag(step.tag));
        const float d = -step.d * dsx;
        auto* jumps = Sequence::create(JumpBy::create(kJumpTime, Vec2(d, 0), kJumpHeight * dsy, 1),
                                       JumpBy::create(kJumpTime, Vec2(d, 0), -kJumpHeight * dsy, 1));
        item->runAction(Sequence::create(DelayTime::create(step.pause), Repeat::create(jumps, 2),
                                         MoveTo::create(0.0, gearAt)));
    }
    open = 0;
}

void Setting_panel::pictureOfTheScene(bool toAlbum) {
    Node* sceneLayer = getParent();
    if (!sceneLayer) return;
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* target = RenderTexture::create(
        static_cast<int>(win.width), static_cast<int>(win.height + static_cast<float>(Iphone_Pos)));
    if (!target) return;
    Renderer& renderer = *Director::getInstance()->getRenderer();
    target->begin();
    menu->setVisible(false);
    if (isIphone5) sceneLayer->setScale(0.885f);
    sceneLayer->visit(renderer);
    menu->setVisible(true);
    target->end();
    renderer.render();
    if (toAlbum) {
        // A picture saved to the device's album is kept in the game's own too (PhotoAlbum.h).
        HostBridge::saveImageForHost(target, [] {
            mHelper::saveImageToCameraRoll();
            PhotoAlbum::keepSavedImage();
        });
    } else {
        HostBridge::saveImageForHost(target, &mHelper::shareImage);
    }
    if (isIphone5) sceneLayer->setScale(1.0f, 0.75f);
}
