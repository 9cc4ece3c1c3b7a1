// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "AtlasPack.h"

#include <spng.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace atlaspack {

namespace {

const uint8_t* pixel(const eng::Image& img, int x, int y) {
    return &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
}
uint8_t* pixel(eng::Image& img, int x, int y) {
    return &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
}
bool samePixel(const eng::Image& img, int x0, int y0, int x1, int y1) {
    return std::memcmp(pixel(img, x0, y0), pixel(img, x1, y1), 4) == 0;
}

// Stored size of a placed piece on its page (turned pieces swap their sides).
int storedW(const Piece& p) {
    return p.rotated ? p.th : p.tw;
}
int storedH(const Piece& p) {
    return p.rotated ? p.tw : p.th;
}

// --- max-rects ---------------------------------------------------------------------------------
// The page's free space is a list of maximal free rectangles; a picture goes to the free spot its
// rule scores best, then every free rectangle it overlaps is split and those inside others go.

struct FreeRect {
    int x, y, w, h;
};

enum class Rule {
    ShortSide,   // least leftover on the shorter side (fills a fixed page well)
    BottomLeft,  // lowest bottom edge, then leftmost (keeps a strip short)
};

struct Spot {
    int x = -1, y = -1;
    bool rotated = false;
    long long a = LLONG_MAX, b = LLONG_MAX;  // scores, lower is better
};

void findSpot(const std::vector<FreeRect>& free, int w, int h, bool rotated, Rule rule, Spot& best) {
    for (const FreeRect& f : free) {
        if (w > f.w || h > f.h) continue;
        long long a = 0, b = 0;
        if (rule == Rule::ShortSide) {
            a = std::min(f.w - w, f.h - h);
            b = std::max(f.w - w, f.h - h);
        } else {
            a = f.y + h;
            b = f.x;
        }
        if (a < best.a || (a == best.a && b < best.b)) best = Spot{f.x, f.y, rotated, a, b};
    }
}

void occupy(std::vector<FreeRect>& freeRects, int bx, int by, int w, int h) {
    std::vector<FreeRect> next;
    next.reserve(freeRects.size() + 4);
    for (const FreeRect& f : freeRects) {
        if (bx >= f.x + f.w || bx + w <= f.x || by >= f.y + f.h || by + h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (bx > f.x) next.push_back({f.x, f.y, bx - f.x, f.h});
        if (bx + w < f.x + f.w) next.push_back({bx + w, f.y, f.x + f.w - bx - w, f.h});
        if (by > f.y) next.push_back({f.x, f.y, f.w, by - f.y});
        if (by + h < f.y + f.h) next.push_back({f.x, by + h, f.w, f.y + f.h - by - h});
    }
    freeRects.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool contained = false;
        for (size_t j = 0; j < next.size() && !contained; ++j) {
            if (i == j) continue;
            const FreeRect &a = next[i], &b = next[j];
            const bool inside = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
            // Of two equal rectangles keep the first.
            const bool equal = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            contained = inside && (!equal || j < i);
        }
        if (!contained) freeRects.push_back(next[i]);
    }
}

// Places the pictures in order on pages of pageW x pageH (a new page when one is full, unless
// onePage); the pages used, 0 when something does not fit. Every picture takes its stored size
// plus the padding to its right and below; the padding is kept free along the top and left edges.
int placeAll(std::vector<Piece*>& pics, int pageW, int pageH, int pad, bool rotate, Rule rule, bool onePage,
             int* usedH = nullptr) {
    const FreeRect empty{pad, pad, pageW - pad, pageH - pad};
    std::vector<FreeRect> free{empty};
    int page = 0, bottom = 0;
    for (Piece* p : pics) {
        const auto find = [&](Spot& spot) {
            findSpot(free, p->tw + pad, p->th + pad, false, rule, spot);
            if (rotate && p->tw != p->th) findSpot(free, p->th + pad, p->tw + pad, true, rule, spot);
        };
        Spot spot;
        find(spot);
        if (spot.x < 0) {
            if (onePage) return 0;
            ++page;
            free = {empty};
            find(spot);
            if (spot.x < 0) return 0;
        }
        p->page = page, p->x = spot.x, p->y = spot.y, p->rotated = spot.rotated;
        occupy(free, p->x, p->y, storedW(*p) + pad, storedH(*p) + pad);
        bottom = std::max(bottom, p->y + storedH(*p) + pad);
    }
    if (usedH) *usedH = bottom;
    return page + 1;
}

// Orders to try: tallest first suits strips, longest side first suits fixed pages.
void sortForStrip(std::vector<Piece*>& pics) {
    std::stable_sort(pics.begin(), pics.end(), [](const Piece* a, const Piece* b) {
        const int ha = std::max(a->th, a->tw), hb = std::max(b->th, b->tw);
        return ha != hb ? ha > hb : a->tw * a->th > b->tw * b->th;
    });
}

}  // namespace

