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
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    frames_[name] = Entry{frame, false};
}

namespace {

// The frame of a picture of the index, on its page (decoded when first drawn); nullptr (logged
// once) when the page is missing.
SpriteFrame* frameFromIndex(const AtlasRegionText& r, const AtlasPageText& page) {
    Texture2D* tex = TextureCache::instance().addPage(
        page.file, page.width, page.height, page.premultiplied ? Alpha::Premultiplied : Alpha::Straight);
    if (!tex) return nullptr;  // the texture cache has logged it
    const auto f = [](int v) { return static_cast<float>(v); };
    // The trimmed rectangle's centre relative to the untrimmed centre, y up (the index has y down).
    const Vec2 offset(f(r.offsetX) + f(r.width) * 0.5f - f(r.originalWidth) * 0.5f,
                      f(r.originalHeight) * 0.5f - f(r.offsetY) - f(r.height) * 0.5f);
    SpriteFrame* frame = SpriteFrame::create(tex, Rect(f(r.x), f(r.y), f(r.width), f(r.height)), r.rotated,
                                             offset, Size(f(r.originalWidth), f(r.originalHeight)));
    frame->setExtendsEdges(r.extend);
    return frame;
}

}  // namespace

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.frame.get();
    SpriteFrame* f = nullptr;
    PictureIndex& index = PictureIndex::instance();
    if (const AtlasRegionText* r = index.find(name)) {
        f = frameFromIndex(*r, index.pageOf(*r));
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
    imageName_ = file;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    imageName_ = texture ? texture->getPath() : std::string();
    frameOffset_ = {};
    extendEdges_ = false;
    const Size s = texture ? texture->getContentSize() : Size();
    setTextureRect(Rect(Vec2(), s), false, s);
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    if (untrimmedSize.width <= 0 || untrimmedSize.height <= 0) untrimmedSize = rect.size;
    setContentSize(untrimmedSize);
    updateQuadGeometry();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        texture_.reset();
        frameOffset_ = {};
        extendEdges_ = false;
        setTextureRect(Rect(), false, Size());
        return;
    }
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    extendEdges_ = frame->extendsEdges() && !frame->isRotated();
    imageName_ = frame->getName();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
    imageName_ = name;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    SpriteFrame* f = SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_, contentSize_);
    f->setExtendsEdges(extendEdges_);
    f->setName(imageName_);
    return f;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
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
    const float w = rect_.size.width, h = rect_.size.height;
    // The trimmed picture sits centred in the untrimmed box, moved by the frame offset.
    const float left = (contentSize_.width - w) * 0.5f + frameOffset_.x;
    const float bottom = (contentSize_.height - h) * 0.5f + frameOffset_.y;
    // An edge-extended picture fills the whole box: its texture coordinates run past the page's
    // edges by as much, and the page's clamp repeats the edge pixels there.
    const bool extend = extendEdges_ && !rotated_ && texture_;
    const float x0 = extend ? 0.0f : left, y0 = extend ? 0.0f : bottom;
    const float qw = extend ? contentSize_.width : w, qh = extend ? contentSize_.height : h;
    quad_.bl.x = x0;
    quad_.bl.y = y0;
    quad_.br.x = x0 + qw;
    quad_.br.y = y0;
    quad_.tl.x = x0;
    quad_.tl.y = y0 + qh;
    quad_.tr.x = x0 + qw;
    quad_.tr.y = y0 + qh;
    if (!texture_) return;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    struct UV {
        float u, v;
    } tl, tr, bl, br;
    if (!rotated_) {
        // Texture pixel columns and rows (rows from the top) at the quad's edges.
        const float c0 = rect_.origin.x + (x0 - left), c1 = c0 + qw;
        const float r0 = rect_.origin.y + (bottom + h - (y0 + qh)), r1 = r0 + qh;
        const float u0 = c0 / tw, u1 = c1 / tw;
        const float v0 = r0 / th, v1 = r1 / th;  // v0 = top row
        tl = {u0, v0};
        tr = {u1, v0};
        bl = {u0, v1};
        br = {u1, v1};
    } else {
        // Stored turned 90 degrees clockwise: the region is h wide and w high in the texture.
        const float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + h) / tw;
        const float v0 = rect_.origin.y / th, v1 = (rect_.origin.y + w) / th;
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
    quad_.tl.u = tl.u;
    quad_.tl.v = tl.v;
    quad_.tr.u = tr.u;
    quad_.tr.v = tr.v;
    quad_.bl.u = bl.u;
    quad_.bl.v = bl.v;
    quad_.br.u = br.u;
    quad_.br.v = br.v;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const unsigned a = displayedOpacity_;
    const auto pm = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const uint8_t r = pm(color_.r), g = pm(color_.g), b = pm(color_.b), al = static_cast<uint8_t>(a);
    for (Vertex* v : {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr}) {
        v->r = r;
        v->g = g;
        v->b = b;
        v->a = al;
    }
    renderer.addQuad(quad_, transform, texture_.get(), blend_, globalZ_);
}

void Sprite::dumpFields(nlohmann::json& out) const {
    out["image"] = imageName_;
    out["flipX"] = flipX_;
}

// --- batch node ----------------------------------------------------------------------------------

SpriteBatchNode* SpriteBatchNode::create(const std::string& file) {
    // The picture's texture: its atlas page when it is a frame of the picture index.
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(file);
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
    if (!s || s->getTexture() != texture_.get()) {
        logOnce("batch-texture", "a batch node only takes sprites of its own texture; child refused");
        return;
    }
    Node::addChild(child, localZ, tag);
    s->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (auto* s = dynamic_cast<Sprite*>(child)) s->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

}  // namespace eng
