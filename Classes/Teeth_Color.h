// The decoration studio, the last scene of a play-through. The clean patient sits in the chair.
// In `decorationStage` a colour tool paints single teeth in nine colours and a sticker tool
// puts one of nine stickers on single teeth; Next enters `photoStage`, where the camera takes a
// photo of the scene (shown in a frame, from where it is saved to the album), the magic camera
// puts a draggable picture over the scene, and the drawing button switches to drawing mode:
// pencils, stamps and an eraser over the whole screen, into `canvas`.
//
// Rules the player can see, kept here in one place:
// - `dimBackground` is the modal flag. Modal gate: opacity 255 and no action (an overlay is
//   fully open); idle gate: opacity 0 and no action (nothing open, fading or locked). After
//   each selection it runs a 0.4 s wait (the busy lock), so a second tap in that time is lost.
// - Hit tests are bounding boxes (the colour tool: the way its working point went since the last
//   event, against each tooth's mark box); children of the tray, a picker or the photo layer are tested
//   in that parent's space, a closed (scale 0) parent or a zero-sized element is never hit.
// - Per-tooth state lives on the tooth sprites: tag 1 = has the current colour, opacity 254 =
//   has the current sticker.
// - Touch began returns false (the touch is not followed) only when it enters or leaves
//   drawing mode.
//
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "DrawingCanvas.h"
#include "SceneSkeleton.h"
#include "StudioPicker.h"
#include "eng/nodes/RenderTexture.h"

namespace eng {
class LayerColor;
class Sprite;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}