void trim(Picture& p, Trim mode, int margin) {
    const eng::Image& img = p.image;
    const int w = img.width, h = img.height;
    p.pieces.assign(1, Piece{0, 0, w, h});
    Piece& one = p.pieces.front();
    p.extend = false;
    if (mode == Trim::None || w <= 0 || h <= 0) return;
    if (mode == Trim::Edges) {
        int l = 0, t = 0, r = w - 1, b = h - 1;
        const auto sameColumn = [&](int c0, int c1) {
            for (int y = t; y <= b; ++y)
                if (!samePixel(img, c0, y, c1, y)) return false;
            return true;
        };
        const auto sameRow = [&](int r0, int r1) {
            for (int x = l; x <= r; ++x)
                if (!samePixel(img, x, r0, x, r1)) return false;
            return true;
        };
        // A border line that equals its inner neighbour is what the clamp repeats: drop it.
        for (bool changed = true; changed;) {
            changed = false;
            if (l < r && sameColumn(l, l + 1)) ++l, changed = true;
            if (r > l && sameColumn(r, r - 1)) --r, changed = true;
            if (t < b && sameRow(t, t + 1)) ++t, changed = true;
            if (b > t && sameRow(b, b - 1)) --b, changed = true;
        }
        one = Piece{l, t, r - l + 1, b - t + 1};
        p.extend = one.tw != w || one.th != h;
        return;
    }
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel(img, x, y)[3] != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) {
        one = Piece{0, 0, 1, 1};
        return;
    }
    minX = std::max(0, minX - margin), minY = std::max(0, minY - margin);
    maxX = std::min(w - 1, maxX + margin), maxY = std::min(h - 1, maxY + margin);
    one = Piece{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

namespace {

// What must be drawn of a picture, a byte per pixel: its paint and `margin` round it (where
// filtering still reaches paint).
std::vector<uint8_t> paintAndMargin(const eng::Image& img, int margin) {
    const int w = img.width, h = img.height;
    std::vector<uint8_t> need(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (pixel(img, x, y)[3] == 0) continue;
            for (int yy = std::max(0, y - margin); yy <= std::min(h - 1, y + margin); ++yy)
                for (int xx = std::max(0, x - margin); xx <= std::min(w - 1, x + margin); ++xx)
                    need[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)] = 1;
        }
    return need;
}

}  // namespace

