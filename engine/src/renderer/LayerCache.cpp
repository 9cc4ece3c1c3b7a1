// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "LayerCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

// How the layers are found: every window frame, the root queue's entries are keyed by what they
// draw (texture and its content version, blend, the quads' bytes) and lined up with the previous
// frame's keys (longest common subsequence), so an entry that appears or changes does not disturb
// the others. A run of consecutive entries unchanged for kStableFrames frames, in normal blending,
// that fills clearly more pixels than its bounding box (overlapping pictures) or covers it with an
// opaque picture, is composed once into a target of its own and drawn as one quad from then on,
// until any entry of it changes. Compositing in premultiplied alpha is associative, so the picture
// is the same within 8-bit rounding (exactly the same for a run that starts with an opaque cover).

namespace {
constexpr uint16_t kStableFrames = 3;
constexpr double kMaxLayerPixels = 3.0;         // all layers together, in viewports
constexpr size_t kMaxAlignCells = 400u * 400u;  // beyond that the frame is not lined up
// A cached layer leaves out at most this many rectangles that opaque pictures drawn later cover,
// each of at least this many pixels.
constexpr int kMaxHoles = 4;
constexpr long long kMinHolePixels = 64 * 64;
// Entries of more quads are never cached (their hash is not worth it: particle systems and the
// like change every frame); a run of pictures in pieces on one page may hold a few hundred.
constexpr uint32_t kMaxCachedQuads = 512;

uint64_t hashQuads(const Quad* q, size_t count) {
    static_assert(sizeof(Quad) % 8 == 0, "quads hash as whole 64-bit words");
    uint64_t h = 0x9E3779B97F4A7C15ull ^ count;
    const auto* bytes = reinterpret_cast<const unsigned char*>(q);
    for (size_t i = 0; i < count * sizeof(Quad); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

void LayerCache::computeKeys() {
    const auto& queue = queues_[0];
    const size_t n = queue.size();
    curKeys_.resize(n);
    keysReady_ = true;
    // A render target drawn into this frame may change under pictures of it already queued: those
    // count as changed (their key says what the target held before).
    const bool targetsDrawn = std::any_of(queue.begin(), queue.end(), [](const Renderer::Entry& e) {
        return e.kind == Renderer::Entry::Kind::Group;
    });
    if (wantBounds_) curBounds_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Renderer::Entry& e = queue[i];
        FrameKey& k = curKeys_[i];
        k = FrameKey{};
        if (e.kind == Renderer::Entry::Kind::Quads &&
            !(targetsDrawn && e.texture && e.texture->isRenderTarget())) {
            k.cacheable =
                e.blend == kNormalBlend && e.shader == Shader::Textured && e.count <= kMaxCachedQuads;
            k.hash = hashQuads(&arena_[e.first], e.count);
            k.texture = e.texture ? e.texture->getSerial() : 0;
            k.version = e.texture ? e.texture->getContentVersion() : 0;
            k.count = e.count;
            k.blend = e.blend;
            k.quads = true;
            k.first = e.first;
        } else {
            k.hash = ++uniqueKey_;  // never the same twice: breaks runs
        }
        if (wantBounds_) curBounds_[i] = entryBounds(e, targetsDrawn);
    }
}

PixelRect LayerCache::entryBounds(const Renderer::Entry& e, bool targetsDrawn) const {
    const Rect& c = r_.pixelClip_;
    switch (e.kind) {
        case Renderer::Entry::Kind::Custom:  // it may draw anything on the window
            return PixelRect{static_cast<int>(c.getMinX()), static_cast<int>(c.getMinY()),
                             static_cast<int>(c.getMaxX()), static_cast<int>(c.getMaxY())};
        case Renderer::Entry::Kind::Group:  // it draws into its own target
            return {};
        case Renderer::Entry::Kind::Quads:
            break;
    }
    // A target empty now may be drawn into before its picture is reached.
    if (e.texture && e.texture->isContentEmpty() && !(targetsDrawn && e.texture->isRenderTarget())) return {};
    return quadsBox(&arena_[e.first], e.count, e.blend);
}

PixelRect LayerCache::quadsBox(const Quad* quads, uint32_t count, BlendFunc blend) const {
    const AffineTransform& t = r_.toPixels_;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (uint32_t k = 0; k < count; ++k) {
        const Quad& q = quads[k];
        if (leavesTargetAsItIs(q, blend)) continue;
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            const float px = t.a * v->x + t.c * v->y + t.tx, py = t.b * v->x + t.d * v->y + t.ty;
            minX = std::min(minX, px);
            minY = std::min(minY, py);
            maxX = std::max(maxX, px);
            maxY = std::max(maxY, py);
        }
    }
    if (maxX < minX) return {};
    // Every pixel whose centre a quad covers lies in its box's whole pixels.
    const auto whole = [](float f, bool up) {
        const float r = up ? std::ceil(f) : std::floor(f);
        return static_cast<int>(std::clamp(r, -1e8f, 1e8f));
    };
    const Rect& c = r_.pixelClip_;
    const PixelRect clip{static_cast<int>(c.getMinX()), static_cast<int>(c.getMinY()),
                         static_cast<int>(c.getMaxX()), static_cast<int>(c.getMaxY())};
    return intersect(PixelRect{whole(minX, false), whole(minY, false), whole(maxX, true), whole(maxY, true)},
                     clip);
}

void LayerCache::collectDamage(DamageRegion& damage) {
    if (!aligned_) align();
    if (!alignedAll_ || !prevBoundsOk_ || prevBounds_.size() != prevKeys_.size()) {
        damage.addAll();
        return;
    }
    // Between two entries the alignment kept, the entries that appear and those that went. One
    // that appears is paired, in order, with one that went drawing the same texture the same way
    // (a run of pictures on one page where one moved): then only the quads that differ count.
    // Pairs keep their order, so every pixel outside the damage is drawn by the same quads in
    // the same order as before; an entry left unpaired counts whole, where it is and where it was.
    const size_t n = curKeys_.size(), p = prevKeys_.size();
    paired_.assign(p, 0);
    for (size_t i = 0, j = 0; i < n || j < p;) {
        size_t i1 = i, j1 = j;
        while (i1 < n && curToPrev_[i1] < 0) ++i1;
        while (j1 < p && prevToCur_[j1] < 0) ++j1;
        size_t from = j;
        for (size_t c = i; c < i1; ++c) {
            const FrameKey& ck = curKeys_[c];
            size_t q = from;
            constexpr size_t kMaxSearch = 64;  // a gap this long is not searched further
            while (q < j1 && q - from < kMaxSearch &&
                   !(ck.quads && prevKeys_[q].quads && ck.texture == prevKeys_[q].texture &&
                     ck.version == prevKeys_[q].version && ck.blend == prevKeys_[q].blend))
                ++q;
            if (q < j1 && q - from < kMaxSearch) {
                paired_[q] = 1;
                from = q + 1;
                addQuadChanges(ck, prevKeys_[q], damage);
            } else {
                damage.add(curBounds_[c]);
            }
        }
        for (size_t q = j; q < j1; ++q)
            if (!paired_[q]) damage.add(prevBounds_[q]);
        i = i1 + 1;  // past the kept pair (i1, j1)
        j = j1 + 1;
    }
}

void LayerCache::addQuadChanges(const FrameKey& now, const FrameKey& before, DamageRegion& damage) const {
    const Quad* a = &arena_[now.first];
    const Quad* b = &prevArena_[before.first];
    const auto same = [](const Quad& x, const Quad& y) { return std::memcmp(&x, &y, sizeof(Quad)) == 0; };
    if (now.count == before.count) {
        // Quad by quad: the ones that moved or changed, where they are and where they were.
        for (uint32_t k = 0; k < now.count; ++k)
            if (!same(a[k], b[k])) {
                damage.add(quadsBox(a + k, 1, now.blend));
                damage.add(quadsBox(b + k, 1, before.blend));
            }
        return;
    }
    // Quads added or removed: what lies between the common start and the common end.
    const uint32_t shorter = std::min(now.count, before.count);
    uint32_t head = 0, tail = 0;
    while (head < shorter && same(a[head], b[head])) ++head;
    while (tail < shorter - head && same(a[now.count - 1 - tail], b[before.count - 1 - tail])) ++tail;
    damage.add(quadsBox(a + head, now.count - head - tail, now.blend));
    damage.add(quadsBox(b + head, before.count - head - tail, before.blend));
}

bool LayerCache::sameAsLastFrame() {
    computeKeys();
    if (curKeys_.size() != prevKeys_.size() || !(lastToPixels_ == r_.toPixels_ && lastClip_ == r_.pixelClip_))
        return false;
    // An entry that is not plain quads of normal blending (a render target's group, a custom
    // command, the eraser) has a key of its own every frame, so it is never the same.
    return std::equal(curKeys_.begin(), curKeys_.end(), prevKeys_.begin());
}

void LayerCache::align() {
    if (!keysReady_) computeKeys();
    const size_t n = curKeys_.size(), p = prevKeys_.size();
    aligned_ = true;
    curToPrev_.assign(n, -1);
    prevToCur_.assign(p, -1);
    alignedAll_ = n == 0 || p == 0 || (n + 1) * (p + 1) <= kMaxAlignCells;
    if (n > 0 && p > 0 && alignedAll_) {
        auto& L = lcs_;
        L.assign((n + 1) * (p + 1), 0);
        const auto at = [&](size_t i, size_t j) -> uint16_t& { return L[i * (p + 1) + j]; };
        for (size_t i = n; i-- > 0;)
            for (size_t j = p; j-- > 0;)
                at(i, j) = curKeys_[i] == prevKeys_[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                       : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < n && j < p;) {
            if (curKeys_[i] == prevKeys_[j]) {
                curToPrev_[i] = static_cast<int32_t>(j);
                prevToCur_[j] = static_cast<int32_t>(i);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
}

void LayerCache::plan() {
    const auto& queue = queues_[0];
    const size_t n = queue.size();
    if (!keysReady_) computeKeys();
    if (!aligned_) align();
    keysReady_ = aligned_ = false;
    const size_t p = prevKeys_.size();
    curStable_.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (curKeys_[i].cacheable && curToPrev_[i] >= 0)
            curStable_[i] = static_cast<uint16_t>(
                std::min<int>(prevStable_[static_cast<size_t>(curToPrev_[i])] + 1, 1000));
    // Layers whose every entry is still there, unchanged and in one piece, carry over.
    layerAt_.assign(n, -1);
    size_t kept = 0;
    for (Layer& layer : layers_) {
        bool whole = layer.last < p;
        int32_t first = whole ? prevToCur_[layer.first] : -1;
        whole = whole && first >= 0;
        for (uint32_t j = layer.first; whole && j <= layer.last; ++j)
            whole = prevToCur_[j] == first + static_cast<int32_t>(j - layer.first);
        if (!whole) {
            release(layer);
            continue;
        }
        layer.last = static_cast<uint32_t>(first) + (layer.last - layer.first);
        layer.first = static_cast<uint32_t>(first);
        layerAt_[layer.first] = static_cast<int32_t>(kept);
        if (&layers_[kept] != &layer) layers_[kept] = std::move(layer);
        ++kept;
    }
    layers_.resize(kept);
    // Candidate runs: stable entries not in a kept layer; judged when execution reaches them.
    for (size_t i = 0; i < n;) {
        if (curStable_[i] < kStableFrames || layerAt_[i] >= 0) {
            // Skip a kept layer whole.
            i = layerAt_[i] >= 0 ? layers_[static_cast<size_t>(layerAt_[i])].last + 1 : i + 1;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && curStable_[j + 1] >= kStableFrames && layerAt_[j + 1] < 0) ++j;
        if (j > i || queue[i].count > 1) {  // more than one picture
            Layer layer;
            layer.first = static_cast<uint32_t>(i);
            layer.last = static_cast<uint32_t>(j);
            layerAt_[i] = static_cast<int32_t>(layers_.size());
            layers_.push_back(std::move(layer));
        }
        i = j + 1;
    }
}

uint32_t LayerCache::draw(uint32_t index) {
    Layer& layer = layers_[index];
    const auto& queue = queues_[0];
    if (layer.built && !(layer.toPixels == r_.toPixels_ && layer.clip == r_.fullClip_)) {
        release(layer);  // the window changed under it: compose it again
        layer.built = false;
    }
    if (!layer.built) {
        // Composed whole, unscissored, even while one rectangle of the window is redrawn.
        r_.flushBatch();
        // The layer's own viewport is not cut to the rectangle either.
        const Rect cut = r_.pixelClip_;
        const bool clipping = r_.clipping_;
        r_.pixelClip_ = r_.fullClip_;
        r_.clipping_ = false;
        if (clipping) glDisable(GL_SCISSOR_TEST);
        const bool composed = compose(layer);
        if (clipping) glEnable(GL_SCISSOR_TEST);
        r_.clipping_ = clipping;
        r_.pixelClip_ = cut;
        if (!composed) return UINT32_MAX;
    }
    // One quad over the layer's box, texels on pixels.
    const AffineTransform toWorld = r_.toPixels_.inverse();
    const auto corner = [&](float px, float py, float u, float v) {
        const Vec2 w = toWorld.apply({px, py});
        return Vertex{w.x, w.y, 255, 255, 255, 255, u, v};
    };
    // Pixels that an opaque quad later in the frame paints whatever is under it need no layer:
    // the layer is drawn as the cells of a grid round them (texels on pixels, cells sharing
    // their corners), leaving those pixels to it.
    PixelBox holes[kMaxHoles];
    const int holeCount = findHoles(layer, holes);
    int xs[2 + 2 * kMaxHoles] = {layer.x, layer.x + layer.w},
                   ys[2 + 2 * kMaxHoles] = {layer.y, layer.y + layer.h};
    int nx = 2, ny = 2;
    for (int k = 0; k < holeCount; ++k) {
        xs[nx++] = holes[k].x0, xs[nx++] = holes[k].x1;
        ys[ny++] = holes[k].y0, ys[ny++] = holes[k].y1;
    }
    std::sort(xs, xs + nx);
    std::sort(ys, ys + ny);
    nx = static_cast<int>(std::unique(xs, xs + nx) - xs);
    ny = static_cast<int>(std::unique(ys, ys + ny) - ys);
    const auto fw = static_cast<float>(layer.w), fh = static_cast<float>(layer.h);
    // The layer is stored upside down (compose()): its first row is the box's top one. So it is in
    // the retained picture too, which lies as the window's mapping does: a layer serves frames
    // drawn either way.
    const auto at = [&](int px, int py) {
        return corner(static_cast<float>(px), static_cast<float>(py), static_cast<float>(px - layer.x) / fw,
                      1.0f - static_cast<float>(py - layer.y) / fh);
    };
    const Rect& clip = r_.pixelClip_;
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            bool hidden = false;
            for (int k = 0; k < holeCount && !hidden; ++k)
                hidden = xs[i] >= holes[k].x0 && xs[i + 1] <= holes[k].x1 && ys[j] >= holes[k].y0 &&
                         ys[j + 1] <= holes[k].y1;
            // What of the cell falls in the clip (all of it but while a rectangle is redrawn).
            const double cw = std::min(static_cast<float>(xs[i + 1]), clip.getMaxX()) -
                              std::max(static_cast<float>(xs[i]), clip.getMinX());
            const double ch = std::min(static_cast<float>(ys[j + 1]), clip.getMaxY()) -
                              std::max(static_cast<float>(ys[j]), clip.getMinY());
            if (hidden || cw <= 0 || ch <= 0) continue;
            const Quad q{at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i], ys[j + 1]),
                         at(xs[i + 1], ys[j + 1])};
            r_.batchQuad(q, layer.texture.get(), layer.opaque ? kUnblended : kNormalBlend, Shader::Textured,
                         cw * ch);
        }
    ++r_.last_.cachedLayers;
    for (uint32_t i = layer.first; i <= layer.last; ++i) r_.last_.quads += queue[i].count;
    return layer.last;
}

int LayerCache::findHoles(const Layer& layer, PixelBox* holes) const {
    const auto& queue = queues_[0];
    const AffineTransform& t = r_.toPixels_;
    if (t.b != 0 || t.c != 0) return 0;
    int count = 0;
    for (uint32_t j = layer.last + 1; j < queue.size(); ++j) {
        const Renderer::Entry& e = queue[j];
        if (e.kind == Renderer::Entry::Kind::Custom) break;  // it may draw anything on the window
        if (e.kind != Renderer::Entry::Kind::Quads || e.blend != kNormalBlend || e.shader != Shader::Textured)
            continue;
        // A page not decoded yet is not known to be opaque anywhere.
        if (e.texture && (!e.texture->isLoaded() || e.texture->isContentEmpty())) continue;
        for (uint32_t k = 0; k < e.count; ++k) {
            const Quad& q = arena_[e.first + k];
            // Drawn square to the pixels and unblended: it paints every pixel whose centre it
            // covers with its own colour.
            if (!coversWhatIsUnder(q, e.texture)) continue;
            // Drawn unblended, it paints every pixel whose centre it covers with its own colour:
            // those of an upright rectangle inside it (for a turned quad, its box shrunk about
            // its middle until the rectangle's corner pixels are inside, a hair from its edges).
            const PixelPoint c[4] = {{t.a * q.bl.x + t.tx, t.d * q.bl.y + t.ty},
                                     {t.a * q.br.x + t.tx, t.d * q.br.y + t.ty},
                                     {t.a * q.tr.x + t.tx, t.d * q.tr.y + t.ty},
                                     {t.a * q.tl.x + t.tx, t.d * q.tl.y + t.ty}};
            const auto inside = [&c](float x, float y) {
                constexpr float kInside = 1e-3f;
                int sign = 0;
                for (int i = 0; i < 4; ++i) {
                    const PixelPoint &a = c[i], &b = c[(i + 1) % 4];
                    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
                    if (len <= 0) return false;
                    const float side = (ex * (y - a.y) - ey * (x - a.x)) / len;
                    if (std::abs(side) < kInside) return false;
                    const int sg = side > 0 ? 1 : -1;
                    if (sign != 0 && sg != sign) return false;
                    sign = sg;
                }
                return true;
            };
            float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
            for (const PixelPoint& v : c) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
            const float mx = 0.5f * (minX + maxX), my = 0.5f * (minY + maxY);
            PixelBox b{0, 0, 0, 0};
            for (float f = 1.0f; f >= 0.5f; f -= 0.05f) {
                const float hx = 0.5f * (maxX - minX) * f, hy = 0.5f * (maxY - minY) * f;
                const PixelBox r{static_cast<int>(std::ceil(mx - hx - 0.5f)),
                                 static_cast<int>(std::ceil(my - hy - 0.5f)),
                                 static_cast<int>(std::floor(mx + hx - 0.5f)) + 1,
                                 static_cast<int>(std::floor(my + hy - 0.5f)) + 1};
                if (r.x1 <= r.x0 || r.y1 <= r.y0) break;
                const auto fx0 = static_cast<float>(r.x0) + 0.5f, fx1 = static_cast<float>(r.x1) - 0.5f;
                const auto fy0 = static_cast<float>(r.y0) + 0.5f, fy1 = static_cast<float>(r.y1) - 0.5f;
                if (inside(fx0, fy0) && inside(fx1, fy0) && inside(fx0, fy1) && inside(fx1, fy1)) {
                    b = r;
                    break;
                }
            }
            b.x0 = std::max(b.x0, layer.x), b.y0 = std::max(b.y0, layer.y);
            b.x1 = std::min(b.x1, layer.x + layer.w), b.y1 = std::min(b.y1, layer.y + layer.h);
            const long long area = static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
            if (b.x1 <= b.x0 || b.y1 <= b.y0 || area < kMinHolePixels) continue;
            // Keep the largest few.
            int slot = count < kMaxHoles ? count++ : -1;
            for (int h = 0; slot < 0 && h < count; ++h)
                if (static_cast<long long>(holes[h].x1 - holes[h].x0) * (holes[h].y1 - holes[h].y0) < area)
                    slot = h;
            if (slot >= 0) holes[slot] = b;
        }
    }
    return count;
}

bool LayerCache::compose(Layer& layer) {
    const auto& queue = queues_[0];
    // The run's box in pixels and what drawing it directly would fill.
    double filled = 0;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const AffineTransform& t = r_.toPixels_;
    struct Cover {
        float x0, y0, x1, y1;
    };
    Cover covers[4];
    int coverCount = 0;
    for (uint32_t i = layer.first; i <= layer.last; ++i) {
        const Renderer::Entry& e = queue[i];
        if (e.texture && e.texture->isContentEmpty()) continue;
        for (uint32_t k = 0; k < e.count; ++k) {
            const Quad& q = arena_[e.first + k];
            if (leavesTargetAsItIs(q, e.blend)) continue;
            const double area = r_.pixelArea(q);
            if (area <= 0) continue;
            filled += area;
            float qx0 = 1e30f, qy0 = 1e30f, qx1 = -1e30f, qy1 = -1e30f;
            for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                const float px = t.a * v->x + t.c * v->y + t.tx, py = t.b * v->x + t.d * v->y + t.ty;
                qx0 = std::min(qx0, px);
                qy0 = std::min(qy0, py);
                qx1 = std::max(qx1, px);
                qy1 = std::max(qy1, py);
            }
            minX = std::min(minX, qx0);
            minY = std::min(minY, qy0);
            maxX = std::max(maxX, qx1);
            maxY = std::max(maxY, qy1);
            // An opaque picture drawn square to the pixels: it may cover the whole box.
            const bool square = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x &&
                                q.br.x == q.tr.x && t.b == 0 && t.c == 0;
            if (square && coverCount < 4 && e.blend == kNormalBlend && coversWhatIsUnder(q, e.texture))
                covers[coverCount++] = Cover{qx0, qy0, qx1, qy1};
        }
    }
    if (filled <= 0) return false;
    const int x0 = std::max(static_cast<int>(std::floor(minX)), static_cast<int>(r_.pixelClip_.getMinX()));
    const int y0 = std::max(static_cast<int>(std::floor(minY)), static_cast<int>(r_.pixelClip_.getMinY()));
    const int x1 = std::min(static_cast<int>(std::ceil(maxX)), static_cast<int>(r_.pixelClip_.getMaxX()));
    const int y1 = std::min(static_cast<int>(std::ceil(maxY)), static_cast<int>(r_.pixelClip_.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return false;
    const double box = static_cast<double>(x1 - x0) * (y1 - y0);
    bool opaque = false;
    for (int c = 0; c < coverCount; ++c) {
        // Every pixel centre of the box is inside the cover.
        const Cover& k = covers[c];
        opaque = opaque || (k.x0 <= static_cast<float>(x0) + 0.5f && k.x1 > static_cast<float>(x1) - 0.5f &&
                            k.y0 <= static_cast<float>(y0) + 0.5f && k.y1 > static_cast<float>(y1) - 0.5f);
    }
    const double viewport =
        std::max(1.0, static_cast<double>(r_.pixelClip_.size.width) * r_.pixelClip_.size.height);
    double inUse = box;
    for (const Layer& other : layers_)
        if (other.built) inUse += static_cast<double>(other.w) * other.h;
    // Only runs under an opaque cover: what such a layer holds is what the window would, bit
    // for bit, so a window's frame is the very picture a headless screenshot shows. A translucent
    // run composed apart and blended once rounds a few pixels a step the other way.
    const bool worth = opaque && filled > box + 0.5;
    if (!worth || inUse > kMaxLayerPixels * viewport) return false;

    // A target of the box's size: a free one of that size, else a new one. A box over the
    // GL's largest texture side (a tall phone's whole window on many GPUs) is drawn directly.
    const int w = x1 - x0, h = y1 - y0;
    if (const int largest = Texture2D::largestSide(); largest > 0 && (w > largest || h > largest))
        return false;
    for (size_t f = 0; f < freeTargets_.size(); ++f) {
        if (freeTargets_[f].texture->getPixelsWide() == w && freeTargets_[f].texture->getPixelsHigh() == h) {
            layer.fbo = freeTargets_[f].fbo;
            layer.texture = std::move(freeTargets_[f].texture);
            freeTargets_.erase(freeTargets_.begin() + static_cast<std::ptrdiff_t>(f));
            break;
        }
    }
    if (!layer.texture) {
        RefPtr<Texture2D> tex = Texture2D::createEmpty(w, h);
        if (!tex) return false;
        tex->setLinearFilter(false);
        tex->setKeepsContent(false);  // composed again from the queue when lost
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        GLint prev = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->getName(), 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
        if (!complete) {
            glDeleteFramebuffers(1, &fbo);
            logOnce("render-layer-fbo", "a cached layer's framebuffer is incomplete; drawing directly");
            return false;
        }
        layer.fbo = fbo;
        layer.texture = tex;
    }
    layer.x = x0;
    layer.y = y0;
    layer.w = w;
    layer.h = h;
    layer.opaque = opaque;
    layer.toPixels = r_.toPixels_;
    layer.clip = r_.pixelClip_;

    // Compose: the run drawn as it would be on the window, shifted to the target's origin.
    r_.flushBatch();
    GLint windowFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
    const RenderViewport window = r_.viewport_;
    const AffineTransform windowProjection = r_.projection_;
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    // Upside down, with the window's top row first in memory as the window's own buffer has it:
    // the rasteriser then computes every vertex, edge and texture coordinate exactly as it does
    // on the window (a window's buffer is flipped, a texture's is not), so the layer holds the
    // very pixels the window would.
    r_.setProjection(AffineTransform{1, 0, 0, -1, 0, 0} * windowProjection);
    r_.setViewport(
        RenderViewport{window.x - x0, y1 - window.y - window.height, window.width, window.height, w, h});
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (uint32_t i = layer.first; i <= layer.last; ++i) r_.drawQuadsEntry(queue[i]);
    r_.flushBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo));
    r_.setProjection(windowProjection);
    r_.setViewport(window);
    layer.texture->markDrawn(false);
    layer.built = true;
    ++r_.last_.layersComposed;
    return true;
}