class Teeth_Color : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};

    static Teeth_Color* create() { return SceneSkeleton::create<Teeth_Color>(); }
    /// A scene holding a new studio.
    static eng::Scene* scene() { return SceneSkeleton::scene<Teeth_Color>(); }
    const char* typeName() const override { return "Teeth_Color"; }

    bool init() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: full-screen ad, all effects stopped, "tap.mp3", patient selection.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

    /// Captures the scene (without the settings panel and the three mode buttons) and shows it,
    /// replacing any earlier photo, in the frame of the photo layer, which opens over the dim.
    void Take_Photo();

    // --- elements (non-owning; the scene graph owns them) ----------------------------------
    eng::Node* settingsPanel{};
    eng::Sprite* nextButton{};
    eng::Sprite* drawModeButton{};
    eng::Sprite* background{};
    eng::Sprite* chair{};
    skel::SkeletonAnimation* patient{};
    eng::Sprite* mouthBack{};
    std::array<eng::Sprite*, 9> lowerTeeth{};  // [1..8]
    std::array<eng::Sprite*, 9> lowerToothMarks{};
    std::array<eng::Sprite*, 9> lowerToothStickers{};
    std::array<eng::Sprite*, 10> upperTeeth{};  // [1..9]
    std::array<eng::Sprite*, 10> upperToothMarks{};
    std::array<eng::Sprite*, 10> upperToothStickers{};
    eng::Sprite* mouthFront{};
    eng::Sprite* magicOverlay{};
    eng::Sprite* drawBackButton{};
    eng::Layer* toolTray{};
    eng::Sprite* trayTable{};
    std::array<eng::Sprite*, 4> drawingButtons{};  // [1..3]: pencil, stamps, eraser
    eng::Sprite* colorTool{};
    eng::Sprite* colorToolPaint{};
    eng::Sprite* stickerTool{};
    eng::Sprite* teethColorButton{};
    eng::Sprite* teethStickerButton{};
    eng::Sprite* cameraButton{};
    eng::Sprite* magicCameraButton{};
    eng::Sprite* dimBackground{};
    StudioPicker stampPicker{};
    StudioPicker magicPicker{};
    StudioPicker teethStickerPicker{};
    StudioPicker pencilPicker{};
    StudioPicker teethColorPicker{};
    eng::RenderTexture* canvas{};
    eng::Layer* photoLayer{};
    eng::Sprite* photoFrame{};
    eng::Sprite* savePhotoButton{};
    eng::Sprite* photoCloseButton{};
    eng::Sprite* photo{};
    // The sign of a save: the flash, the album pictogram and the copy that flies into it.
    eng::LayerColor* saveFlash{};
    eng::Sprite* albumPictogram{};
    eng::Sprite* savedCopy{};
    eng::Sprite* toolTip{};

    // --- state ---------------------------------------------------------------------------
    /// Which picker's thumbs the end of a touch tests.
    enum class PickerMode : uint8_t { None, Colours, Stickers, Pencils, Stamps, MagicPictures };
    PickerMode pickerMode{};
    /// What the finger drags.
    enum class DragMode : uint8_t { None, ColourTool, StickerTool, MagicPicture };
    DragMode dragMode{};
    int teethColorIndex{1};
    int teethStickerIndex{1};
    int pencilColorIndex{1};
    /// Stamp 1..9; 0 = lines (pencil or eraser).
    int stampIndex{};
    bool eraserOn{};
    bool drawingMode{};
    /// Subtracted from every y drawn into the canvas: the canvas's bottom edge in the layer
    /// (-172 in the tall layout, whose canvas reaches the screen's bottom edge; 0 otherwise).
    int canvasOffsetY{};
    int magicIndex{};

    /// Red, green, blue of the nine teeth colours, [1..9] in the order of the colour thumbs.
    static const std::array<eng::Color3B, 10> teethColors;
    /// The nine pencil colours, [1..9] in the order of the pencil thumbs.
    static const std::array<eng::Color3B, 10> pencilColors;
    /// A tooth's mark box is inset by this much on each side before the colour tool is tested
    /// against it: neighbouring marks overlap by a few units.
    static constexpr float kToothInset = 6.0f;

  protected:
    friend struct SceneSkeleton::Factory;
    Teeth_Color() = default;
    ~Teeth_Color() override;

  private:
    void buildScene();
    void buildTray();
    void buildPhotoLayer();

    bool modalGate() const;
    bool idleGate() const;
    /// Bounding-box test of touchPoint against a child of the studio, or of one of its layers.
    bool hit(const eng::Node* element) const;

    void openPicker(StudioPicker& picker, PickerMode mode, eng::Node* button);
    void closePicker(StudioPicker& picker);
    void runPickerOpen(StudioPicker& picker);
    void busyLock();
    void selectThumb(PickerMode mode, int n);

    void enterPhotoStage();
    void enterDrawingMode();
    void leaveDrawingMode();
    void drawingButtonTapped(int i);

    void colorToolStep();
    /// Whether the working point's way from `from` to `to` crosses the tooth that `mark` stands
    /// for (its box, inset by kToothInset).
    static bool toolPassesOver(const eng::Sprite* mark, eng::Vec2 from, eng::Vec2 to);
    void stickerToolStep();
    void toolStep(eng::Sprite* tool, float tipOffsetX);
    void happySoundRule();
    void returnHome(eng::Sprite* tool, eng::Vec2 home);

    void paintStroke(eng::Touch* touch);
    void stamp();

    void closePhotoLayer();
    void savePhoto();
    /// The photo was saved: the screen flashes white and a small copy of the photo flies into
    /// the album pictogram, which pops up in the bottom corner and goes again.
    void showSaved();
    /// A capture of the studio as it looks now, window width by height + Iphone_Pos pixels,
    /// into `target` (made on first use, then cleared and drawn again: one per purpose for the
    /// studio's life), with `hidden` out of the picture; in the tall layout the studio is drawn
    /// at its own size about the capture's middle, so that the scene fills it edge to edge.
    /// nullptr (logged once) without GL.
    eng::RenderTexture* capture(eng::RefPtr<eng::RenderTexture>& target,
                                const std::array<eng::Node*, 4>& hidden);

    DrawingCanvas drawing;
    // The two captures, kept while the studio lives: the photo the frame shows, and the picture
    // being saved (which shows that photo, so it cannot be drawn into the same target).
    eng::RefPtr<eng::RenderTexture> photoCapture;
    eng::RefPtr<eng::RenderTexture> saveCapture;
    // The colour tool's working point at the last event of its stroke.
    eng::Vec2 lastColorTip_{};
    bool colorTipKnown_{};
};
