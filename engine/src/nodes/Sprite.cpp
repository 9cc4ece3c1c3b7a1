// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/nodes/Sprite.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "eng/base/Log.h"
#include "eng/renderer/PictureIndex.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

// --- frames ------------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    // The new frame goes to the autorelease pool before it is returned, so a caller that wants to
    // keep it must take its own reference, as the cache does.
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // One side that is zero or negative rejects the whole size: 0 x 50 with a 40 x 30 rectangle
    // gives 40 x 30, not 40 x 50.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

// Renames the frame and replaces an entry already under that name; null is ignored. The false
// marks it as not remakeable, because the cache could not build it again from its name, so
// removeUnusedSpriteFrames() leaves it in place.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    frames_[name] = Entry{frame, false};
}

namespace {

// The centre of a stored rectangle relative to the untrimmed centre, y up (the index has y down).
Vec2 pieceOffset(const AtlasRegionText& r) {
    const auto f = [](int v) { return static_cast<float>(v); };
    const float s = f(r.scale);
    // Offsets and original size are in untrimmed pixels, width and height in stored ones, so only
    // the latter are scaled. A 30 x 20 piece at scale 2 and offset (10, 5) in a 100 x 80 picture
    // has x = 10 + 30 - 50 = -10 and y = 40 - 5 - 20 = 15.
    return {f(r.offsetX) + f(r.width) * s * 0.5f - f(r.originalWidth) * 0.5f,
            f(r.originalHeight) * 0.5f - f(r.offsetY) - f(r.height) * s * 0.5f};
}

Rect pieceRect(const AtlasRegionText& r) {
    return Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height));
}

// The frame of a picture of the index from its pieces, on their page (decoded when first
// drawn); nullptr (logged once) when the page is missing.
SpriteFrame* frameFromIndex(const std::vector<const AtlasRegionText*>& pieces, const AtlasPageText& page) {
    Texture2D* tex = TextureCache::instance().addPage(
        page.file, page.width, page.height, page.premultiplied ? Alpha::Premultiplied : Alpha::Straight,
        page.opaqueRects);
    if (!tex) return nullptr;  // the texture cache has logged it
    // The first piece speaks for the whole picture: original size, scale and edge extension come
    // from it, and later pieces add just a rectangle, a turn and an offset. The list must not be
    // empty, which the caller checks.
    const AtlasRegionText& r = *pieces.front();
    SpriteFrame* frame =
        SpriteFrame::create(tex, pieceRect(r), r.rotated, pieceOffset(r),
                            Size(static_cast<float>(r.originalWidth), static_cast<float>(r.originalHeight)));
    frame->setExtendsEdges(r.extend);
    frame->setPixelScale(static_cast<float>(r.scale));
    std::vector<FramePiece> more;
    for (size_t i = 1; i < pieces.size(); ++i)
        more.push_back(FramePiece{pieceRect(*pieces[i]), pieces[i]->rotated, pieceOffset(*pieces[i])});
    frame->setMorePieces(std::move(more));
    return frame;
}

}  // namespace

// Looks in the cache, then in the picture index, then for an image file of that name. A success is
// stored as remakeable; a failure is not stored, so the next call tries again. The cache holds a
// reference to the result, but removeUnusedSpriteFrames() may drop it once nobody else does.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.frame.get();
    SpriteFrame* f = nullptr;
    PictureIndex& index = PictureIndex::instance();
    if (const std::vector<const AtlasRegionText*> pieces = index.pieces(name); !pieces.empty()) {
        f = frameFromIndex(pieces, index.pageOf(*pieces.front()));
    } else if (Texture2D* tex = TextureCache::instance().addImage(name)) {
        f = SpriteFrame::create(tex, Rect(Vec2(), tex->getContentSize()));
    }
    if (!f) return nullptr;  // logged where it failed
    f->setName(name);
    frames_[name] = Entry{f, true};
    return f;
}

size_t SpriteFrameCache::removeUnusedSpriteFrames() {
    size_t removed = 0;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference, so no one else would notice the frame going.
        // Such a frame is built again at the next request by name.
        if (it->second.remakeable && it->second.frame->getReferenceCount() == 1) {
            it = frames_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// --- sprite ------------------------------------------------------------------------------------

Sprite::Sprite() {
    anchor_ = Vec2(0.5f, 0.5f);
}
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, Rect rect, bool rotated) {
    Sprite* s = create();
    // Set before the rectangle, because the quad's texture coordinates are divided by the
    // texture's size and are not computed at all without a texture.
    s->texture_ = texture;
    s->setTextureRect(rect, rotated, rect.size);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(file));
    // Written last, since setSpriteFrame() stores the frame's own name. When the lookup fails, the
    // sprite is emptied but still reports the name that was asked for.
    imageName_ = file;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    imageName_ = texture ? texture->getPath() : std::string();
    // Everything left by an earlier frame is cleared before applyTextureRect(), which builds the
    // quad from these fields.
    frameOffset_ = {};
    extendEdges_ = false;
    pixelScale_ = 1.0f;
    morePieces_.clear();
    const Size s = texture ? texture->getContentSize() : Size();
    applyTextureRect(Rect(Vec2(), s), false, s);
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    // One rectangle of the texture: whatever pieces or edges the frame before had are gone.
    morePieces_.clear();
    extendEdges_ = false;
    pixelScale_ = 1.0f;
    applyTextureRect(rect, rotated, untrimmedSize);
}

