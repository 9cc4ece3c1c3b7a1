// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/DamageRegion.h"

#include <algorithm>

namespace eng {

namespace {
// Two rectangles are joined when their box adds at most this many pixels to what they cover
// (one redraw of a slightly larger box costs less than a second pass over the queue).
constexpr int64_t kJoinSlack = 48 * 48;
// The rectangles become their bounding box once they cover at least this share of it.
constexpr double kBoxShare = 0.6;
}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelRect{} : r;
}

void DamageRegion::reset(const PixelRect& bounds) {
    bounds_ = bounds;
    count_ = 0;
}

int64_t DamageRegion::area() const {
    int64_t sum = 0;
    for (int i = 0; i < count_; ++i) sum += rects_[i].area();
    return sum;
}

void DamageRegion::insert(PixelRect r) {
    // Join with any rectangle it overlaps or nearly touches; the joined box may reach others.
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < count_; ++i) {
            const PixelRect u = unite(rects_[i], r);
            if (u.area() - intersect(rects_[i], r).area() <= rects_[i].area() + r.area() + kJoinSlack) {
                r = u;
                rects_[i] = rects_[--count_];
                joined = true;
                break;
            }
        }
    }
    rects_[count_++] = r;
    if (count_ > kMaxRects) {
        // One too many: join the pair whose box grows least.
        int bi = 0, bj = 1;
        int64_t best = -1;
        for (int i = 0; i < count_; ++i)
            for (int j = i + 1; j < count_; ++j) {
                const int64_t growth =
                    unite(rects_[i], rects_[j]).area() - rects_[i].area() - rects_[j].area();
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        const PixelRect u = unite(rects_[bi], rects_[bj]);
        rects_[bj] = rects_[--count_];  // bi < bj: bi stays where it is
        rects_[bi] = rects_[--count_];
        insert(u);
    }
}

void DamageRegion::add(const PixelRect& r) {
    const PixelRect c = intersect(r, bounds_);
    if (c.empty()) return;
    insert(c);
    PixelRect box;
    for (int i = 0; i < count_; ++i) box = unite(box, rects_[i]);
    if (count_ > 1 && static_cast<double>(area()) >= kBoxShare * static_cast<double>(box.area())) {
        rects_[0] = box;
        count_ = 1;
    }
}

void DamageRegion::joinAll() {
    PixelRect box;
    for (int i = 0; i < count_; ++i) box = unite(box, rects_[i]);
    count_ = box.empty() ? 0 : 1;
    rects_[0] = box;
}

}  // namespace eng
