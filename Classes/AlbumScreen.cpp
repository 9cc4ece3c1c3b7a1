/*
 * Builds and runs the photo album page. init() places the fixed nodes, then fillAlbum() reads the
 * photos from PhotoAlbum, makes one thumbnail for each and calls select(), which shows one photo
 * large and slides the strip. photos and thumbs share their indices, and shown points into both,
 * so a change to one list must be matched in the other. A touch acts on the buttons at once, but
 * on the photo or strip it is judged only when it ends, as a tap or a swipe.
 */
#include "AlbumScreen.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "ParentGate.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/nodes/Sprite.h"
#include "eng/renderer/Texture2D.h"
#include "mHelper.h"

using namespace eng;

namespace {

// Where things are, design units (the tall layout moves the top row up by Iphone_Pos and the
// strip down by the bottom offset, as the title screen does).
constexpr float kPhotoX = 384, kPhotoY = 575;
constexpr float kFrameDrop = 8;  // the frame's window sits 8 units above its centre
constexpr float kWindowW = 338, kWindowH = 524;
constexpr float kStripY = 150;
constexpr float kThumbStep = 120;  // between thumbnails, in the strip's own units
constexpr float kThumbScale = 0.85f;
constexpr float kThumbWindowW = 96, kThumbWindowH = 149, kThumbWindowRise = 3.5f;
constexpr float kButtonScale = 0.8f;
constexpr float kSwipe = 50;  // a move this long (design units) is a swipe, not a tap
constexpr int kFullViewZ = 50;

void tap() {
    AudioEngine::playEffect("tap.mp3");
}

// Both steps scale to fixed values, 0.64 and back to 0.8, so repeated presses cannot make a button
// drift in size. It suits only nodes that rest at kButtonScale.
Sequence* pressPulse() {
    return Sequence::create(ScaleTo::create(0.1, kButtonScale * 0.8f), ScaleTo::create(0.1, kButtonScale));
}

// Scale that fits a picture of size s into w x h.
float fit(Size s, float w, float h) {
    // A picture without a size would divide by zero below, so it keeps its own scale.
    if (s.width <= 0 || s.height <= 0) return 1.0f;
    // The smaller ratio keeps the whole picture inside: 768 x 1024 into 338 x 524 gives min(0.44,
    // 0.51) = 0.44, so the width fills the window and some height is left over.
    return std::min(w / s.width, h / s.height);
}

}  // namespace

Sprite* AlbumScreen::button(const char* file, Vec2 at) {
    Sprite* s = Sprite::create(file);
    s->setPosition(at);
    s->setScale(kButtonScale);
    addChild(s, 5);
    return s;
}

bool AlbumScreen::init() {
    if (!Layer::init()) return false;
    bottomOffset = isIphone5 ? 120 : 0;
    const Size win = Director::getInstance()->getWinSize();
    const auto P = static_cast<float>(Iphone_Pos);
    const auto B = static_cast<float>(bottomOffset);

    background = Sprite::create("Album_Background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(DesignScaleX(), DesignScaleY());
    addChild(background, 0);

    backButton = button("View_Next.png", Vec2(80, 955 + P));
    backButton->setFlippedX(true);
    fullSign = Sprite::create("Album_Full.png");
    fullSign->setPosition(688, 952 + P);
    addChild(fullSign, 5);

    frame = Sprite::create("Album_Frame.png");
    frame->setPosition(kPhotoX, kPhotoY - kFrameDrop);
    addChild(frame, 2);
    // Starts without a picture; select() gives it a texture and a scale.
    photo = Sprite::create();
    photo->setPosition(kPhotoX, kPhotoY);
    addChild(photo, 1);
    emptyPage = Sprite::create("Album_Empty.png");
    emptyPage->setPosition(kPhotoX, kPhotoY);
    emptyPage->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.8, 1.04f), ScaleTo::create(0.8, 1.0f), DelayTime::create(0.6))));
    addChild(emptyPage, 2);

    binButton = button("Album_Bin.png", Vec2(90, kPhotoY));
    bigButton = button("Album_Big.png", Vec2(678, kPhotoY + 125));
    saveButton = button("Setting_Camera.png", Vec2(678, kPhotoY));
    shareButton = button("Share.png", Vec2(678, kPhotoY - 125));

    strip = Node::create();
    // Thumbnail 0 lies at the strip's origin, so this x centres it under the photo. The y is 150,
    // or 30 in the tall layout.
    strip->setPosition(kPhotoX, kStripY - B);
    addChild(strip, 3);
    pick = Sprite::create("Album_Pick.png");
    pick->setScale(kThumbScale);
    // The marker is added once and is not in thumbs, so it survives each refill. At z 0 it lies
    // under the thumbnails at z 1.
    strip->addChild(pick, 0);

    // Must follow the creation of every node above, because it shows or hides them and moves the
    // strip.
    fillAlbum();
    SceneSkeleton::applyTallLayout(this, background);
    SceneSkeleton::wireInput(this);
    return true;
}

