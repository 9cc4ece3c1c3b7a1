// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace skel {

namespace {
constexpr size_t kGridQuads = 9;  // the most quads one part is drawn with
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
const std::string kNoFile;
}  // namespace

SkeletonRenderer::SkeletonRenderer(SkeletonData* data, bool ownsData) : skeleton_(data), ownsData_(ownsData) {
    verts_.resize(skeleton_.slots().size());
    // A part with an opaque interior is drawn as a grid of nine quads (see draw).
    quads_.resize(skeleton_.slots().size() * kGridQuads);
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
        eng::Vertex corners[4];  // bl, br, tl, tr
        for (int k = 0; k < 4; ++k) {
            const eng::Vec2 p = m.apply({sv.xy[2 * k], sv.xy[2 * k + 1]});
            corners[k] = eng::Vertex{p.x, p.y, r, g, b, al, reg.u[k], reg.v[k]};
        }
        if (reg.interiorWidth == 0) {
            quads_[count++] = eng::Quad{corners[0], corners[1], corners[2], corners[3]};
            continue;
        }
        // The opaque interior as a quad of its own (the renderer draws it unblended at full
        // opacity) and the eight round it, on one grid: neighbours share their corners exactly,
        // so the seams are drawn once. Positions and texture coordinates are the part's own,
        // interpolated across it.
        const auto fw = static_cast<float>(reg.width), fh = static_cast<float>(reg.height);
        const float across[4] = {0.0f, static_cast<float>(reg.interiorX) / fw,
                                 static_cast<float>(reg.interiorX + reg.interiorWidth) / fw, 1.0f};
        // Up from the bottom edge; the interior's rows count down from the top.
        const float up[4] = {0.0f, static_cast<float>(reg.height - reg.interiorY - reg.interiorHeight) / fh,
                             static_cast<float>(reg.height - reg.interiorY) / fh, 1.0f};
        const auto at = [&](int col, int row) {
            const float sx = across[col], ty = up[row];
            // Bilinear in a form that gives every corner exactly.
            const auto mix = [sx, ty](float bl, float br, float tl, float tru) {
                return (1.0f - ty) * ((1.0f - sx) * bl + sx * br) + ty * ((1.0f - sx) * tl + sx * tru);
            };
            const eng::Vertex &c0 = corners[0], &c1 = corners[1], &c2 = corners[2], &c3 = corners[3];
            return eng::Vertex{mix(c0.x, c1.x, c2.x, c3.x), mix(c0.y, c1.y, c2.y, c3.y), r, g, b, al,
                               mix(c0.u, c1.u, c2.u, c3.u), mix(c0.v, c1.v, c2.v, c3.v)};
        };
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                quads_[count++] =
                    eng::Quad{at(col, row), at(col + 1, row), at(col, row + 1), at(col + 1, row + 1)};
    }
    flush();
}

void SkeletonRenderer::dumpFields(nlohmann::json& out) const {
    Node::dumpFields(out);
    out["skeleton"] = getJsonFile();
    out["animation"] = nullptr;
}

}  // namespace skel