bool cutIntoPieces(Picture& p, int margin, double worth) {
    const eng::Image& img = p.image;
    const int w = img.width, h = img.height;
    if (p.extend || p.pieces.size() != 1 || w <= 0 || h <= 0) return false;
    const std::vector<uint8_t> need = paintAndMargin(img, margin);
    const auto cost = [](const Piece& q) { return static_cast<long long>(q.tw + 2) * (q.th + 2); };
    // A piece costs its pixels with their ring and a little more per piece (one more quad).
    constexpr long long kPerPiece = 1024;
    const long long whole = cost(p.pieces.front());
    long long best = static_cast<long long>(static_cast<double>(whole) * worth);
    std::vector<Piece> bestPieces;
    for (int tile : {32, 64, 128}) {
        const int cols = (w + tile - 1) / tile, rows = (h + tile - 1) / tile;
        std::vector<uint8_t> cell(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (need[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)])
                    cell[static_cast<size_t>(y / tile) * static_cast<size_t>(cols) +
                         static_cast<size_t>(x / tile)] = 1;
        // Runs of needed tiles along each row; a run continues the rectangle above with the same
        // span, so equal runs in consecutive rows become one rectangle.
        struct Open {
            int c0, c1, r0, r1;  // tile columns c0..c1, rows r0..r1 - 1
        };
        std::vector<Open> open, closed;
        for (int r = 0; r <= rows; ++r) {
            std::vector<Open> runs;
            for (int c = 0; r < rows && c < cols;) {
                if (!cell[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]) {
                    ++c;
                    continue;
                }
                int e = c;
                while (e + 1 < cols &&
                       cell[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(e + 1)])
                    ++e;
                runs.push_back({c, e, r, r + 1});
                c = e + 1;
            }
            std::vector<Open> next;
            for (Open& run : runs) {
                const auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                    return o.c0 == run.c0 && o.c1 == run.c1;
                });
                if (same != open.end()) {
                    next.push_back({same->c0, same->c1, same->r0, r + 1});
                    open.erase(same);
                } else {
                    next.push_back(run);
                }
            }
            closed.insert(closed.end(), open.begin(), open.end());
            open = std::move(next);
        }
        std::vector<Piece> pieces;
        long long total = 0;
        for (const Open& o : closed) {
            const int x0 = o.c0 * tile, x1 = std::min(w, (o.c1 + 1) * tile);
            const int y0 = o.r0 * tile, y1 = std::min(h, o.r1 * tile);
            // Shrunk to what it must draw.
            int minX = x1, minY = y1, maxX = -1, maxY = -1;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (need[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
            if (maxX < 0) continue;
            pieces.push_back(Piece{minX, minY, maxX - minX + 1, maxY - minY + 1});
            total += cost(pieces.back()) + kPerPiece;
        }
        if (total < best) best = total, bestPieces = std::move(pieces);
    }
    if (bestPieces.empty()) return false;
    // The biggest piece first: it is the frame's own rectangle in the index.
    std::stable_sort(bestPieces.begin(), bestPieces.end(),
                     [](const Piece& a, const Piece& b) { return a.tw * a.th > b.tw * b.th; });
    p.pieces = std::move(bestPieces);
    return true;
}

bool opaqueInterior(const Picture& p, const Piece& q, bool ringStored, long long minArea, Piece& out) {
    const eng::Image& img = p.image;
    if (img.width <= 0 || img.height <= 0 || q.tw <= 0 || q.th <= 0) return false;
    // Opaque pixels of the piece and the one round it: beyond the piece the page holds the
    // picture's own pixels (its edge repeated where it ends) when a ring is stored, else nothing.
    const int mw = q.tw + 2, mh = q.th + 2;
    const auto at = [mw](int x, int y) {
        return static_cast<size_t>(y + 1) * static_cast<size_t>(mw) + static_cast<size_t>(x + 1);
    };
    std::vector<uint8_t> opaque(static_cast<size_t>(mw) * static_cast<size_t>(mh), 0);
    for (int y = -1; y <= q.th; ++y)
        for (int x = -1; x <= q.tw; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < q.tw && y < q.th;
            if (!inside && !ringStored) continue;
            const int px = std::clamp(q.tx + x, 0, img.width - 1),
                      py = std::clamp(q.ty + y, 0, img.height - 1);
            opaque[at(x, y)] = pixel(img, px, py)[3] == 255;
        }
    // The largest rectangle of core pixels (opaque with all eight neighbours): per row, the
    // heights of the core columns ending there, and the largest rectangle under that histogram.
    std::vector<int> height(static_cast<size_t>(q.tw), 0), stack;
    long long bestArea = 0;
    for (int y = 0; y < q.th; ++y) {
        for (int x = 0; x < q.tw; ++x) {
            bool core = true;
            for (int dy = -1; dy <= 1 && core; ++dy)
                for (int dx = -1; dx <= 1 && core; ++dx) core = opaque[at(x + dx, y + dy)] != 0;
            height[static_cast<size_t>(x)] = core ? height[static_cast<size_t>(x)] + 1 : 0;
        }
        stack.clear();
        for (int i = 0; i <= q.tw; ++i) {
            const int hi = i < q.tw ? height[static_cast<size_t>(i)] : 0;
            while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= hi) {
                const int top = height[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(top) * (i - left);
                if (area > bestArea)
                    bestArea = area, out = Piece{q.tx + left, q.ty + y - top + 1, i - left, top};
            }
            stack.push_back(i);
        }
    }
    return bestArea > 0 && bestArea >= minArea;
}

