// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Teeth_Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Clinic.h"
#include "Globals.h"
#include "HostBridge.h"
#include "PhotoAlbum.h"
#include "SceneDirectory.h"
#include "Setting_panel.h"
#include "eng/actions/Action.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/renderer/Renderer.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

// Indexed by thumb number, so thumb 4 gives {85, 255, 28}. Entry 0 is a filler: teethColorIndex
// starts at 1 and is set from thumbs 1..9.
const std::array<eng::Color3B, 10> Teeth_Color::teethColors = {{
    {255, 255, 255},
    {220, 12, 29},
    {250, 125, 29},
    {252, 202, 28},
    {85, 255, 28},
    {43, 254, 255},
    {30, 125, 255},
    {29, 6, 255},
    {108, 0, 255},
    {230, 0, 255},
}};

// Also indexed by thumb number 1..9, with entry 0 as filler; paintStroke tints the brush with the
// chosen entry. The order differs from teethColors, so the same thumb number means another colour
// here.
const std::array<eng::Color3B, 10> Teeth_Color::pencilColors = {{
    {255, 255, 255},
    {188, 52, 103},
    {190, 65, 54},
    {199, 22, 228},
    {72, 0, 236},
    {71, 155, 255},
    {83, 248, 251},
    {53, 245, 52},
    {233, 228, 32},
    {252, 192, 70},
}};

namespace {

// The photo's scale in the tall layout: the capture is 768 x 1191, so at 0.724 it is 556 x 862,
// under the border of the frame (stretched to 1.12) on every side, as 0.75 is in the other.
constexpr float kTallPhotoScale = 0.724f;
// The tall layout's vertical squeeze of the studio layer (SceneSkeleton's tall layout).
constexpr float kTallSqueeze = 0.75f;
// How far the tall layout's screen reaches beyond the layer's 0..1024 at each end (512 / 0.75
// - 512, rounded up): the save flash covers that too.
constexpr float kTallReach = 171.0f;
// The save sign: the album pictogram in the bottom right corner (on screen in both layouts,
// clear of the photo's frame), the flash's fade, and the copy's flight into the pictogram.
constexpr eng::Vec2 kAlbumPictogramAt{700.0f, 90.0f};
constexpr double kFlashTime = 0.3;
constexpr double kFlyDelay = 0.15;
constexpr double kFlyTime = 0.45;
constexpr float kSavedCopyWidth = 50.0f;

using eng::Vec2;

// Each tooth's hit point (where the sticker tool's working point must come within 10 units; the
// colour tool answers anywhere over the tooth's mark) and the place of its sticker.
struct ToothPlace {
    // In this layer's units, not the tray's, because it is compared with toolTip, a direct child
    // of the layer.
    Vec2 mark;
    // Equal to the mark except on lower teeth 1 and 8 and upper tooth 9, which are shifted by 1 to
    // 3 units.
    Vec2 sticker;
};
// Entry 0 is a filler so that the index is the tooth number, as in the lowerTeeth, lowerToothMarks
// and lowerToothStickers arrays. The lower row has eight teeth, the upper row nine; loops over the
// two rows need different bounds.
constexpr ToothPlace kLowerTeeth[9] = {
    {},
    {{226.26f, 492.23f}, {223.26f, 494.23f}},
    {{258.71f, 476.26f}, {258.71f, 476.26f}},
    {{305.13f, 459.28f}, {305.13f, 459.28f}},
    {{358.54f, 451.3f}, {358.54f, 451.3f}},
    {{413.45f, 452.3f}, {413.45f, 452.3f}},
    {{470.86f, 459.78f}, {470.86f, 459.78f}},
    {{516.28f, 476.26f}, {516.28f, 476.26f}},
    {{551.72f, 494.23f}, {552.72f, 496.23f}},
};
constexpr ToothPlace kUpperTeeth[10] = {
    {},
    {{207.29f, 578.59f}, {207.29f, 578.59f}},
    {{234.75f, 598.06f}, {234.75f, 598.06f}},
    {{273.18f, 611.53f}, {273.18f, 611.53f}},
    {{320.1f, 619.02f}, {320.1f, 619.02f}},
    {{371.52f, 620.52f}, {371.52f, 620.52f}},
    {{425.43f, 619.02f}, {425.43f, 619.02f}},
    {{478.84f, 609.54f}, {478.84f, 609.54f}},
    {{525.77f, 596.56f}, {525.77f, 596.56f}},
    {{556.22f, 586.07f}, {556.22f, 584.07f}},
};

// Both home places are in the tray's space, like the positions of the tools themselves, so
// returnHome can measure between them directly.
constexpr Vec2 kColorToolHome{160.0f, 145.0f};
constexpr Vec2 kStickerToolHome{600.0f, 145.0f};
// Entry 0 is unused; buttons 1..3 keep these x positions both when parked below the screen and
// when raised for drawing.
constexpr float kDrawingButtonX[4] = {0.0f, 210.0f, 390.0f, 570.0f};
// Above this design y (less Iphone_Pos) a dragged tool only follows the finger sideways.
constexpr float kToolCeiling = 878.0f;

// Where the magic picture goes for thumb n: three groups of pictures, three places.
Vec2 magicPlace(int n) {
    // Thumbs 1 to 3 share the first place, 4 and 5 the second, 6 to 9 the third; n = 4 gives
    // (447.49, 914.09).
    if (n <= 3) return {387.49f, 714.09f};
    if (n <= 5) return {447.49f, 914.09f};
    return {392.99f, 381.71f};
}

void playEffect(const char* file) {
    eng::AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The format must hold exactly one %d. A name longer than 63 characters is cut to fit the buffer.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// One factor for places where a single scale must serve both axes, such as the brush size.
float meanScale() {
    return (DesignScaleX() + DesignScaleY()) / 2.0f;
}

void setScaled(eng::Node* node) {
    node->setScale(DesignScaleX(), DesignScaleY());
}

// The position is in the parent's own space. Siblings with equal z are drawn in the order they
// were added, so the order of these calls decides what covers what.
eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const char* name, Vec2 position, int z) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setName(name);
    s->setPosition(position);
    parent->addChild(s, z);
    return s;
}