// Runs at the start and again after a removal; shown keeps its value between runs, so the album
// stays near the same place.
void AlbumScreen::fillAlbum() {
    for (Sprite* t : thumbs) t->removeFromParentAndCleanup(true);
    thumbs.clear();
    photos = PhotoAlbum::photos();
    // i advances only when a photo is kept. If the second of three photos is damaged, it is
    // erased, the third moves to index 1 and gets the place at x 120, leaving no gap in the row.
    for (size_t i = 0; i < photos.size();) {
        Sprite* thumbFrame = Sprite::create("Album_Thumb.png");
        Sprite* picture = Sprite::create(photos[i].thumb);
        if (picture->getContentSize().width <= 0) {
            // A damaged thumbnail (already logged by the texture cache): the photo is left out.
            photos.erase(photos.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        thumbFrame->setScale(kThumbScale);
        const Size fs = thumbFrame->getContentSize();
        // The position is in the thumbnail frame's own units, measured from its corner, so the
        // picture takes on the frame's scale and moves with it.
        picture->setPosition(fs.width / 2, fs.height / 2 + kThumbWindowRise);
        picture->setScale(fit(picture->getContentSize(), kThumbWindowW, kThumbWindowH));
        thumbFrame->addChild(picture, -1);
        thumbFrame->setPosition(static_cast<float>(i) * kThumbStep, 0);
        strip->addChild(thumbFrame, 1);
        thumbs.push_back(thumbFrame);
        ++i;
    }
    const bool empty = photos.empty();
    emptyPage->setVisible(empty);
    for (Node* n : {static_cast<Node*>(frame), static_cast<Node*>(photo), static_cast<Node*>(bigButton),
                    static_cast<Node*>(saveButton), static_cast<Node*>(shareButton),
                    static_cast<Node*>(binButton), static_cast<Node*>(pick)})
        n->setVisible(!empty);
    // Asks the album itself rather than photos, which may have lost damaged entries above.
    fullSign->setVisible(PhotoAlbum::isFull());
    // Removing the last of five photos leaves shown at 4, which becomes 3; after removing one in
    // the middle, the next older photo takes its index. The test for empty keeps size() - 1 from
    // wrapping round.
    select(std::min(shown, empty ? 0 : photos.size() - 1));
}

void AlbumScreen::select(size_t i) {
    if (photos.empty()) return;
    shown = std::min(i, photos.size() - 1);
    // The order matters: the scale is worked out from the new texture's size, and the old texture
    // counts as unused only once it has been replaced here.
    photo->setTexture(photos[shown].picture);
    photo->setScale(fit(photo->getContentSize(), kWindowW, kWindowH));
    // The photo shown before is no longer needed: let its texture go now, not at the scene's end.
    TextureCache::instance().removeUnusedTextures();
    // The rise is scaled because the marker sits in the strip's units, while the rise of 3.5 is in
    // the units of a thumbnail drawn at 0.85.
    pick->setPosition(static_cast<float>(shown) * kThumbStep, kThumbWindowRise * kThumbScale);
    // Ends a slide still under way, so two moves do not pull at the strip; the new one starts from
    // wherever it has got to.
    strip->stopAllActions();
    // For photo 3 the strip goes to 384 - 360 = 24, which puts that thumbnail, 360 along the
    // strip, at 384.
    const float x = kPhotoX - static_cast<float>(shown) * kThumbStep;
    strip->runAction(EaseCubicInOut::create(MoveTo::create(0.25, Vec2(x, strip->getPosition().y))));
}

// Tests the node's bounding box, so clear corners count as hits. Only the node's own visibility is
// checked, not that of its parents.
bool AlbumScreen::hit(const Node* node) const {
    if (!node || !node->isVisible()) return false;
    const Node* parent = node->getParent();
    // A bounding box is in the parent's units. For a thumbnail the touch therefore goes through
    // world space into the strip's space, which also allows for a strip that is still sliding.
    const Vec2 p = parent == this ? touchPoint : parent->convertToNodeSpace(convertToWorldSpace(touchPoint));
    return node->getBoundingBox().containsPoint(p);
}

void AlbumScreen::openFullView() {
    if (fullView || photos.empty()) return;
    const Size win = Director::getInstance()->getWinSize();
    // Inside the layer, so the tall layout's squeeze applies to it as to everything else; the
    // layer then shows a taller stretch of design space, which the photo may fill.
    const float visibleH = isIphone5 ? win.height / 0.75f : win.height;
    fullView = Node::create();
    addChild(fullView, kFullViewZ);
    Sprite* dim = Sprite::create("Papup_Background.png");
    dim->setPosition(win.width / 2, win.height / 2);
    // The divisors are the design size the dimming picture is stretched from. With a window height
    // of 1024 the tall layout shows about 1365 units, so the height is scaled by 1.33.
    dim->setScale(win.width / 768.0f, visibleH / 1024.0f);
    fullView->addChild(dim, 0);
    Sprite* big = Sprite::create(photos[shown].picture);
    big->setPosition(win.width / 2, win.height / 2);
    const float s = fit(big->getContentSize(), win.width * 0.96f, visibleH * 0.96f);
    // Opens at 60 percent of its final size, grows slightly past it and settles there; the factor
    // 0.96 above leaves a narrow margin.
    big->setScale(s * 0.6f);
    big->runAction(EaseBackOut::create(ScaleTo::create(0.25, s)));
    fullView->addChild(big, 1);
}

void AlbumScreen::closeFullView() {
    if (!fullView) return;
    fullView->removeFromParentAndCleanup(true);
    // The pointer doubles as the flag that the full view is open, so it must be cleared with the
    // node.
    fullView = nullptr;
}

void AlbumScreen::leave() {
    AudioEngine::stopAllEffects();
    Director::getInstance()->replaceScene(MainScreen::scene());
}

bool AlbumScreen::onTouchBegan(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    touchStart_ = touchPoint;
    // Cleared before the early returns, because onTouchEnded() leaves them set. Otherwise the tap
    // that closes the full view could open it again when the finger lifts.
    startedOnPhoto_ = startedOnStrip_ = false;
    if (fullView) {
        tap();
        closeFullView();
        return true;
    }
    if (hit(backButton)) {
        tap();
        // The scene changes from the callback, after the 0.2 second pulse.
        backButton->runAction(Sequence::create(pressPulse(), CallFunc::create([this] { leave(); })));
        return true;
    }
    if (hit(emptyPage)) {
        // Nothing yet: the camera invites a visit to the studio, by way of the patients.
        tap();
        Director::getInstance()->replaceScene(LevelScreen::scene());
        return true;
    }
    if (photos.empty()) return true;
    const PhotoAlbum::Photo current = photos[shown];
    if (hit(bigButton)) {
        tap();
        bigButton->runAction(pressPulse());
        openFullView();
    } else if (hit(saveButton)) {
        tap();
        saveButton->runAction(pressPulse());
        PhotoAlbum::handToHost(current, &mHelper::saveImageToCameraRoll);
    } else if (hit(shareButton)) {
        tap();
        shareButton->runAction(pressPulse());
        PhotoAlbum::handToHost(current, &mHelper::shareImage);
    } else if (hit(binButton)) {
        tap();
        binButton->runAction(pressPulse());
        // Removing a photo is a grown-up's decision.
        ParentGate::open([this, number = current.number] {
            // The gate answers later, so the photo is named by its number; its index could by then
            // mean another photo.
            PhotoAlbum::remove(number);
            fillAlbum();
        });
    } else if (hit(frame)) {
        // The frame is tested rather than the photo, so the bare margins beside a narrow photo
        // count too.
        startedOnPhoto_ = true;
    } else if (std::abs(touchPoint.y - strip->getPosition().y) < 90) {
        // The band reaches 90 units above and below the strip's centre across the full width, so a
        // swipe may start between thumbnails.
        startedOnStrip_ = true;
    }
    return true;
}

void AlbumScreen::onTouchMoved(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
}

void AlbumScreen::onTouchEnded(Touch* touch, Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (!startedOnPhoto_ && !startedOnStrip_) return;
    const float dx = touchPoint.x - touchStart_.x;
    // Only sideways travel counts: exactly 50 units is a swipe, while a purely vertical drag is
    // handled as a tap.
    if (std::abs(dx) >= kSwipe) {
        // Swiping to the left brings the next (older) photo, as turning a page does.
        if (dx < 0 && shown + 1 < photos.size()) {
            tap();
            select(shown + 1);
        } else if (dx > 0 && shown > 0) {
            tap();
            select(shown - 1);
        }
        // Returns even at either end of the album, where nothing changes, so that a swipe is never
        // taken for a tap.
        return;
    }
    if (startedOnPhoto_) {
        tap();
        openFullView();
        return;
    }
    for (size_t i = 0; i < thumbs.size(); ++i) {
        if (hit(thumbs[i])) {
            tap();
            thumbs[i]->runAction(Sequence::create(ScaleTo::create(0.1, kThumbScale * 0.9f),
                                                  ScaleTo::create(0.1, kThumbScale)));
            select(i);
            return;
        }
    }
}

void AlbumScreen::onKeyReleased(KeyCode /*code*/, Event* /*event*/) {
    tap();
    if (fullView) {
        closeFullView();
        return;
    }
    leave();
}