int cutOpaqueInteriors(Picture& p, int margin, long long minArea) {
    const eng::Image& img = p.image;
    const int w = img.width, h = img.height;
    if (p.extend || p.scale != 1 || w <= 0 || h <= 0) return 0;
    const auto at = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    const std::vector<uint8_t> need = paintAndMargin(img, margin);
    const auto shrunk = [&](Piece q, Piece& out) {
        int minX = q.tx + q.tw, minY = q.ty + q.th, maxX = -1, maxY = -1;
        for (int y = q.ty; y < q.ty + q.th; ++y)
            for (int x = q.tx; x < q.tx + q.tw; ++x)
                if (need[at(x, y)]) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (maxX < 0) return false;
        out = Piece{minX, minY, maxX - minX + 1, maxY - minY + 1};
        return true;
    };
    std::vector<Piece> interiors, rest;
    for (const Piece& q : p.pieces) {
        Piece best;
        if (!opaqueInterior(p, q, true, minArea, best)) {
            rest.push_back(q);
            continue;
        }
        interiors.push_back(best);
        const Piece bands[] = {
            {q.tx, q.ty, q.tw, best.ty - q.ty},
            {q.tx, best.ty + best.th, q.tw, q.ty + q.th - best.ty - best.th},
            {q.tx, best.ty, best.tx - q.tx, best.th},
            {best.tx + best.tw, best.ty, q.tx + q.tw - best.tx - best.tw, best.th},
        };
        for (const Piece& band : bands) {
            Piece kept;
            if (band.tw > 0 && band.th > 0 && shrunk(band, kept)) rest.push_back(kept);
        }
    }
    if (interiors.empty()) return 0;
    const int cut = static_cast<int>(interiors.size());
    p.pieces = std::move(interiors);
    p.pieces.insert(p.pieces.end(), rest.begin(), rest.end());
    return cut;
}