// --- the recurring actions ------------------------------------------------------------------

eng::Action* buttonBounce() {
    // Ends at the full design scale, whatever scale the node had before. It lasts 0.4 s, the same
    // time as busyLock.
    return eng::Sequence::create(eng::ScaleTo::create(0.2, DesignScaled(0.8, meanScale())),
                                 eng::ScaleTo::create(0.2, DesignScaleX(), DesignScaleY()));
}

// The second step has nothing left to shrink, but it keeps the node busy for 0.5 s in all, as long
// as growIn takes. At scale 0 the node's box is empty, so hit no longer finds it.
eng::Action* shrinkAway() {
    return eng::Sequence::create(eng::ScaleTo::create(0.3, 0.0f), eng::ScaleTo::create(0.2, 0.0f, 0.0f));
}

// Waits out the 0.3 s in which shrinkAway takes the other button off, then grows. The final scale
// must match the layout: full design scale in the tall one, 0.8 of it in the other.
eng::Action* growIn() {
    const float sx = isIphone5 ? DesignScaleX() : DesignScaled(0.8, DesignScaleX());
    const float sy = isIphone5 ? DesignScaleY() : DesignScaled(0.8, DesignScaleY());
    return eng::Sequence::create(eng::DelayTime::create(0.3), eng::ScaleTo::create(0.2, sx, sy));
}

// The target is absolute, so a button ends there wherever it started. The elastic easing swings
// past the target before it settles.
eng::Action* jumpTo(Vec2 target) {
    return eng::EaseElasticOut::create(eng::JumpTo::create(0.2, target, 150.0f, 1), 0.2f);
}

// The height is read when the action is built, not when it runs, so the node slides level from
// where it stands now.
eng::Action* moveToX(eng::Node* node, float x) {
    return eng::MoveTo::create(0.2, Vec2(x, node->getPositionY()));
}

// The dim fading in or out, and a layer (picker, photo layer) opening or closing with it.
void runOverlay(eng::Node* dim, eng::Node* layer, bool open) {
    // The dim and the layer both wait 0.15 s and then change for 0.2 s, so they finish together
    // after 0.35 s. Until then the dim has a running action and both gates stay shut.
    dim->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.15), eng::FadeTo::create(0.2, open ? 255 : 0)));
    // An open layer stands at scale 1 at the origin, where its space matches this layer's. The
    // closed state is the one StudioPicker::build starts from, so opening and closing can repeat.
    layer->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.15),
        eng::Spawn::create(eng::ScaleTo::create(0.2, open ? 1.0f : 0.0f),
                           eng::MoveTo::create(0.2, open ? Vec2(0.0f, 0.0f) : Vec2(0.0f, 1024.0f)))));
}

}  // namespace

// --- setup ----------------------------------------------------------------------------------

bool Teeth_Color::init() {
    if (!eng::Layer::init()) return false;
    teethColorIndex = 1;
    teethStickerIndex = 1;
    pencilColorIndex = 1;
    buildScene();
    if (patient) {
        patient->clearTracks();
        patient->addAnimation(0, "Idle", true, 0.0f);
    }
    SceneSkeleton::wireInput(this);
    if (isIphone5) SceneSkeleton::applyTallLayout(this, background);
    return true;
}

