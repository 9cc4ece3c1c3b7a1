#include "skel/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace skel {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
const std::string kNoFile;
}  // namespace

SkeletonRenderer::SkeletonRenderer(SkeletonData* data, bool ownsData) : skeleton_(data), ownsData_(ownsData) {
    verts_.resize(skeleton_.slots().size());
    quads_.resize(skeleton_.slots().size());
    refreshVertices();
}

SkeletonRenderer* SkeletonRenderer::createWithData(SkeletonData* data, bool ownsData) {
    return eng::makeAutoreleased<SkeletonRenderer>(data, ownsData);
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
    return createWithData(SkeletonData::createFromFiles(jsonFile, atlasFile, scale), true);
}

const std::string& SkeletonRenderer::getJsonFile() const {
    return skeleton_.data() ? skeleton_.data()->name() : kNoFile;
}

void SkeletonRenderer::setToSetupPose() {
    skeleton_.setToSetupPose();
    updateWorldTransform();
}

void SkeletonRenderer::setBonesToSetupPose() {
    skeleton_.setBonesToSetupPose();
    updateWorldTransform();
}

void SkeletonRenderer::setSlotsToSetupPose() {
    skeleton_.setSlotsToSetupPose();
    refreshVertices();
}

bool SkeletonRenderer::setSkin(std::string_view name) {
    const bool ok = skeleton_.setSkin(name);
    refreshVertices();
    return ok;
}

bool SkeletonRenderer::setAttachment(std::string_view slot, std::string_view attachment) {
    const bool ok = skeleton_.setAttachment(slot, attachment);
    refreshVertices();
    return ok;
}

void SkeletonRenderer::updateWorldTransform() {
    skeleton_.updateWorldTransform();
    refreshVertices();
}

void SkeletonRenderer::refreshVertices() {
    const auto& slots = skeleton_.slots();
    const auto& bones = skeleton_.bones();
    hasBounds_ = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        SlotVerts& sv = verts_[i];
        sv.attachment = s.attachment;
        if (!s.attachment) continue;
        Skeleton::computeVertices(s, bones[static_cast<size_t>(s.data->bone)], sv.xy);
        for (int k = 0; k < 4; ++k) {
            const float x = sv.xy[2 * k], y = sv.xy[2 * k + 1];
            if (!hasBounds_) {
                minX = maxX = x, minY = maxY = y, hasBounds_ = true;
            } else {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    bounds_ = eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

eng::Rect SkeletonRenderer::getBoundingBox() const {
    if (!hasBounds_) return Node::getBoundingBox();
    return getNodeToParentTransform().applyToRect(bounds_);
}

eng::Texture2D* SkeletonRenderer::pageTexture(int page) {
    const SkeletonData* data = skeleton_.data();
    if (!data || !data->atlas() || page < 0) return nullptr;
    const size_t count = data->atlas()->pages().size();
    if (static_cast<size_t>(page) >= count) return nullptr;
    if (pages_.size() != count) pages_.resize(count);
    PageHold& hold = pages_[static_cast<size_t>(page)];
    if (!hold.tried) {
        hold.tried = true;
        hold.texture = data->atlas()->loadPageTexture(page);
    }
    return hold.texture.get();
}

void SkeletonRenderer::onEnter() {
    Node::onEnter();
    // Taken now rather than at the first draw (they are decoded when first drawn), so that a
    // page the screen before showed too is still held when that screen's pictures are let go.
    const SkeletonData* data = skeleton_.data();
    if (!data || !data->atlas()) return;
    for (size_t i = 0; i < data->atlas()->pages().size(); ++i) pageTexture(static_cast<int>(i));
}

void SkeletonRenderer::draw(eng::Renderer& renderer, const eng::AffineTransform& m) {
    const SkeletonData* data = skeleton_.data();
    if (!data || !data->atlas()) return;
    const auto& slots = skeleton_.slots();
    const float nodeAlpha = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const float tr = static_cast<float>(color_.r) / 255.0f;
    const float tg = static_cast<float>(color_.g) / 255.0f;
    const float tb = static_cast<float>(color_.b) / 255.0f;

    // Consecutive slots on the same page and blend mode go out as one addQuads call.
    size_t runStart = 0, count = 0;
    int runPage = -1;
    BlendMode runBlend = BlendMode::Normal;
    auto flush = [&]() {
        if (count > runStart) {
            const eng::BlendFunc blend =
                runBlend == BlendMode::Additive ? eng::BlendFunc{1, 1} : eng::BlendFunc::alphaPremultiplied();
            eng::Texture2D* tex = pageTexture(runPage);
            if (tex) renderer.addQuads(&quads_[runStart], count - runStart, tex, blend, getGlobalZOrder());
        }
        runStart = count;
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotVerts& sv = verts_[i];
        const RegionAttachment* att = sv.attachment;
        if (!att) continue;
        const Slot& s = slots[i];
        const float a = s.color.a * att->color.a * nodeAlpha;
        if (a <= 0.0f) continue;
        const AtlasRegion& reg = *att->region;
        if (reg.page != runPage || s.data->blend != runBlend) {
            flush();
            runPage = reg.page;
            runBlend = s.data->blend;
        }
        // Premultiplied vertex colour: slot x attachment x node tint, times alpha.
        const uint8_t r = toByte(s.color.r * att->color.r * tr * a);
        const uint8_t g = toByte(s.color.g * att->color.g * tg * a);
        const uint8_t b = toByte(s.color.b * att->color.b * tb * a);
        const uint8_t al = toByte(a);
        eng::Vertex* v = &quads_[count].bl;  // bl, br, tl, tr are laid out in order
        for (int k = 0; k < 4; ++k) {
            const eng::Vec2 p = m.apply({sv.xy[2 * k], sv.xy[2 * k + 1]});
            v[k] = eng::Vertex{p.x, p.y, r, g, b, al, reg.u[k], reg.v[k]};
        }
        ++count;
    }
    flush();
}

void SkeletonRenderer::dumpFields(nlohmann::json& out) const {
    Node::dumpFields(out);
    out["skeleton"] = getJsonFile();
    out["animation"] = nullptr;
}

}  // namespace skel