void LayerCache::release(Layer& layer) {
    if (layer.texture) freeTargets_.push_back(FreeTarget{layer.fbo, std::move(layer.texture), 0});
    layer.fbo = 0;
    layer.texture.reset();
    layer.built = false;
}

void LayerCache::finish() {
    // Candidates that were not worth composing are no layers.
    size_t kept = 0;
    for (Layer& layer : layers_) {
        if (!layer.built) continue;
        if (&layers_[kept] != &layer) layers_[kept] = std::move(layer);
        ++kept;
    }
    layers_.resize(kept);
    // Free targets unused for a few frames go.
    size_t f = 0;
    for (FreeTarget& t : freeTargets_) {
        if (++t.idleFrames > 2) {
            glDeleteFramebuffers(1, &t.fbo);
            continue;  // the texture goes with its last reference
        }
        if (&freeTargets_[f] != &t) freeTargets_[f] = std::move(t);
        ++f;
    }
    freeTargets_.resize(f);
    std::swap(prevKeys_, curKeys_);
    std::swap(prevStable_, curStable_);
    if (wantBounds_) {
        std::swap(prevBounds_, curBounds_);
        prevArena_.assign(arena_.begin(), arena_.end());
    }
    prevBoundsOk_ = wantBounds_;
}

void LayerCache::drop() {
    for (Layer& layer : layers_) release(layer);
    layers_.clear();
    for (FreeTarget& t : freeTargets_)
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    freeTargets_.clear();
    prevKeys_.clear();
    prevStable_.clear();
    prevBounds_.clear();
    prevArena_.clear();
    prevBoundsOk_ = false;
}

void LayerCache::frameDrawn() {
    lastToPixels_ = r_.toPixels_;
    lastClip_ = r_.pixelClip_;
}

void LayerCache::contextLost() {
    // Their names went with the context; they are composed again from what the next frames
    // queue.
    for (Layer& layer : layers_)
        if (layer.texture) {
            layer.texture->glContextLost();
            lostTargets_.push_back(std::move(layer.texture));
        }
    for (FreeTarget& t : freeTargets_) {
        t.texture->glContextLost();
        lostTargets_.push_back(std::move(t.texture));
    }
    layers_.clear();
    freeTargets_.clear();
}

}  // namespace eng