void Teeth_Color::buildScene() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const float P = static_cast<float>(Iphone_Pos);

    Setting_panel* panel = Setting_panel::create();
    if (panel) {
        panel->setName("settingsPanel");
        addChild(panel, 15);
    }
    settingsPanel = panel;

    nextButton =
        addSprite(this, "View_Next.png", "nextButton", isIphone5 ? Vec2(710, 960 + P) : Vec2(720, 970), 100);
    if (isIphone5)
        nextButton->setScale(1.0f);
    else
        nextButton->setScale(DesignScaled(0.8, DesignScaleX()), DesignScaled(0.8, DesignScaleY()));

    drawModeButton = addSprite(this, "Teeth_Colorbutton.png", "drawModeButton", Vec2(690, 970 + P), 3);
    drawModeButton->setScale(0.0f);

    const Clinic::Back back = Clinic::addBack(this, Selected_Charater);
    background = back.background;
    chair = back.chair;
    patient = back.patient;
    mouthBack = back.mouthBack;

    // Teeth first, then their marks (behind the background, never seen), then the stickers,
    // so a sticker is never covered by a neighbouring tooth.
    for (int i = 1; i <= Clinic::kLowerTeeth; ++i)
        lowerTeeth[static_cast<size_t>(i)] = Clinic::addLowerTooth(this, i);
    for (int i = 1; i <= 8; ++i) {
        eng::Sprite* m = addSprite(this, numbered("Dumy_Char_Down_teeth%d.png", i), "lowerToothMark",
                                   kLowerTeeth[i].mark, -1);
        setScaled(m);
        m->setColor({255, 0, 0});
        lowerToothMarks[static_cast<size_t>(i)] = m;
    }
    for (int i = 1; i <= 8; ++i) {
        eng::Sprite* s =
            addSprite(this, "Teeth_Stickers_thumb_2.png", "lowerToothSticker", kLowerTeeth[i].sticker, 0);
        s->setScale(i == 1 || i == 8 ? 0.3f : 0.4f);
        s->setTag(5);
        s->setVisible(false);
        lowerToothStickers[static_cast<size_t>(i)] = s;
    }
    for (int i = 1; i <= Clinic::kUpperTeeth; ++i)
        upperTeeth[static_cast<size_t>(i)] = Clinic::addUpperTooth(this, i);
    for (int i = 1; i <= 9; ++i) {
        eng::Sprite* m = addSprite(this, numbered("Dumy_Char_Up_teeth%d.png", i), "upperToothMark",
                                   kUpperTeeth[i].mark, -1);
        setScaled(m);
        m->setColor({255, 0, 0});
        upperToothMarks[static_cast<size_t>(i)] = m;
    }
    for (int i = 1; i <= 9; ++i) {
        eng::Sprite* s =
            addSprite(this, "Teeth_Stickers_thumb_1.png", "upperToothSticker", kUpperTeeth[i].sticker, 0);
        s->setScale(i == 1 || i == 9 ? 0.3f : 0.4f);
        s->setTag(5);
        s->setVisible(false);
        upperToothStickers[static_cast<size_t>(i)] = s;
    }

    mouthFront = Clinic::addMouthFront(this);

    magicOverlay = addSprite(this, "Camera_Magic1.png", "magicOverlay", Vec2(537.75f, 894.87f), 1);
    setScaled(magicOverlay);
    magicOverlay->setVisible(false);

    drawBackButton = addSprite(this, "View_Next.png", "drawBackButton",
                               isIphone5 ? Vec2(61.52f, 845 + P) : Vec2(51.52f, 877.4f), 2);
    drawBackButton->setFlippedX(true);
    drawBackButton->setScale(0.0f);

    buildTray();

    dimBackground = addSprite(this, "Papup_Background.png", "dimBackground", centre, 4);
    if (isIphone5) dimBackground->setScaleY(1.35f);
    dimBackground->setOpacity(0);

    stampPicker =
        StudioPicker::build(this, "stampPicker", "Drawing_stickers%d.png", StudioPicker::Grid::Stamp);
    magicPicker =
        StudioPicker::build(this, "magicPicker", "Camera_Magic_thumb%d.png", StudioPicker::Grid::Standard);
    teethStickerPicker = StudioPicker::build(this, "teethStickerPicker", "Teeth_Stickers_thumb_%d.png",
                                             StudioPicker::Grid::Standard);
    pencilPicker =
        StudioPicker::build(this, "pencilPicker", "Paint_Marker%d.png", StudioPicker::Grid::Pencil);
    teethColorPicker = StudioPicker::build(this, "teethColorPicker", "Teeth_Color_thumb%d.png",
                                           StudioPicker::Grid::Standard);
    teethColorPicker.highlight->setPosition(teethColorPicker.thumbPosition(1) - Vec2(5.0f, 0.0f));

    // The drawing lies above the patient and the teeth, below the magic picture, the tray and
    // every overlay. The tall layout squeezes the layer to 0.75 about its middle, so the screen
    // shows the layer from 512 - 512 / 0.75 to 512 + 512 / 0.75: the canvas covers all of it,
    // the floor strip at the bottom edge included, with a unit to spare at each end.
    const float canvasHeight = isIphone5 ? std::ceil(win.height / kTallSqueeze) + 2.0f : win.height;
    const Vec2 canvasAt = centre;
    // Points are drawn into the canvas lowered by its bottom edge's height in the layer (-172 in
    // the tall layout, 0 otherwise), so every line and stamp lands under the finger.
    canvasOffsetY = static_cast<int>(canvasAt.y - canvasHeight / 2);
    canvas = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(canvasHeight));
    if (canvas) {
        canvas->setName("canvas");
        canvas->setPosition(canvasAt);
        addChild(canvas, 0);
    } else {
        eng::logOnce("studio-canvas", "studio: no drawing surface (no GL); drawing does nothing");
    }
    drawing.attach(canvas, "brush.png");

    buildPhotoLayer();

    toolTip = addSprite(this, "brush.png", "toolTip", Vec2(), 0);
    toolTip->setScale(0.6f);
    toolTip->setVisible(false);
}

void Teeth_Color::buildTray() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float P = static_cast<float>(Iphone_Pos);

    toolTray = eng::Layer::create();
    toolTray->setName("toolTray");
    // The tray's children live in its own space, so a touch must be converted before it is
    // compared with them. In the tall layout, layer y 400 is tray y 570.
    toolTray->setPosition(0.0f, isIphone5 ? -170.0f : 0.0f);
    addChild(toolTray, 3);

    trayTable = addSprite(toolTray, "Play_Table.png", "trayTable", Vec2(win.width / 2, 180), 0);
    setScaled(trayTable);

    const char* drawingButtonFiles[4] = {nullptr, "Drawing_Pencilcolorbutton.png",
                                         "Drawing_Stickersbutton.png", "Drawing_Earaserbutton.png"};
    const char* drawingButtonNames[4] = {nullptr, "pencilButton", "stampButton", "eraserButton"};
    for (size_t i = 1; i <= 3; ++i) {
        // Parked below the screen, where no finger reaches them, until enterDrawingMode raises
        // them to y 225.
        drawingButtons[i] = addSprite(toolTray, drawingButtonFiles[i], drawingButtonNames[i],
                                      Vec2(kDrawingButtonX[i], -400 - P), 0);
        setScaled(drawingButtons[i]);
    }

    colorTool = addSprite(toolTray, "Tool_Color.png", "colorTool", kColorToolHome, 0);
    // The anchor makes the tool's position a point near the picture's upper right corner, and the
    // sticker tool mirrors it at the upper left. The tip offsets of +80 and -80 in the tool steps
    // go with these anchors.
    colorTool->setAnchorPoint({0.8f, 0.8f});
    setScaled(colorTool);
    const eng::Size toolSize = colorTool->getContentSize();
    // A child of the tool at z -1, so it travels with the tool and draws behind its picture;
    // selectThumb recolours it.
    colorToolPaint = addSprite(colorTool, "Tool_Color_Part.png", "colorToolPaint",
                               Vec2(toolSize.width / 2, toolSize.height / 2), -1);
    colorToolPaint->setColor(teethColors[1]);

    stickerTool = addSprite(toolTray, "Tool_Stickers.png", "stickerTool", kStickerToolHome, 0);
    stickerTool->setAnchorPoint({0.2f, 0.8f});
    setScaled(stickerTool);

    teethColorButton = addSprite(toolTray, "Teth_PaintColor.png", "teethColorButton", Vec2(130, 450), 0);
    setScaled(teethColorButton);
    teethStickerButton =
        addSprite(toolTray, "Teeth_Stickers_button.png", "teethStickerButton", Vec2(630, 450), 0);
    setScaled(teethStickerButton);

    cameraButton = addSprite(toolTray, "Btn_Camara.png", "cameraButton", Vec2(win.width / 2, -300 - P), 0);
    setScaled(cameraButton);
    // Waits off the right edge at x 1200; the photo stage brings it in to x 700 and drawing mode
    // sends it back.
    magicCameraButton = addSprite(toolTray, "magiccamerabutton.png", "magicCameraButton", Vec2(1200, 410), 0);
    setScaled(magicCameraButton);
}

