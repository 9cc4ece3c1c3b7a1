// Sprites: a textured quad whose content size is its picture's size. The picture is a
// texture with a rectangle in texture pixels, optionally rotated 90 degrees in its atlas and
// trimmed (an offset and an untrimmed original size): a trimmed sprite draws only its stored
// rectangle where it lay in the untrimmed picture, so its size, anchor and box are the
// untrimmed picture's. An edge-extended frame (a page of its own) draws its whole untrimmed box,
// the page's edge pixels repeating outward. SpriteFrame names such a picture; SpriteFrameCache
// finds frames by name: a registered frame, else the picture index's frame of that name (the
// asset pipeline's atlases, PictureIndex), else the whole PNG file of that name. A sprite made
// from a file name goes through the frame cache, so the game asks for "Tool_1.png" whether it is
// a file or an atlas frame. A sprite with a missing picture has size 0 and draws nothing.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/nodes/Node.h"
#include "eng/renderer/Renderer.h"

namespace eng {

class Texture2D;
class SpriteBatchNode;

/// A further rectangle of a picture stored in pieces (a mostly transparent picture kept as the
/// few rectangles round its paint): where it is in the texture and where in the picture.
struct FramePiece {
    Rect rect;             ///< in texture pixels, upright size (as SpriteFrame's rect)
    bool rotated = false;  ///< stored turned 90 degrees clockwise
    Vec2 offset;           ///< its centre relative to the untrimmed centre, y up
};

class SpriteFrame : public Ref {
  public:
    /// rect in texture pixels; rotated: stored turned 90 degrees clockwise in the texture;
    /// offset: centre of the trimmed rect relative to the untrimmed centre (y up); originalSize:
    /// untrimmed size (the content size of sprites showing this frame).
    static SpriteFrame* create(Texture2D* texture, Rect rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    /// Whether the picture beyond the rect repeats the texture's edge pixels up to the original
    /// size (only for a frame that is a whole texture, stored upright); else it is transparent.
    bool extendsEdges() const { return extend_; }
    void setExtendsEdges(bool e) { extend_ = e; }
    /// The pieces after the frame's own rect, on the same texture (none for a picture in one
    /// piece). The pieces do not overlap; together they cover all of the picture's paint.
    const std::vector<FramePiece>& getMorePieces() const { return morePieces_; }
    void setMorePieces(std::vector<FramePiece> pieces) { morePieces_ = std::move(pieces); }
    /// Pixels of the picture each texture pixel stands for, along each side (1: stored at full
    /// size; a smooth picture may be stored smaller and drawn filtered up to its size).
    float getPixelScale() const { return pixelScale_; }
    void setPixelScale(float s) { pixelScale_ = s > 0 ? s : 1.0f; }
    /// The file or atlas region name the frame was made for.
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool extend_ = false;
    float pixelScale_ = 1.0f;
    std::vector<FramePiece> morePieces_;
    std::string name_;
};

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame of that name: a registered one, else the picture index's (its page loaded
    /// through the texture cache), else the whole PNG file of that name; kept once made.
    /// nullptr (logged once) when none exists.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void removeAll() { frames_.clear(); }
    /// Drops the frames nothing but the cache holds, so their textures can go; returns how
    /// many. Asked for again, such a frame is made again. The director calls it after a scene
    /// change, before the texture cache lets go of unused textures.
    size_t removeUnusedSpriteFrames();

  private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        bool remakeable = false;  // made by the cache from the index or a file, not registered
    };
    std::map<std::string, Entry> frames_;
};

class Sprite : public Node {
  public:
    /// A sprite showing the picture of that name (via the frame cache); empty if it is missing.
    static Sprite* create(const std::string& file);
    /// A sprite with no picture (size 0).
    static Sprite* create();
    /// A sprite showing the whole texture, or a rectangle of it.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, Rect rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    const char* typeName() const override { return "Sprite"; }

    /// Changes the picture to the one of that name (frame cache: atlas frame or whole PNG file);
    /// a missing picture leaves an empty one.
    void setTexture(const std::string& file);
    /// Shows the whole texture (size becomes the texture's).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    /// Shows one rectangle of the current texture, in texture pixels (the picture in one piece,
    /// centred in the untrimmed size; default: the rect's size).
    void setTextureRect(Rect rect, bool rotated = false, Size untrimmedSize = {});
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    /// A new frame of the picture shown now (texture, rect, turn, trim, size and name), for
    /// putting it back later or drawing it elsewhere; nullptr when the sprite shows nothing.
    SpriteFrame* getSpriteFrame() const;
    /// Whether the shown picture is the given frame (compared by texture and rectangle).
    bool isFrameDisplayed(SpriteFrame* frame) const;
    /// File or frame name of the picture shown now (scene dumps).
    const std::string& getImageName() const { return imageName_; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;

    /// The batch node drawing this sprite, or nullptr when it draws alone.
    SpriteBatchNode* getBatchNode() const { return batch_; }
    void setBatchNode(SpriteBatchNode* b) { batch_ = b; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void dumpFields(nlohmann::json& out) const override;

  protected:
    Sprite();
    ~Sprite() override;
    /// Sets the shown rectangle and the content size, keeping the frame's pieces and edges.
    void applyTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    void updateQuadGeometry();
    /// One piece's quad in content space with its texture coordinates (flips applied).
    void pieceQuad(const Rect& rect, bool rotated, Vec2 offset, bool extend, Quad& q) const;
    void updateQuadColor();
    void onGeometryChanged() override {}

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    bool extendEdges_ = false;
    float pixelScale_ = 1.0f;  // picture pixels per texture pixel
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
    Quad quad_{};
    std::vector<FramePiece> morePieces_;  // a picture in pieces: the ones after rect_
    std::vector<Quad> moreQuads_;
    std::string imageName_;
    SpriteBatchNode* batch_ = nullptr;
};

/// Draws child sprites of one texture as one batch. Children with another texture are refused.
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(const std::string& file);
    static SpriteBatchNode* createWithTexture(Texture2D* texture);
    const char* typeName() const override { return "Node"; }
    Texture2D* getTexture() const { return texture_.get(); }
    void addChild(Node* child, int localZ, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

  private:
    RefPtr<Texture2D> texture_;
};

}  // namespace eng
