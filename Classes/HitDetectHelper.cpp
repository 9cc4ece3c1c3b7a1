// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "HitDetectHelper.h"

#include <GLES2/gl2.h>

#include "eng/base/Log.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"

eng::RenderTexture* HitDetectHelper::_sharedRenderTexture = nullptr;
HitDetectHelper::HitDetectHelperNode* HitDetectHelper::_helperNode = nullptr;

// --- the pixel reader ----------------------------------------------------------------------------

HitDetectHelper::HitDetectHelperNode* HitDetectHelper::HitDetectHelperNode::create(eng::Vec2 point) {
    auto* node = new HitDetectHelperNode();  // owned by its reference count from here on
    if (!node->init(point)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool HitDetectHelper::HitDetectHelperNode::init(eng::Vec2 point) {
    _pixelPoint = point;
    reset();
    return true;  // the engine node is complete once constructed
}

void HitDetectHelper::HitDetectHelperNode::reset() {
    _pixelRead = false;
    for (uint8_t& c : _pixel) c = 0;
}

uint8_t HitDetectHelper::HitDetectHelperNode::getPixelValue(int index) const {
    ENG_ASSERT(_pixelRead, "Pixel not read yet.");
    ENG_ASSERT(index >= 0 && index <= 3, "Out of bounds.");
    if (index < 0 || index > 3) return 0;
    return _pixel[index];
}

void HitDetectHelper::HitDetectHelperNode::readPixel() {
    _pixelRead = true;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(_pixelPoint.x), static_cast<GLint>(_pixelPoint.y), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, _pixel);
}

void HitDetectHelper::HitDetectHelperNode::draw(eng::Renderer& renderer, const eng::AffineTransform&) {
    _customCommand.init(getGlobalZOrder());
    _customCommand.setCallback([this] { readPixel(); });
    renderer.addCommand(&_customCommand);
}

// --- the test ------------------------------------------------------------------------------------

bool HitDetectHelper::hitTest(eng::Sprite* sprite, eng::Vec2 point) {
    if (!sprite) return false;
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer& renderer = *director->getRenderer();

    if (!_sharedRenderTexture) {
        _sharedRenderTexture = eng::RenderTexture::create(1, 1);
        if (!_sharedRenderTexture) return false;  // no GL: nothing can be painted
        _sharedRenderTexture->retain();
        // Keep the window's projection, so that the single pixel stands for the window's
        // bottom-left pixel (the virtual viewport below).
        _sharedRenderTexture->setKeepMatrix(true);
        _sharedRenderTexture->setAutoDraw(false);
    }
    // Set on every call, not only the first: a resized window changes the pixels per design
    // unit, and the centre of the read pixel below must be worked out from the same sizes.
    const eng::Size win = director->getWinSize();
    const eng::Size px = director->getWinSizeInPixels();
    if (win.width <= 0 || win.height <= 0 || px.width <= 0 || px.height <= 0) return false;
    _sharedRenderTexture->setVirtualViewport(eng::Vec2(0, 0), eng::Rect(0, 0, win.width, win.height),
                                             eng::Rect(0, 0, px.width, px.height));
    // Rasterising samples pixels at their centres: the read pixel's centre in design units.
    const float centreX = 0.5f * win.width / px.width;
    const float centreY = 0.5f * win.height / px.height;
    if (!_helperNode) {
        _helperNode = HitDetectHelperNode::create(eng::Vec2(0, 0));
        if (!_helperNode) return false;
        _helperNode->retain();
    } else {
        _helperNode->reset();
    }

    // The window's projection is the one in force whenever touches arrive; setting it here
    // makes a call before the first frame give the same answer.
    const eng::AffineTransform previousProjection = renderer.getProjection();
    renderer.setProjection(director->windowProjection());

    _sharedRenderTexture->beginWithClear(0, 0, 0, 0);

    // A batched sprite is drawn by its batch; a lone copy of its picture stands in for it.
    eng::Sprite* working = sprite;
    if (sprite->getBatchNode()) {
        // Its frame: the same texture, rectangle, turn and trim, the sprite's size as untrimmed.
        working = eng::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
        // Drawn as the batch would draw it, so that both give the same answer.
        working->setFlippedX(sprite->isFlippedX());
        working->setFlippedY(sprite->isFlippedY());
        working->setOpacity(sprite->getOpacity());
        working->setVisible(sprite->isVisible());
    }

    const eng::Vec2 position = working->getPosition();
    const eng::Vec2 anchor = working->getAnchorPoint();
    const float rotationSkewX = working->getRotationSkewX();
    const float rotationSkewY = working->getRotationSkewY();
    const float skewX = working->getSkewX();
    const float skewY = working->getSkewY();

    // Bottom-left anchor, no rotation or skew, shifted so that the point sits at the window
    // origin; the read pixel's centre then falls half a picture pixel up and right of the
    // point, so a whole-numbered point is answered by the centre of the picture pixel whose
    // corner it is, whatever the filtering. The point is in unscaled units and the scale
    // stays, so the shift is scaled: the answer does not depend on the sprite's scale.
    working->setAnchorPoint(eng::Vec2(0, 0));
    working->setPosition(centreX - (point.x + 0.5f) * working->getScaleX(),
                         centreY - (point.y + 0.5f) * working->getScaleY());
    working->setRotationSkewX(0);
    working->setRotationSkewY(0);
    working->setSkewX(0);
    working->setSkewY(0);

    working->visit(renderer);      // as if it had no parent
    _helperNode->visit(renderer);  // reads the pixel after the sprite is drawn

    working->setAnchorPoint(anchor);
    working->setPosition(position);
    working->setRotationSkewX(rotationSkewX);
    working->setRotationSkewY(rotationSkewY);
    working->setSkewX(skewX);
    working->setSkewY(skewY);

    _sharedRenderTexture->end();
    renderer.render();
    renderer.setProjection(previousProjection);

    for (int channel = 0; channel < 4; ++channel)
        if (_helperNode->getPixelValue(channel) != 0) return true;
    return false;
}