void Teeth_Color::buildPhotoLayer() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    photoLayer = eng::Layer::create();
    photoLayer->setName("photoLayer");
    photoLayer->setScale(0.0f);
    addChild(photoLayer, 5);

    photoFrame =
        addSprite(photoLayer, "Camara_Frame.png", "photoFrame", Vec2(win.width / 2, win.height / 2), 5);
    const eng::Size frame = photoFrame->getContentSize();

    savePhotoButton = eng::Sprite::create("Save_Photos.png");
    savePhotoButton->setName("savePhotoButton");
    savePhotoButton->setPosition(frame.width / 2 + savePhotoButton->getContentSize().width / 2, 145.0f);
    setScaled(savePhotoButton);
    photoLayer->addChild(savePhotoButton, 5);

    photoCloseButton = eng::Sprite::create("Popup_close.png");
    photoCloseButton->setName("photoCloseButton");
    const eng::Size close = photoCloseButton->getContentSize();
    photoCloseButton->setPosition(frame.width + close.width - 45.0f, frame.height + close.height);
    setScaled(photoCloseButton);
    photoLayer->addChild(photoCloseButton, 5);

    // The sign that a save went somewhere: a white flash over everything and the album
    // pictogram in the bottom corner, which a small copy of the photo flies into.
    saveFlash = eng::LayerColor::create({255, 255, 255, 255}, win.width, win.height + 2.0f * kTallReach);
    saveFlash->setName("saveFlash");
    saveFlash->setPosition(0.0f, -kTallReach);
    saveFlash->setOpacity(0);
    saveFlash->setVisible(false);
    addChild(saveFlash, 30);
    albumPictogram = addSprite(this, "Studio_Album.png", "albumPictogram", kAlbumPictogramAt, 31);
    albumPictogram->setScale(0.0f);
    savedCopy = eng::Sprite::create();
    savedCopy->setName("savedCopy");
    savedCopy->setVisible(false);
    addChild(savedCopy, 32);
}

void Teeth_Color::showSaved() {
    saveFlash->stopAllActions();
    saveFlash->setVisible(true);
    saveFlash->setOpacity(230);
    saveFlash->runAction(eng::Sequence::create(eng::FadeTo::create(kFlashTime, 0), eng::Hide::create()));

    const float s = meanScale();
    albumPictogram->stopAllActions();
    albumPictogram->setScale(0.0f);
    albumPictogram->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::ScaleTo::create(0.2, DesignScaleX(), DesignScaleY())),
        eng::DelayTime::create(kFlyDelay + kFlyTime - 0.2),
        // the photo arrives: the book takes it with a little bounce, then goes
        eng::ScaleTo::create(0.1, DesignScaled(1.2, s)),
        eng::ScaleTo::create(0.1, DesignScaleX(), DesignScaleY()), eng::DelayTime::create(0.4),
        eng::ScaleTo::create(0.2, 0.0f)));

    // The copy starts where the photo shows in its frame and ends small on the book.
    if (!photo) return;
    savedCopy->stopAllActions();
    savedCopy->setTexture(photo->getTexture());
    savedCopy->setTextureRect(photo->getTextureRect());
    savedCopy->setFlippedY(photo->isFlippedY());
    const Vec2 from = convertToNodeSpace(photoLayer->convertToWorldSpace(photo->getPosition()));
    savedCopy->setPosition(from);
    savedCopy->setScale(photo->getScaleX() * photoLayer->getScaleX(),
                        photo->getScaleY() * photoLayer->getScaleY());
    savedCopy->setVisible(true);
    const float small = kSavedCopyWidth / savedCopy->getContentSize().width;
    savedCopy->runAction(
        eng::Sequence::create(eng::DelayTime::create(kFlyDelay),
                              eng::Spawn::create(eng::MoveTo::create(kFlyTime, kAlbumPictogramAt),
                                                 eng::ScaleTo::create(kFlyTime, small)),
                              eng::Hide::create()));
}

// --- gates and hit tests --------------------------------------------------------------------

bool Teeth_Color::modalGate() const {
    // True when an overlay is fully open and no selection is being shown. During a fade, this and
    // idleGate are both false, so taps on the scene or the overlay do nothing.
    return dimBackground->getOpacity() == 255 && dimBackground->getNumberOfRunningActions() == 0;
}

bool Teeth_Color::idleGate() const {
    return dimBackground->getOpacity() == 0 && dimBackground->getNumberOfRunningActions() == 0;
}

// touchPoint is in this layer's space, so an element inside the tray or an overlay is tested in
// its parent's space. Only one level is converted, so the parent must be this layer or its direct
// child. An element at scale 0 has an empty box and fails. Visibility is not tested: callers that
// care must ask for it themselves, as onTouchBegan does for the magic picture.
bool Teeth_Color::hit(const eng::Node* element) const {
    if (!element) return false;
    Vec2 p = touchPoint;
    const eng::Node* parent = element->getParent();
    if (parent && parent != this) {
        // A closed layer (scale 0) shows nothing, so nothing on it can be touched.
        if (parent->getScaleX() == 0.0f || parent->getScaleY() == 0.0f) return false;
        p = parent->getParentToNodeTransform().apply(p);
    }
    const eng::Rect box = element->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(p);
}