namespace {

uint8_t premultiply(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

}  // namespace

bool shrinkSmooth(Picture& p, int maxError) {
    if (p.pieces.size() != 1) return false;
    const Piece q = p.pieces.front();
    // The piece premultiplied, as the page would store it whole.
    std::vector<int> pm(static_cast<size_t>(q.tw) * static_cast<size_t>(q.th) * 4);
    for (int y = 0; y < q.th; ++y)
        for (int x = 0; x < q.tw; ++x) {
            const uint8_t* px = pixel(p.image, q.tx + x, q.ty + y);
            for (int k = 0; k < 4; ++k)
                pm[(static_cast<size_t>(y) * static_cast<size_t>(q.tw) + static_cast<size_t>(x)) * 4 +
                   static_cast<size_t>(k)] = k == 3 ? px[3] : premultiply(px[k], px[3]);
        }
    for (int f : {4, 2}) {
        if (q.tw % f != 0 || q.th % f != 0 || q.tw / f < 2 || q.th / f < 2) continue;
        const int w = q.tw / f, h = q.th / f;
        eng::Image small;
        small.width = w, small.height = h;
        small.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int j = 0; j < f; ++j)
                        for (int i = 0; i < f; ++i)
                            sum += pm[(static_cast<size_t>(y * f + j) * static_cast<size_t>(q.tw) +
                                       static_cast<size_t>(x * f + i)) *
                                          4 +
                                      static_cast<size_t>(k)];
                    small
                        .rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                              static_cast<size_t>(k)] = static_cast<uint8_t>((sum + f * f / 2) / (f * f));
                }
        // Filtered back up as the renderer samples it: texel centres, clamped at the edges.
        int worst = 0;
        for (int y = 0; y < q.th && worst <= maxError; ++y)
            for (int x = 0; x < q.tw; ++x) {
                const double u = (x + 0.5) / f - 0.5, v = (y + 0.5) / f - 0.5;
                const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
                const double fx = u - x0, fy = v - y0;
                const auto at = [&](int xx, int yy, int k) {
                    xx = std::clamp(xx, 0, w - 1), yy = std::clamp(yy, 0, h - 1);
                    return static_cast<double>(small.rgba[(static_cast<size_t>(yy) * static_cast<size_t>(w) +
                                                           static_cast<size_t>(xx)) *
                                                              4 +
                                                          static_cast<size_t>(k)]);
                };
                for (int k = 0; k < 4; ++k) {
                    const double val = (1 - fx) * (1 - fy) * at(x0, y0, k) +
                                       fx * (1 - fy) * at(x0 + 1, y0, k) + (1 - fx) * fy * at(x0, y0 + 1, k) +
                                       fx * fy * at(x0 + 1, y0 + 1, k);
                    const int want =
                        pm[(static_cast<size_t>(y) * static_cast<size_t>(q.tw) + static_cast<size_t>(x)) * 4 +
                           static_cast<size_t>(k)];
                    worst = std::max(worst, std::abs(static_cast<int>(std::lround(val)) - want));
                }
            }
        if (worst > maxError) continue;
        p.scale = f;
        p.scaled = std::move(small);
        return true;
    }
    return false;
}

std::vector<Piece*> allPieces(std::vector<Picture>& pictures) {
    std::vector<Piece*> out;
    for (Picture& p : pictures)
        for (Piece& q : p.pieces) out.push_back(&q);
    return out;
}

bool packOnePage(std::vector<Piece*>& pics, const PackOptions& opt, int& pageW, int& pageH) {
    if (pics.empty()) return false;
    const int pad = opt.padding;
    sortForStrip(pics);
    if (opt.powerOfTwo) {
        std::vector<std::pair<int, int>> sizes;
        for (int w = 16; w <= opt.maxPage; w *= 2)
            for (int h = 16; h <= opt.maxPage; h *= 2) sizes.emplace_back(w, h);
        // By area, wide before tall.
        std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
            return a.first * a.second != b.first * b.second ? a.first * a.second < b.first * b.second
                                                            : a.first > b.first;
        });
        for (auto [w, h] : sizes) {
            if (placeAll(pics, w, h, pad, opt.rotate, Rule::ShortSide, true) == 1) {
                pageW = w, pageH = h;
                return true;
            }
        }
        return false;
    }
    // Any size: each width as a strip of the longest page, kept when its used height gives the
    // least area so far. A width whose area cannot beat the best is not tried.
    long long area = 0;
    int widest = 0, tallest = 0;
    for (const Piece* p : pics) {
        area += static_cast<long long>(p->tw + pad) * (p->th + pad);
        const int lo = opt.rotate ? std::min(p->tw, p->th) : p->tw;
        widest = std::max(widest, lo + 2 * pad);
        tallest = std::max(tallest, (opt.rotate ? std::min(p->tw, p->th) : p->th) + 2 * pad);
    }
    long long bestArea = LLONG_MAX;
    int bestW = 0;
    for (int w = widest; w <= opt.maxPage; w += 4) {
        const long long lower = std::max<long long>(tallest, (area + w - 1) / w + pad) * w;
        if (lower >= bestArea) continue;
        int used = 0;
        if (placeAll(pics, w, opt.maxPage, pad, opt.rotate, Rule::BottomLeft, true, &used) != 1) continue;
        const long long a = static_cast<long long>(w) * used;
        if (a < bestArea) bestArea = a, bestW = w;
    }
    if (bestW == 0) return false;
    int used = 0;
    placeAll(pics, bestW, opt.maxPage, pad, opt.rotate, Rule::BottomLeft, true, &used);
    pageW = bestW, pageH = used;
    return true;
}

