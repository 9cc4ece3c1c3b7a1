// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "StudioPicker.h"

#include <cstdio>

#include "SceneSkeleton.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Sprite.h"

namespace {

// Rows from the top; columns from the left.
constexpr float kRowY[3] = {652.0f, 522.0f, 387.0f};
constexpr float kColumnX[3] = {206.0f, 391.0f, 574.0f};
constexpr float kPencilColumnX[3] = {206.0f, 391.0f, 576.0f};
// Used for row 0 only: in the stamp grid thumb 3 stands at x 572, but thumb 6 below it at 574.
constexpr float kStampFirstRowX[3] = {204.0f, 389.0f, 572.0f};

}  // namespace

eng::Vec2 StudioPicker::thumbPosition(int n) const {
    // Falling back to 1 first keeps both indices within 0..2. Thumb 6 gives column 5 % 3 = 2 and
    // row 5 / 3 = 1, so (574, 522) in the standard grid.
    if (n < 1 || n > 9) n = 1;
    const int column = (n - 1) % 3;
    const int row = (n - 1) / 3;
    float x = kColumnX[column];
    if (grid == Grid::Pencil) x = kPencilColumnX[column];
    if (grid == Grid::Stamp && row == 0) x = kStampFirstRowX[column];
    return {x, kRowY[row]};
}

StudioPicker StudioPicker::build(eng::Node* studio, const char* name, const char* thumbFormat, Grid grid) {
    StudioPicker p;
    // Set before the first thumbPosition call, which reads it; otherwise the highlight and thumbs
    // would take the standard columns.
    p.grid = grid;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    p.layer = eng::Layer::create();
    p.layer->setName(name);
    p.layer->setPosition(0.0f, 1024.0f);
    // Teeth_Color's closing animation ends at this same scale and place, so the first opening runs
    // like later ones.
    p.layer->setScale(0.0f);
    studio->addChild(p.layer, 5);

    p.popup = eng::Sprite::create("Popup.png");
    p.popup->setName("popup");
    p.popup->setPosition(win.width / 2, win.height / 2);
    p.popup->setScale(DesignScaleX(), DesignScaleY());
    p.layer->addChild(p.popup);

    // Placed from the two pictures' own (unscaled) sizes, so new art moves it with the popup.
    p.closeButton = eng::Sprite::create("Popup_close.png");
    p.closeButton->setName("closeButton");
    const eng::Size popupSize = p.popup->getContentSize();
    const eng::Size closeSize = p.closeButton->getContentSize();
    p.closeButton->setPosition(popupSize.width + closeSize.width - 45.0f,
                               popupSize.height + closeSize.height + 95.0f);
    p.closeButton->setScale(DesignScaleX(), DesignScaleY());
    p.layer->addChild(p.closeButton);

    p.highlight = eng::Sprite::create("Color_press.png");
    p.highlight->setName("highlight");
    p.highlight->setPosition(p.thumbPosition(1));
    // Added before the thumbs and with no z of its own, so it is drawn behind them.
    p.layer->addChild(p.highlight);

    char file[64];
    for (int n = 1; n <= 9; ++n) {
        // thumbFormat must take exactly one int; a file name over 63 characters is cut short.
        std::snprintf(file, sizeof file, thumbFormat, n);
        eng::Sprite* thumb = eng::Sprite::create(file);
        thumb->setName("thumb" + std::to_string(n));
        thumb->setPosition(p.thumbPosition(n));
        p.layer->addChild(thumb);
        p.thumbs[static_cast<size_t>(n)] = thumb;
    }
    // The nodes hang in the studio's tree; the returned picker holds plain pointers, valid only
    // while the nodes live.
    return p;
}
