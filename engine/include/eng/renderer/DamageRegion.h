// Where a target changed since the last frame, as a few rectangles of whole pixels.
// Rectangles are merged as they come: one that overlaps or nearly touches another is joined to it
// when their box is not much larger than the two together; past kMaxRects the pair whose box
// grows least is joined; and when the rectangles together cover most of their bounding box (or
// of the target) the region becomes that one box. Fixed storage: adding never allocates.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace eng {

/// A rectangle of target pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    constexpr bool operator==(const PixelRect& o) const = default;
};

/// The smallest rectangle holding both (an empty one adds nothing).
PixelRect unite(const PixelRect& a, const PixelRect& b);
/// The common part (empty when they do not overlap).
PixelRect intersect(const PixelRect& a, const PixelRect& b);

class DamageRegion {
  public:
    static constexpr int kMaxRects = 4;

    /// Starts empty, within a target of bounds (what is added is clipped to it).
    void reset(const PixelRect& bounds);
    /// Adds a rectangle of target pixels; empty or outside rectangles add nothing.
    void add(const PixelRect& r);
    /// The whole target.
    void addAll() { add(bounds_); }
    /// Joins everything into its bounding box (for drawing that must happen in one pass).
    void joinAll();
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    const PixelRect& operator[](int i) const { return rects_[i]; }
    /// Sum of the rectangles' areas (two may still overlap, as the arms of a cross do: the common
    /// part is counted, and redrawn, twice).
    int64_t area() const;
    const PixelRect& bounds() const { return bounds_; }
    bool coversAll() const { return count_ == 1 && rects_[0] == bounds_; }

  private:
    void insert(PixelRect r);
    PixelRect rects_[kMaxRects + 1];
    int count_ = 0;
    PixelRect bounds_;
};

}  // namespace eng