int packPages(std::vector<Piece*>& pics, const PackOptions& opt) {
    sortForStrip(pics);
    return placeAll(pics, opt.maxPage, opt.maxPage, opt.padding, opt.rotate, Rule::ShortSide, false);
}

eng::Image pageImage(const std::vector<Picture>& pictures, int page, int pageW, int pageH, bool premultiply,
                     int ring) {
    eng::Image img;
    img.width = pageW, img.height = pageH;
    img.rgba.assign(static_cast<size_t>(pageW) * static_cast<size_t>(pageH) * 4, 0);
    for (const Picture& p : pictures) {
        if (p.scale > 1) {
            // Stored smaller, already premultiplied, alone at the piece's place.
            const Piece& q = p.pieces.front();
            if (q.page != page) continue;
            for (int y = 0; y < p.scaled.height; ++y)
                for (int x = 0; x < p.scaled.width; ++x)
                    if (q.x + x < pageW && q.y + y < pageH)
                        std::memcpy(pixel(img, q.x + x, q.y + y), pixel(p.scaled, x, y), 4);
            continue;
        }
        const int w = p.image.width, h = p.image.height;
        for (const Piece& q : p.pieces) {
            if (q.page != page) continue;
            // Piece pixels (px, py), the ring included; the ring shows the picture round the
            // piece, its edge repeated where the picture ends.
            for (int py = -ring; py < q.th + ring; ++py)
                for (int px = -ring; px < q.tw + ring; ++px) {
                    // Turned 90 degrees clockwise: the piece's top row becomes the right column.
                    const int x = q.rotated ? q.x + (q.th - 1 - py) : q.x + px;
                    const int y = q.rotated ? q.y + px : q.y + py;
                    if (x < 0 || y < 0 || x >= pageW || y >= pageH) continue;
                    const uint8_t* src =
                        pixel(p.image, std::clamp(q.tx + px, 0, w - 1), std::clamp(q.ty + py, 0, h - 1));
                    uint8_t* dst = pixel(img, x, y);
                    for (int k = 0; k < 3; ++k)
                        dst[k] = premultiply ? atlaspack::premultiply(src[k], src[3]) : src[k];
                    dst[3] = src[3];
                }
        }
    }
    return img;
}

namespace {

// Where each piece is cut so that pieces meeting along a seam meet corner to corner: a corner of
// one piece on the edge of another (a T-junction) leaves the renderer two slightly different
// lines for one seam, and a pixel on it may be drawn twice or not at all. The cuts of a piece are
// the x (y) where the pieces above and below it (left and right) start and end, spread until none
// is missing. Returns the cut positions in picture pixels, edges included, per piece.
std::vector<std::pair<std::set<int>, std::set<int>>> seamCuts(const std::vector<Piece>& pieces) {
    std::vector<std::pair<std::set<int>, std::set<int>>> cuts(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& q = pieces[i];
        cuts[i] = {{q.tx, q.tx + q.tw}, {q.ty, q.ty + q.th}};
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (i == j) continue;
                const Piece &a = pieces[i], &b = pieces[j];
                const bool overlapX = a.tx < b.tx + b.tw && b.tx < a.tx + a.tw;
                const bool overlapY = a.ty < b.ty + b.th && b.ty < a.ty + a.th;
                const bool stacked = (a.ty + a.th == b.ty || b.ty + b.th == a.ty) && overlapX;
                const bool sideBySide = (a.tx + a.tw == b.tx || b.tx + b.tw == a.tx) && overlapY;
                auto& [ax, ay] = cuts[i];
                if (stacked)
                    for (int c : cuts[j].first)
                        if (c > a.tx && c < a.tx + a.tw) changed |= ax.insert(c).second;
                if (sideBySide)
                    for (int c : cuts[j].second)
                        if (c > a.ty && c < a.ty + a.th) changed |= ay.insert(c).second;
            }
    }
    return cuts;
}

}  // namespace