// The shared last step of every picture change. Offset, pixel scale, edge extension and extra
// pieces must already be in place, because the geometry is rebuilt here.
void Sprite::applyTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // Without a usable untrimmed size the box is the drawn size of the rectangle: 30 x 20 stored
    // at scale 2 gives 60 x 40.
    if (untrimmedSize.width <= 0 || untrimmedSize.height <= 0)
        untrimmedSize = Size(rect.size.width * pixelScale_, rect.size.height * pixelScale_);
    setContentSize(untrimmedSize);
    updateQuadGeometry();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame empties the sprite: no texture, zero size, and draw() then adds nothing. The
    // image name is left to the callers that know it.
    if (!frame) {
        texture_.reset();
        frameOffset_ = {};
        extendEdges_ = false;
        pixelScale_ = 1.0f;
        morePieces_.clear();
        applyTextureRect(Rect(), false, Size());
        return;
    }
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    // The edge extension in pieceQuad() is worked out for upright pictures, so a rotated frame
    // gives it up.
    extendEdges_ = frame->extendsEdges() && !frame->isRotated();
    pixelScale_ = frame->getPixelScale();
    morePieces_ = frame->getMorePieces();
    imageName_ = frame->getName();
    applyTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
    imageName_ = name;
}

// The sprite keeps the values of its frame, not the frame, so each call builds a new object.
// Comparing its address with a cached frame tells nothing; isFrameDisplayed() compares contents
// instead.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    SpriteFrame* f = SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_, contentSize_);
    f->setExtendsEdges(extendEdges_);
    f->setPixelScale(pixelScale_);
    f->setMorePieces(morePieces_);
    f->setName(imageName_);
    return f;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Texture and rectangle alone decide, so frames that differ just in offset or original size
    // count as the same.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setFlippedX(bool f) {
    if (f == flipX_) return;
    flipX_ = f;
    updateQuadGeometry();
}

void Sprite::setFlippedY(bool f) {
    if (f == flipY_) return;
    flipY_ = f;
    updateQuadGeometry();
}

void Sprite::setOpacity(uint8_t o) {
    Node::setOpacity(o);
}
void Sprite::setColor(Color3B c) {
    Node::setColor(c);
}

void Sprite::updateQuadGeometry() {
    // The main quad and one quad for each extra piece are rebuilt together, keeping moreQuads_
    // parallel to morePieces_. Extra pieces never extend their edges.
    pieceQuad(rect_, rotated_, frameOffset_, extendEdges_, quad_);
    moreQuads_.resize(morePieces_.size());
    for (size_t i = 0; i < morePieces_.size(); ++i)
        pieceQuad(morePieces_[i].rect, morePieces_[i].rotated, morePieces_[i].offset, false, moreQuads_[i]);
}