// --- touches --------------------------------------------------------------------------------

bool Teeth_Color::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);

    // The overlays' own buttons answer only while an overlay is fully open.
    if (hit(photoCloseButton) && modalGate()) closePhotoLayer();
    if (hit(magicPicker.closeButton) && modalGate())
        closePicker(magicPicker);
    else if (hit(savePhotoButton) && modalGate())
        savePhoto();
    if (hit(teethColorPicker.closeButton) && modalGate()) closePicker(teethColorPicker);
    if (hit(magicCameraButton) && idleGate()) {
        openPicker(magicPicker, PickerMode::MagicPictures, magicCameraButton);
    } else if (hit(stampPicker.closeButton) && modalGate()) {
        closePicker(stampPicker);
    } else if (hit(pencilPicker.closeButton) && modalGate()) {
        closePicker(pencilPicker);
    } else if (hit(teethStickerPicker.closeButton) && modalGate()) {
        closePicker(teethStickerPicker);
    }

    if (!idleGate()) return true;

    if (hit(magicOverlay) && magicOverlay->isVisible() && !drawingMode) {
        dragMode = DragMode::MagicPicture;
    } else if (hit(nextButton) && nextButton->getNumberOfRunningActions() == 0) {
        enterPhotoStage();
    }
    if (hit(drawModeButton) && nextButton->getNumberOfRunningActions() == 0) {
        enterDrawingMode();
        return false;
    }
    if (hit(cameraButton)) {
        playEffect("tap.mp3");
        cameraButton->runAction(buttonBounce());
        Take_Photo();
    } else if (hit(teethColorButton)) {
        openPicker(teethColorPicker, PickerMode::Colours, teethColorButton);
        teethColorPicker.highlight->setPosition(teethColorPicker.thumbPosition(teethColorIndex) -
                                                Vec2(5.0f, 0.0f));
    } else {
        if (hit(drawBackButton) && drawBackButton->getNumberOfRunningActions() == 0) {
            leaveDrawingMode();
            return false;
        }
        if (hit(teethStickerButton)) openPicker(teethStickerPicker, PickerMode::Stickers, teethStickerButton);
    }
    for (int i = 1; i <= 3; ++i)
        if (hit(drawingButtons[static_cast<size_t>(i)])) drawingButtonTapped(i);

    if (hit(colorTool) && colorTool->getNumberOfRunningActions() == 0) {
        playEffect("tap.mp3");
        colorTool->setLocalZOrder(10);
        dragMode = DragMode::ColourTool;
        colorTipKnown_ = false;
    } else if (hit(stickerTool) && stickerTool->getNumberOfRunningActions() == 0) {
        playEffect("tap.mp3");
        stickerTool->setLocalZOrder(10);
        dragMode = DragMode::StickerTool;
    }
    // A drawing button tapped above has started the dim's fade or cleared the stamp.
    if (drawingMode && idleGate() && stampIndex > 0) stamp();
    return true;
}

void Teeth_Color::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    if (drawingMode && idleGate() && stampIndex == 0) {
        paintStroke(touch);
        return;
    }
    switch (dragMode) {
        case DragMode::ColourTool:
            colorToolStep();
            break;
        case DragMode::StickerTool:
            stickerToolStep();
            break;
        case DragMode::MagicPicture:
            magicOverlay->setPosition(touchPoint);
            break;
        case DragMode::None:
            break;
    }
}

void Teeth_Color::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    SceneSkeleton::convertTouch(this, touch, touchPoint);
    StudioPicker* pickers[6] = {nullptr,       &teethColorPicker, &teethStickerPicker,
                                &pencilPicker, &stampPicker,      &magicPicker};
    if (pickerMode != PickerMode::None) {
        const StudioPicker& picker = *pickers[static_cast<size_t>(pickerMode)];
        // The selection's busy lock makes every later thumb fail: the first hit wins.
        for (int n = 1; n <= 9; ++n)
            if (hit(picker.thumbs[static_cast<size_t>(n)]) && dimBackground->getNumberOfRunningActions() == 0)
                selectThumb(pickerMode, n);
    }
    const DragMode held = dragMode;
    dragMode = DragMode::None;
    if (held == DragMode::ColourTool) {
        returnHome(colorTool, kColorToolHome);
    } else if (held == DragMode::StickerTool) {
        returnHome(stickerTool, kStickerToolHome);
    } else if (held == DragMode::MagicPicture) {
        const float x = DesignScaleX(), y = DesignScaleY();
        magicOverlay->runAction(
            eng::Sequence::create(eng::EaseCubicInOut::create(
                                      eng::ScaleTo::create(0.2, DesignScaled(0.9, x), DesignScaled(1.1, y))),
                                  eng::EaseCubicInOut::create(
                                      eng::ScaleTo::create(0.2, DesignScaled(1.1, x), DesignScaled(0.85, y))),
                                  eng::EaseCubicInOut::create(eng::ScaleTo::create(0.2, x, y))));
    }
}

void Teeth_Color::onKeyReleased(eng::KeyCode /*code*/, eng::Event* /*event*/) {
    mHelper::showFullScreenAd();
    // The old sounds are stopped before the tap is played; the other way round, the tap would be
    // cut off too.
    eng::AudioEngine::stopAllEffects();
    playEffect("tap.mp3");
    // If no scene comes back, the studio simply stays on screen.
    if (eng::Scene* s = SceneDirectory::make("LevelScreen")) eng::Director::getInstance()->replaceScene(s);
}

// --- pickers --------------------------------------------------------------------------------

void Teeth_Color::runPickerOpen(StudioPicker& picker) {
    runOverlay(dimBackground, picker.layer, true);
}

void Teeth_Color::openPicker(StudioPicker& picker, PickerMode mode, eng::Node* button) {
    pickerMode = mode;
    playEffect("tap.mp3");
    button->runAction(buttonBounce());
    runPickerOpen(picker);
}

