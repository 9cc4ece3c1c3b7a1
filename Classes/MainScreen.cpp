/*
 * Builds the title screen, starts its entrance and idle animations, and turns touches into scene
 * changes, host requests and mute toggles. Each touch is first converted into touchPoint, which
 * hit compares with a node's box; onTouchBegan then runs the first branch whose conditions hold.
 * Several branches use a node's count of running actions as a busy flag, so giving such a node
 * another lasting action in init changes when it can be tapped. The mute flags are globals in
 * which true means muted: init applies them and the taps flip them. Play and the album change the
 * scene from a callback at the end of the button's pulse.
 */
#include "MainScreen.h"

#include "AlbumScreen.h"
#include "AppDelegate.h"
#include "Globals.h"
#include "HostBridge.h"
#include "LevelScreen.h"
#include "ParentGate.h"
#include "ParentSettings.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Random.h"
#include "eng/nodes/Sprite.h"
#include "eng/particles/ParticleSystem.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

using namespace eng;

namespace {

void play(const char* file) {
    AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// rotate by 10, -10, -10, 10 degrees, 0.3 s each: the wobble of the title and the apps button.
Sequence* wobble() {
    // The turns add up to 0 (the angle goes 10, 0, -10, 0), so repeating the wobble forever never
    // leaves the node tilted.
    return Sequence::create(RotateBy::create(0.3, 10), RotateBy::create(0.3, -10), RotateBy::create(0.3, -10),
                            RotateBy::create(0.3, 10));
}

}  // namespace

// Everything placed here shares z 0, so the order of the calls in init is the drawing order, later
// sprites in front.
Sprite* MainScreen::place(const char* file, Vec2 at) {
    Sprite* s = Sprite::create(file);
    s->setPosition(at);
    addChild(s, 0);
    return s;
}

bool MainScreen::init() {
    if (!Layer::init()) return false;
    // In the tall layout the sound button, for example, sits at y 165 - 120 = 45.
    bottomOffset = isIphone5 ? 120 : 0;
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    const auto P = static_cast<float>(Iphone_Pos);
    const auto B = static_cast<float>(bottomOffset);

    background = place("Mainscreen_Background.png", Vec2(W / 2, H / 2));
    background->setScale(dsx, dsy);
    blackBackground = place("Mainscreen_Blackbackground.png", Vec2(W / 2, H / 2));
    blackBackground->setScale(dsx, dsy);
    light1 = place("Mainscreen_Light1.png", Vec2(600, 910 + P));

    // Added before the table, which is therefore drawn in front of the dentist.
    character = mHelper::createAnimation("Main_screen.json", "Main_screen.atlas", 1.0f);
    character->setPosition(560, 50);
    character->setScale(0.85f);
    character->setAnimation(0, "Idle", true);
    addChild(character, 0);

    moreApps = place("More_apps.png", Vec2(710, 970 + P));
    moreApps->setScale(0.8f);
    titleRays = place("Tittle_Rays.png", Vec2(407.46f, 786.55f + P));
    titleRays->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The rays stay invisible until the title has grown in; a delayed action below reveals them.
    titleRays->setOpacity(0);
    title = place("Tittle.png", Vec2(350.03f, 995 + P));
    // The anchor near the top edge makes the title swing as if hung from there. It starts at scale
    // 0 for the grow-in.
    title->setAnchorPoint(Vec2(0.5f, 0.9f));
    title->setScale(0);
    light2 = place("Mainscreen_Light2.png", Vec2(W / 2, H + 180 + P));
    table = place("MainScreen_Table.png", Vec2(W / 2, 145 - B));
    table->setScale(dsx, dsy);
    playButton = place("Mainscreen_Playbutton.png", Vec2(154.88f, 247.93f - B));
    // Height 0 at first: the button unfolds vertically in the entrance action below.
    playButton->setScale(dsx, 0);
    soundButton = place("Sound.png", Vec2(385, 165 - B));
    soundButton->setScale(dsx, dsy);
    musicButton = place("Music.png", Vec2(599.65f, 165 - B));
    musicButton->setScale(dsx, dsy);
    albumButton = place("Album_Button.png", Vec2(80, 955 + P));
    albumButton->setScale(0.8f);

    const Size button = playButton->getContentSize();
    // The twinkle and the shadow are children of the button, placed in its own coordinates, so
    // they move and scale with it. The shadow's z of -1 puts it behind the button's picture.
    ParticleSystem* twinkle = ParticleSystem::create("Teeth_Clean.plist");
    twinkle->setPosition(button.width - 40, button.height - 26);
    playButton->addChild(twinkle, 0);
    playShadow = Sprite::create("Mainscreen_PlayShadow.png");
    playShadow->setPosition(131.46f, 131.62f);
    playButton->addChild(playShadow, -1);

    // The pause is drawn once per build; every repetition waits the same.
    const double pause = morePause(Random::next32());
    // A host with no page of other apps: no button that wobbles for taps and does nothing.
    if (HostBridge::offersOtherApps())
        moreApps->runAction(RepeatForever::create(
            Sequence::create(wobble(), RotateBy::create(1.2, 360), DelayTime::create(pause))));
    else
        moreApps->setVisible(false);
    titleRays->runAction(RepeatForever::create(RotateBy::create(4.0, 360)));
    // The title's grow-in ends at 0.2 + 0.5 = 0.7 s, and at that moment this zero-length fade
    // shows the rays at once. It is a separate action because the endless rotation never finishes.
    titleRays->runAction(Sequence::create(DelayTime::create(0.7), FadeTo::create(0.0, 255)));
    // The wobble and the grow-in run side by side, so the title has two running actions for the
    // first 0.7 s and one afterwards. The title's tap test waits for that count of one.
    title->runAction(RepeatForever::create(wobble()));
    title->runAction(
        Sequence::create(DelayTime::create(0.2), EaseBackOut::create(ScaleTo::create(0.5, 1.0f))));
    play("title.mp3");
    playButton->runAction(
        Sequence::create(DelayTime::create(0.4), EaseBackOut::create(ScaleTo::create(0.5, 1.0f, 1.0f))));

    // The flag picks both the picture and the volume, so a rebuilt screen shows the state the
    // player left. Unmuting goes back to the level from ParentSettings, not to a fixed one.
    if (isSoundOnOff) {
        soundButton->setTexture("mute.png");
        AudioEngine::setEffectsVolume(0.0f);
    } else {
        soundButton->setTexture("Sound.png");
        AudioEngine::setEffectsVolume(ParentSettings::effectsVolume());
    }
    if (isMusicOnOff) {
        musicButton->setTexture("musicoff.png");
        AudioEngine::setBackgroundMusicVolume(0.0f);
    } else {
        musicButton->setTexture("Music.png");
        AudioEngine::setBackgroundMusicVolume(ParentSettings::musicVolume());
    }

    // The whole layer is squeezed to 0.75 in height, and the backgrounds and the table are
    // stretched by 1.35 to make up for it: 0.75 * 1.35 = 1.0125, about full height again.
    if (isIphone5) {
        setScaleY(0.75f);
        background->setScaleY(1.35f);
        blackBackground->setScaleY(1.35f);
        table->setScale(dsx, dsy * 1.35f);
        table->setPosition(W / 2, 145 - B);
    }
    SceneSkeleton::wireInput(this);
    return true;
}

void MainScreen::GotoPlay() {
    mHelper::showFullScreenAd();
    Director::getInstance()->replaceScene(LevelScreen::scene());
}

void MainScreen::GototMore() {
    // A grown-up's decision: the page opens only behind the parent gate.
    ParentGate::open([] { mHelper::MoreApps(); });
}

bool MainScreen::hit(const Node* node) const {
    // The visibility test keeps the hidden other-apps button from taking taps where the host
    // offers no such page.
    return node && node->isVisible() && node->getBoundingBox().containsPoint(touchPoint);
}

bool MainScreen::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    const float dsx = DesignScaleX(), dsy = DesignScaleY();
    const float pressX = DesignScaled(0.8, dsx), pressY = DesignScaled(0.8, dsy);
    auto pulse = [] { return Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)); };

    // The boxes may overlap, so the order of the branches decides who gets the touch. A busy album
    // button swallows it, whereas a busy title, sound or music button lets the test go on to the
    // branches after it.
    if (hit(albumButton)) {
        // Before the title: the book sits over the title's corner.
        if (albumButton->getNumberOfRunningActions() > 0) return true;
        play("tap.mp3");
        // The button rests at 0.8, so a press to 0.8 of that is 0.64. The album opens when the
        // pulse ends, after 0.4 s.
        albumButton->runAction(Sequence::create(
            ScaleTo::create(0.2, 0.64f), ScaleTo::create(0.2, 0.8f),
            CallFunc::create([] { Director::getInstance()->replaceScene(AlbumScreen::scene()); })));
    } else if (hit(title) && title->getNumberOfRunningActions() == 1) {
        // Only the endless wobble runs: the grow-in is over and no earlier tap still plays.
        play("title.mp3");
        // The closing delay changes nothing visible; it keeps the action count at two for 0.3 +
        // 0.3 + 0.78 = 1.38 s, during which further taps on the title are ignored.
        title->runAction(
            Sequence::create(ScaleTo::create(0.3, DesignScaled(1.25, dsx), DesignScaled(1.15, dsy)),
                             ScaleTo::create(0.3, dsx, dsy), DelayTime::create(0.78)));
    } else if (hit(playButton)) {
        play("click.mp3");
        playButton->runAction(Sequence::create(ScaleTo::create(0.2, pressX, pressY),
                                               ScaleTo::create(0.2, dsx, dsy),
                                               CallFunc::create([this] { GotoPlay(); })));
    } else if (hit(moreApps)) {
        play("tap.mp3");
        moreApps->runAction(Sequence::create(ScaleTo::create(0.2, pressX, pressY),
                                             ScaleTo::create(0.2, dsx, dsy),
                                             CallFunc::create([this] { GototMore(); })));
    } else if (hit(soundButton) && soundButton->getNumberOfRunningActions() == 0) {
        play("tap.mp3");  // before the toggle: heard when muting, silent when unmuting
        // While the 0.4 s pulse runs the button counts as busy, so a quick double tap toggles
        // once.
        soundButton->runAction(pulse());
        // Picture, volume and flag must change together, since init rebuilds the first two from
        // the flag alone.
        if (isSoundOnOff) {
            soundButton->setTexture("Sound.png");
            AudioEngine::setEffectsVolume(ParentSettings::effectsVolume());
            isSoundOnOff = false;
        } else {
            soundButton->setTexture("mute.png");
            AudioEngine::setEffectsVolume(0.0f);
            isSoundOnOff = true;
        }
    } else if (hit(musicButton) && musicButton->getNumberOfRunningActions() == 0) {
        // Follows the effects volume, not the music's, so this tap sounds the same whether music
        // is going on or off.
        play("tap.mp3");
        musicButton->runAction(pulse());
        if (isMusicOnOff) {
            musicButton->setTexture("Music.png");
            isMusicOnOff = false;
            AudioEngine::setBackgroundMusicVolume(ParentSettings::musicVolume());
        } else {
            musicButton->setTexture("musicoff.png");
            AudioEngine::setBackgroundMusicVolume(0.0f);
            isMusicOnOff = true;
        }
    } else if (hit(character) && character->getNumberOfRunningActions() == 0) {
        play("tap.mp3");
        character->runAction(DelayTime::create(3.33));  // only marks the dentist busy
        character->clearTracks();
        // Tap plays once, and Idle is queued behind it on the same track, so the dentist returns
        // to the loop without any timer here.
        character->setAnimation(0, "Tap", false);
        character->addAnimation(0, "Idle", true);
    }
    return true;
}

void MainScreen::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void MainScreen::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void MainScreen::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {
    play("tap.mp3");
    // If the application object is not an AppDelegate, the cast gives null and only the tap sound
    // is heard. The screen itself stays in place either way.
    if (auto* app = dynamic_cast<AppDelegate*>(Application::getInstance())) app->ExitPopUp();
}