void Sprite::pieceQuad(const Rect& rect, bool rotated, Vec2 offset, bool extendEdges, Quad& q) const {
    // Drawn size of the stored rectangle (a picture stored smaller is drawn at its own size).
    const float ps = pixelScale_;
    const float w = rect.size.width * ps, h = rect.size.height * ps;
    // The stored picture sits centred in the untrimmed box, moved by its offset.
    const float left = (contentSize_.width - w) * 0.5f + offset.x;
    const float bottom = (contentSize_.height - h) * 0.5f + offset.y;
    // An edge-extended picture fills the whole box: its texture coordinates run past the page's
    // edges by as much, and the page's clamp repeats the edge pixels there.
    const bool extend = extendEdges && !rotated && texture_;
    // Example of extension: a box 100 wide, a picture 90 wide stored at column 0, scale 1, offset
    // 2. Then left is 7, and the quad from 0 to 100 reads columns -7 to 93: 7 past the left edge
    // and 3 past the right.
    float x0 = extend ? 0.0f : left, y0 = extend ? 0.0f : bottom;
    const float qw = extend ? contentSize_.width : w, qh = extend ? contentSize_.height : h;
    // Texture pixel columns and rows (rows from the top) at the quad's edges, before flipping.
    const float c0 = rect.origin.x + (x0 - left) / ps, c1 = c0 + qw / ps;
    // Rows count down while y runs up, so r0 is measured from the picture's top, bottom + h.
    // Without extension the quad ends exactly there and r0 is rect.origin.y. Dividing by ps turns
    // drawn units into stored pixels.
    const float r0 = rect.origin.y + (bottom + h - (y0 + qh)) / ps, r1 = r0 + qh / ps;
    // A flipped picture is mirrored in its box: the piece moves to the mirrored place.
    if (flipX_) x0 = contentSize_.width - (x0 + qw);
    // In a box 100 high, a piece from 10 to 40 moves to 60 to 90. This moves the place only; the
    // picture inside is mirrored by the swaps further down.
    if (flipY_) y0 = contentSize_.height - (y0 + qh);
    q.bl.x = x0;
    q.bl.y = y0;
    q.br.x = x0 + qw;
    q.br.y = y0;
    q.tl.x = x0;
    q.tl.y = y0 + qh;
    q.tr.x = x0 + qw;
    q.tr.y = y0 + qh;
    if (!texture_) return;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    struct UV {
        float u, v;
    } tl, tr, bl, br;
    if (!rotated) {
        const float u0 = c0 / tw, u1 = c1 / tw;
        const float v0 = r0 / th, v1 = r1 / th;  // v0 = top row
        tl = {u0, v0};
        tr = {u1, v0};
        bl = {u0, v1};
        br = {u1, v1};
    } else {
        // Stored turned 90 degrees clockwise: the region is h wide and w high in the texture.
        const float sw = rect.size.width, sh = rect.size.height;
        // rect.size is the upright size, so the sides change places: a 30 x 20 picture at (100,
        // 50) covers columns 100 to 120 and rows 50 to 80.
        const float u0 = rect.origin.x / tw, u1 = (rect.origin.x + sh) / tw;
        const float v0 = rect.origin.y / th, v1 = (rect.origin.y + sw) / th;
        // The clockwise turn put the picture's top left corner at the region's top right, hence tl
        // reads (u1, v0); the other corners follow round.
        tl = {u1, v0};
        tr = {u1, v1};
        bl = {u0, v0};
        br = {u0, v1};
    }
    if (flipX_) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flipY_) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    q.tl.u = tl.u;
    q.tl.v = tl.v;
    q.tr.u = tr.u;
    q.tr.v = tr.v;
    q.bl.u = bl.u;
    q.bl.v = bl.v;
    q.br.u = br.u;
    q.br.v = br.v;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const unsigned a = displayedOpacity_;
    // Premultiplies a colour channel by the opacity, rounding to nearest: 200 at opacity 128 gives
    // (25600 + 127) / 255 = 100.
    const auto pm = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const uint8_t r = pm(color_.r), g = pm(color_.g), b = pm(color_.b), al = static_cast<uint8_t>(a);
    // Colours are written at each draw, so a change of colour or opacity needs no new geometry.
    const auto paint = [&](Quad& q) {
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->r = r;
            v->g = g;
            v->b = b;
            v->a = al;
        }
    };
    paint(quad_);
    renderer.addQuad(quad_, transform, texture_.get(), blend_, globalZ_);
    for (Quad& q : moreQuads_) {
        paint(q);
        renderer.addQuad(q, transform, texture_.get(), blend_, globalZ_);
    }
}

void Sprite::dumpFields(nlohmann::json& out) const {
    out["image"] = imageName_;
    out["flipX"] = flipX_;
}

// --- batch node ----------------------------------------------------------------------------------

SpriteBatchNode* SpriteBatchNode::create(const std::string& file) {
    // The picture's texture: its atlas page when it is a frame of the picture index.
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(file);
    // When the lookup fails the batch has no texture, and addChild() then refuses each sprite that
    // has one.
    return createWithTexture(frame ? frame->getTexture() : nullptr);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture) {
    auto* b = new SpriteBatchNode();
    b->texture_ = texture;
    b->autorelease();
    return b;
}

void SpriteBatchNode::addChild(Node* child, int localZ, int tag) {
    auto* s = dynamic_cast<Sprite*>(child);
    // The cast gives null for a child that is not a sprite, so both cases are refused here, before
    // the child is attached.
    if (!s || s->getTexture() != texture_.get()) {
        logOnce("batch-texture", "a batch node only takes sprites of its own texture; child refused");
        return;
    }
    Node::addChild(child, localZ, tag);
    s->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // The link is cleared first, because the base class may release the child and it must not be
    // touched afterwards.
    if (auto* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

}  // namespace eng