void Teeth_Color::closePicker(StudioPicker& picker) {
    pickerMode = PickerMode::None;
    playEffect("tap.mp3");
    picker.closeButton->runAction(buttonBounce());
    runOverlay(dimBackground, picker.layer, false);
}

// An action that changes nothing on screen. Its presence alone makes both gates and the thumb test
// fail for 0.4 s, while the chosen thumb bounces.
void Teeth_Color::busyLock() {
    dimBackground->runAction(eng::DelayTime::create(0.4));
}

void Teeth_Color::selectThumb(PickerMode mode, int n) {
    const size_t k = static_cast<size_t>(n);
    switch (mode) {
        case PickerMode::Colours:  // teeth colour: every tooth can take the new colour
            for (size_t i = 1; i <= 8; ++i) lowerTeeth[i]->setTag(0);
            for (size_t i = 1; i <= 9; ++i) upperTeeth[i]->setTag(0);
            teethColorPicker.highlight->setPosition(teethColorPicker.thumbPosition(n) - Vec2(5.0f, 0.0f));
            playEffect("tap.mp3");
            teethColorIndex = n;
            busyLock();
            teethColorPicker.thumbs[k]->runAction(buttonBounce());
            colorToolPaint->setColor(teethColors[k]);
            break;
        case PickerMode::Stickers:  // teeth sticker: every tooth can take the new sticker
            for (size_t i = 1; i <= 8; ++i) lowerTeeth[i]->setOpacity(255);
            for (size_t i = 1; i <= 9; ++i) upperTeeth[i]->setOpacity(255);
            playEffect("tap.mp3");
            teethStickerIndex = n;
            busyLock();
            teethStickerPicker.highlight->setPosition(teethStickerPicker.thumbPosition(n));
            teethStickerPicker.thumbs[k]->runAction(buttonBounce());
            break;
        case PickerMode::Pencils:  // pencil colour: lines in that colour
            stampIndex = 0;
            eraserOn = false;
            playEffect("tap.mp3");
            pencilColorIndex = n;
            stampPicker.highlight->setVisible(false);
            busyLock();
            pencilPicker.highlight->setPosition(pencilPicker.thumbPosition(n));
            pencilPicker.highlight->setVisible(true);
            pencilPicker.thumbs[k]->runAction(buttonBounce());
            break;
        case PickerMode::Stamps:  // stamp: one picture per touch
            eraserOn = false;
            pencilPicker.highlight->setVisible(false);
            stampPicker.highlight->setPosition(stampPicker.thumbPosition(n));
            stampPicker.highlight->setVisible(true);
            playEffect("tap.mp3");
            stampIndex = n;
            busyLock();
            stampPicker.thumbs[k]->runAction(buttonBounce());
            break;
        case PickerMode::MagicPictures:  // magic picture: shown at its group's place, even after it was
                                         // dragged away
            eraserOn = false;
            playEffect("tap.mp3");
            magicIndex = n;
            busyLock();
            magicPicker.highlight->setPosition(magicPicker.thumbPosition(n));
            magicPicker.thumbs[k]->runAction(buttonBounce());
            magicOverlay->setPosition(magicPlace(n));
            magicOverlay->setTexture(numbered("Camera_Magic%d.png", n));
            magicOverlay->setVisible(true);
            break;
        case PickerMode::None:
            break;
    }
}

// --- stages ---------------------------------------------------------------------------------

void Teeth_Color::enterPhotoStage() {
    // A one-way step: the teeth tools slide out past the sides and nothing brings them back, as
    // leaveDrawingMode returns to this stage. The next button shrinks to scale 0, so the stage
    // can't be entered twice.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    playEffect("tap.mp3");
    nextButton->runAction(shrinkAway());
    teethStickerButton->runAction(moveToX(teethStickerButton, 900.0f));
    stickerTool->runAction(moveToX(stickerTool, 900.0f));
    teethColorButton->runAction(moveToX(teethColorButton, -300.0f));
    colorTool->runAction(moveToX(colorTool, -300.0f));
    cameraButton->runAction(jumpTo(Vec2(win.width / 2, 240.0f)));
    magicCameraButton->runAction(moveToX(magicCameraButton, 700.0f));
    drawModeButton->runAction(growIn());
}

void Teeth_Color::enterDrawingMode() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float P = static_cast<float>(Iphone_Pos);
    // Set before the animations run, so moves of the next touch already count as drawing. With no
    // stamp and no eraser chosen, the pencil is active in its last colour.
    drawingMode = true;
    playEffect("tap.mp3");
    drawModeButton->runAction(shrinkAway());
    drawBackButton->runAction(growIn());
    cameraButton->runAction(jumpTo(Vec2(win.width / 2, -400 - P)));
    magicCameraButton->runAction(moveToX(magicCameraButton, 1200.0f));
    for (size_t i = 1; i <= 3; ++i) drawingButtons[i]->runAction(jumpTo(Vec2(kDrawingButtonX[i], 225.0f)));
}

void Teeth_Color::leaveDrawingMode() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float P = static_cast<float>(Iphone_Pos);
    drawingMode = false;
    // Clears stamp and eraser so that the next visit starts with the pencil. The canvas is left
    // alone, so the drawing stays in view for the photo.
    stampIndex = 0;
    eraserOn = false;
    playEffect("tap.mp3");
    drawBackButton->runAction(shrinkAway());
    drawModeButton->runAction(growIn());
    cameraButton->runAction(jumpTo(Vec2(win.width / 2, 240.0f)));
    magicCameraButton->runAction(moveToX(magicCameraButton, 700.0f));
    for (size_t i = 1; i <= 3; ++i) drawingButtons[i]->runAction(jumpTo(Vec2(kDrawingButtonX[i], -400 - P)));
}