bool pieceIsOpaque(const Picture& p, const Piece& q) {
    const eng::Image& img = p.image;
    if (img.width <= 0 || img.height <= 0) return false;
    const int x0 = std::max(0, q.tx - 1), y0 = std::max(0, q.ty - 1);
    const int x1 = std::min(img.width, q.tx + q.tw + 1), y1 = std::min(img.height, q.ty + q.th + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixel(img, x, y)[3] != 255) return false;
    return true;
}

std::vector<std::string> regionLines(const Picture& p, int ring, long long minOpaque) {
    std::vector<std::string> lines;
    const auto cuts = seamCuts(p.pieces);
    for (size_t i = 0; i < p.pieces.size(); ++i) {
        const Piece& q = p.pieces[i];
        const std::vector<int> xs(cuts[i].first.begin(), cuts[i].first.end());
        const std::vector<int> ys(cuts[i].second.begin(), cuts[i].second.end());
        // Each cell of the piece's cuts is a region of its own on the piece's stored pixels.
        for (size_t cy = 0; cy + 1 < ys.size(); ++cy)
            for (size_t cx = 0; cx + 1 < xs.size(); ++cx) {
                const int sx0 = xs[cx] - q.tx, sx1 = xs[cx + 1] - q.tx;  // piece-local
                const int sy0 = ys[cy] - q.ty, sy1 = ys[cy + 1] - q.ty;
                // Turned 90 degrees clockwise: piece row y is page column th - 1 - y.
                const int x = q.rotated ? q.x + (q.th - sy1) : q.x + sx0 / p.scale;
                const int y = q.rotated ? q.y + sx0 : q.y + sy0 / p.scale;
                std::ostringstream line;
                line << "region ";
                if (p.name.find_first_of(" \t") != std::string::npos)
                    line << '"' << p.name << '"';
                else
                    line << p.name;
                line << " x=" << x << " y=" << y << " w=" << (sx1 - sx0) / p.scale
                     << " h=" << (sy1 - sy0) / p.scale;
                if (q.rotated) line << " rotated=1";
                if (sx1 - sx0 != p.image.width || sy1 - sy0 != p.image.height || p.scale > 1)
                    line << " ow=" << p.image.width << " oh=" << p.image.height << " ox=" << xs[cx]
                         << " oy=" << ys[cy];
                if (p.extend) line << " extend=1";
                if (p.scale > 1) line << " scale=" << p.scale;
                // A cell's ring on the page is the picture round it (the rest of its piece, or
                // the piece's own ring). A picture stored smaller or with its edges extended is
                // alone on its page: the texture itself knows it is opaque.
                // The opaque interior of a picture stored in one piece, in its upright pixels.
                if (p.interior.tw > 0 && p.pieces.size() == 1 && xs.size() == 2 && ys.size() == 2)
                    line << " ix=" << p.interior.tx - q.tx << " iy=" << p.interior.ty - q.ty
                         << " iw=" << p.interior.tw << " ih=" << p.interior.th;
                if (ring >= 1 && p.scale == 1 && !p.extend &&
                    static_cast<long long>(sx1 - sx0) * (sy1 - sy0) >= minOpaque &&
                    pieceIsOpaque(p, Piece{xs[cx], ys[cy], sx1 - sx0, sy1 - sy0}))
                    line << " opaque=1";
                lines.push_back(line.str());
            }
    }
    return lines;
}

std::vector<uint8_t> encodePage(const eng::Image& page, int level) {
    std::vector<uint8_t> out;
    if (page.width <= 0 || page.height <= 0) return out;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return out;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Unfiltered rows decode several times faster than filtered ones, and the flat colours of our
    // pictures deflate as well without filters.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, level);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(page.width);
    ihdr.height = static_cast<uint32_t>(page.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), page.rgba.data(), page.rgba.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0)
        return out;
    size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf || err) return out;
    out.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    std::free(buf);  // allocated by the PNG library with malloc
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << bytes;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace atlaspack