void Teeth_Color::drawingButtonTapped(int i) {
    // The pencils, the stamps and the eraser (which opens no picker: the magic pictures' mode,
    // always closed in drawing mode, so the end of this touch selects nothing).
    constexpr PickerMode kButtonPicker[4] = {PickerMode::None, PickerMode::Pencils, PickerMode::Stamps,
                                             PickerMode::MagicPictures};
    pickerMode = kButtonPicker[static_cast<size_t>(i)];
    playEffect("tap.mp3");
    drawingButtons[static_cast<size_t>(i)]->runAction(buttonBounce());
    if (i == 1) {
        runPickerOpen(pencilPicker);
    } else if (i == 2) {
        runPickerOpen(stampPicker);
    } else {
        stampIndex = 0;
        eraserOn = true;
    }
}

// --- decorating the teeth -------------------------------------------------------------------

void Teeth_Color::toolStep(eng::Sprite* tool, float tipOffsetX) {
    // The tool is placed in the tray's space and the tip in the layer's, so one touch gives two
    // sets of coordinates.
    const Vec2 q = toolTray->getParentToNodeTransform().apply(touchPoint);
    tool->setPositionX(q.x);
    toolTip->setPositionX(touchPoint.x + tipOffsetX);
    if (touchPoint.y < kToolCeiling - static_cast<float>(Iphone_Pos)) {
        // The working point is 225 units above the finger, so the hand doesn't hide the tooth.
        // With the colour tool's 80 to the right, a finger at (278.54, 226.3) puts the tip on
        // lower tooth 4 at (358.54, 451.3).
        toolTip->setPositionY(touchPoint.y + 225.0f);
        tool->setPositionY(q.y);
    }
}

namespace {

// Whether the segment from a to b passes through the box (Liang-Barsky clipping); a point when
// a equals b.
bool segmentMeets(const eng::Rect& box, Vec2 a, Vec2 b) {
    float t0 = 0.0f, t1 = 1.0f;
    const Vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - box.getMinX(), box.getMaxX() - a.x, a.y - box.getMinY(), box.getMaxY() - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool Teeth_Color::toolPassesOver(const eng::Sprite* mark, Vec2 from, Vec2 to) {
    eng::Rect box = mark->getBoundingBox();
    // Inset so that a tooth's box does not reach over its neighbour's.
    box.origin += Vec2(kToothInset, kToothInset);
    box.size.width -= 2 * kToothInset;
    box.size.height -= 2 * kToothInset;
    return box.size.width > 0.0f && box.size.height > 0.0f && segmentMeets(box, from, to);
}

void Teeth_Color::colorToolStep() {
    toolStep(colorTool, 80.0f);
    const eng::Color3B colour = teethColors[static_cast<size_t>(teethColorIndex)];
    const Vec2 tip = toolTip->getPosition();
    // Every tooth the tip passed over since the last event takes the colour, however fast the
    // finger goes; a tooth with the current colour is skipped.
    const Vec2 from = colorTipKnown_ ? lastColorTip_ : tip;
    lastColorTip_ = tip;
    colorTipKnown_ = true;
    auto paint = [&](eng::Sprite* tooth, const eng::Sprite* mark) {
        if (tooth->getTag() == 1 || !toolPassesOver(mark, from, tip)) return;
        happySoundRule();
        tooth->setTag(1);
        tooth->setColor(colour);
    };
    for (size_t n = 1; n <= 9; ++n) paint(upperTeeth[n], upperToothMarks[n]);
    for (size_t n = 1; n <= 8; ++n) paint(lowerTeeth[n], lowerToothMarks[n]);
}

void Teeth_Color::stickerToolStep() {
    toolStep(stickerTool, -80.0f);
    const Vec2 tip = toolTip->getPosition();
    // Opacity 254 marks a tooth that already has the current sticker.
    for (size_t n = 1; n <= 9; ++n) {
        if (upperTeeth[n]->getOpacity() == 255 && upperToothMarks[n]->getPosition().distance(tip) < 10.0f) {
            happySoundRule();
            // One step below full opacity looks the same but serves as a flag. It is separate from
            // the colour's tag, so a tooth can carry both a colour and a sticker.
            upperTeeth[n]->setOpacity(254);
            upperToothStickers[n]->setTexture(numbered("Teeth_Stickers_thumb_%d.png", teethStickerIndex));
            upperToothStickers[n]->setVisible(true);
            break;
        }
    }
    for (size_t n = 1; n <= 8; ++n) {
        if (lowerTeeth[n]->getOpacity() == 255 && lowerToothMarks[n]->getPosition().distance(tip) < 10.0f) {
            happySoundRule();
            lowerTeeth[n]->setOpacity(254);
            lowerToothStickers[n]->setTexture(numbered("Teeth_Stickers_thumb_%d.png", teethStickerIndex));
            lowerToothStickers[n]->setVisible(true);
            break;
        }
    }
}

void Teeth_Color::happySoundRule() {
    // Lets about one call in seven through, for remainder 2 only: 9 % 7 = 2 plays, 10 % 7 = 3
    // doesn't. A second draw then picks one of two sounds.
    if (eng::Random::next32() % 7 != 2) return;
    const bool first = eng::Random::next32() % 2 == 0;
    const bool girl = Selected_Charater == 3 || Selected_Charater == 4;
    if (girl)
        playEffect(first ? "g_happy_1.mp3" : "g_happy_2.mp3");
    else
        playEffect(first ? "b_happy_1.mp3" : "b_happy_2.mp3");
}

void Teeth_Color::returnHome(eng::Sprite* tool, Vec2 home) {
    // The time grows with the distance, 0.1 s per 100 units, so the tool returns at an even pace:
    // 450 units take 0.45 s. The same number also sets the elastic swing's period.
    const double seconds = static_cast<double>(tool->getPosition().distance(home)) * 0.1 / 100.0;
    tool->runAction(
        eng::EaseElasticOut::create(eng::MoveTo::create(seconds, home), static_cast<float>(seconds)));
    // Back from 10, yet still above the tray's other parts at 0.
    tool->setLocalZOrder(1);
}

// --- drawing --------------------------------------------------------------------------------

void Teeth_Color::paintStroke(eng::Touch* touch) {
    eng::Director* director = eng::Director::getInstance();
    // Takes both ends from the touch itself, so each segment starts where the last one ended and a
    // fast stroke has no gaps. Converting to node space also undoes the tall layout's squeeze.
    const Vec2 a = convertToNodeSpace(director->convertToGL(touch->getLocationInView()));
    const Vec2 b = convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView()));
    DrawingCanvas::Brush brush;
    brush.eraser = eraserOn;
    if (eraserOn) {
        brush.scale = meanScale();
    } else {
        // The pencil uses the brush at 0.3 of the eraser's size.
        brush.scale = DesignScaled(0.3, meanScale());
        brush.color = pencilColors[static_cast<size_t>(pencilColorIndex)];
    }
    drawing.drawLine(a, b, static_cast<float>(canvasOffsetY), brush);
}

void Teeth_Color::stamp() {
    // Here the canvas offset is subtracted before the call, while drawLine gets it as an argument.
    // With an offset of 100, a finger at y 600 stamps at canvas y 500.
    drawing.stamp(numbered("Drawing_stickers%d.png", stampIndex),
                  Vec2(touchPoint.x, touchPoint.y - static_cast<float>(canvasOffsetY)));
}

// --- the photo ------------------------------------------------------------------------------

Teeth_Color::~Teeth_Color() = default;

eng::RenderTexture* Teeth_Color::capture(eng::RefPtr<eng::RenderTexture>& target,
                                         const std::array<eng::Node*, 4>& hidden) {
    if (!target) {
        // Made once and drawn again for every photo: a new window-sized target each time cost
        // a frame's worth of allocating and clearing on the tap.
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        target = eng::RenderTexture::create(static_cast<int>(win.width),
                                            static_cast<int>(win.height + static_cast<float>(Iphone_Pos)));
        if (!target) {
            eng::logOnce("studio-capture", "studio: no capture surface (no GL); no photo");
            return nullptr;
        }
    }
    eng::RenderTexture* rt = target.get();
    eng::Renderer& renderer = *eng::Director::getInstance()->getRenderer();
    rt->beginWithClear(0, 0, 0, 0);
    for (eng::Node* n : hidden)
        if (n) n->setVisible(false);
    // The tall layout's screen shows the layer unsqueezed and taller than the capture: drawn at
    // its own size with its middle on the capture's, the scene fills the capture edge to edge
    // (no see-through border) and nothing parked off the screen gets into it.
    const Vec2 at = getPosition();
    if (isIphone5) {
        setScale(1.0f);
        setPosition(at + Vec2(0.0f, static_cast<float>(Iphone_Pos) / 2));
    }
    visit(renderer);
    if (isIphone5) {
        setScale(1.0f, 0.75f);
        setPosition(at);
    }
    for (eng::Node* n : hidden)
        if (n) n->setVisible(true);
    rt->end();
    renderer.render();
    return rt;
}

void Teeth_Color::Take_Photo() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::RenderTexture* rt =
        capture(photoCapture, {settingsPanel, drawModeButton, drawBackButton, magicCameraButton});
    if (!rt) return;
    // The photo layer holds one photo: a new one replaces the last.
    photoLayer->removeChildByTag(5, true);
    photo = eng::Sprite::createWithTexture(rt->getTexture());
    photo->setName("photo");
    photo->setFlippedY(true);  // render targets hold their picture upside down
    photo->setPosition(win.width / 2, win.height / 2);
    photo->setScale(0.75f);
    photo->setTag(5);
    photoLayer->addChild(photo, 0);
    playEffect("Camera Flashing.mp3");
    runOverlay(dimBackground, photoLayer, true);
    if (isIphone5) {
        // The taller photo at one scale, so that the frame stretched to 1.12 covers its edges as
        // it does the normal photo's: wider and higher than the frame's hole (540 x 820), within
        // its border (608 x 880, corners rounded) on every side.
        photo->setScale(kTallPhotoScale);
        photoFrame->setScaleY(1.12f);
        const eng::Size frame = photoFrame->getContentSize();
        const eng::Size save = savePhotoButton->getContentSize();
        const eng::Size close = photoCloseButton->getContentSize();
        savePhotoButton->setPosition(frame.width / 2 + save.width / 2, 105.0f);
        photoCloseButton->setPosition(frame.width + close.width - 35.0f, frame.height + close.height + 25.0f);
    }
}

void Teeth_Color::closePhotoLayer() {
    pickerMode = PickerMode::None;
    playEffect("tap.mp3");
    photoCloseButton->runAction(buttonBounce());
    runOverlay(dimBackground, photoLayer, false);
}

void Teeth_Color::savePhoto() {
    playEffect("tap.mp3");
    savePhotoButton->runAction(buttonBounce());
    // A save while the last one's sign still shows keeps the sign out of the picture.
    const std::array<eng::Node*, 3> sign = {saveFlash, albumPictogram, savedCopy};
    std::array<bool, 3> shown{};
    for (size_t i = 0; i < sign.size(); ++i) {
        shown[i] = sign[i]->isVisible();
        sign[i]->setVisible(false);
    }
    eng::RenderTexture* rt =
        capture(saveCapture, {settingsPanel, drawModeButton, magicCameraButton, photoCloseButton});
    for (size_t i = 0; i < sign.size(); ++i) sign[i]->setVisible(shown[i]);
    if (!rt) return;
    rt->setContentPolicy(eng::RenderTexture::ContentPolicy::Redraw);  // read back at once: no copy kept
    // Saved to the device's album and kept in the game's own (PhotoAlbum.h).
    HostBridge::saveImageForHost(rt, [] {
        mHelper::saveImageToCameraRoll();
        PhotoAlbum::keepSavedImage();
    });
    showSaved();
}
