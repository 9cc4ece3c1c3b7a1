#include "AtlasPack.h"

#include <spng.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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

// Stored size of a placed picture on its page (turned pictures swap their sides).
int storedW(const Picture& p) {
    return p.rotated ? p.th : p.tw;
}
int storedH(const Picture& p) {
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
int placeAll(std::vector<Picture*>& pics, int pageW, int pageH, int pad, bool rotate, Rule rule, bool onePage,
             int* usedH = nullptr) {
    const FreeRect empty{pad, pad, pageW - pad, pageH - pad};
    std::vector<FreeRect> free{empty};
    int page = 0, bottom = 0;
    for (Picture* p : pics) {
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
void sortForStrip(std::vector<Picture*>& pics) {
    std::stable_sort(pics.begin(), pics.end(), [](const Picture* a, const Picture* b) {
        const int ha = std::max(a->th, a->tw), hb = std::max(b->th, b->tw);
        return ha != hb ? ha > hb : a->tw * a->th > b->tw * b->th;
    });
}

}  // namespace

void trim(Picture& p, Trim mode, int margin) {
    const eng::Image& img = p.image;
    const int w = img.width, h = img.height;
    p.tx = 0, p.ty = 0, p.tw = w, p.th = h;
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
        p.tx = l, p.ty = t, p.tw = r - l + 1, p.th = b - t + 1;
        p.extend = p.tw != w || p.th != h;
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
        p.tw = p.th = 1;
        return;
    }
    minX = std::max(0, minX - margin), minY = std::max(0, minY - margin);
    maxX = std::min(w - 1, maxX + margin), maxY = std::min(h - 1, maxY + margin);
    p.tx = minX, p.ty = minY, p.tw = maxX - minX + 1, p.th = maxY - minY + 1;
}

bool packOnePage(std::vector<Picture*>& pics, const PackOptions& opt, int& pageW, int& pageH) {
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
    for (const Picture* p : pics) {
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

int packPages(std::vector<Picture*>& pics, const PackOptions& opt) {
    sortForStrip(pics);
    return placeAll(pics, opt.maxPage, opt.maxPage, opt.padding, opt.rotate, Rule::ShortSide, false);
}

eng::Image pageImage(const std::vector<Picture>& pictures, int page, int pageW, int pageH, bool premultiply,
                     int extrude) {
    eng::Image img;
    img.width = pageW, img.height = pageH;
    img.rgba.assign(static_cast<size_t>(pageW) * static_cast<size_t>(pageH) * 4, 0);
    for (const Picture& p : pictures) {
        if (p.page != page) continue;
        for (int py = 0; py < p.th; ++py)
            for (int px = 0; px < p.tw; ++px) {
                // Turned 90 degrees clockwise: the picture's top row becomes the right column.
                const int x = p.rotated ? p.x + (p.th - 1 - py) : p.x + px;
                const int y = p.rotated ? p.y + px : p.y + py;
                std::memcpy(pixel(img, x, y), pixel(p.image, p.tx + px, p.ty + py), 4);
            }
        // The edge pixels, repeated outward as a clamp at the rectangle's edge would repeat them.
        const int x0 = p.x, y0 = p.y, x1 = p.x + storedW(p) - 1, y1 = p.y + storedH(p) - 1;
        for (int y = y0 - extrude; y <= y1 + extrude; ++y)
            for (int x = x0 - extrude; x <= x1 + extrude; ++x) {
                if (x < 0 || y < 0 || x >= pageW || y >= pageH || (x >= x0 && x <= x1 && y >= y0 && y <= y1))
                    continue;
                std::memcpy(pixel(img, x, y), pixel(img, std::clamp(x, x0, x1), std::clamp(y, y0, y1)), 4);
            }
    }
    if (premultiply) {
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            const unsigned a = img.rgba[i + 3];
            for (int k = 0; k < 3; ++k)
                img.rgba[i + k] =
                    static_cast<uint8_t>((img.rgba[i + static_cast<size_t>(k)] * a + 127) / 255);
        }
    }
    return img;
}

std::string regionLine(const Picture& p) {
    std::ostringstream line;
    line << "region ";
    if (p.name.find_first_of(" \t") != std::string::npos)
        line << '"' << p.name << '"';
    else
        line << p.name;
    line << " x=" << p.x << " y=" << p.y << " w=" << p.tw << " h=" << p.th;
    if (p.rotated) line << " rotated=1";
    if (p.tw != p.image.width || p.th != p.image.height)
        line << " ow=" << p.image.width << " oh=" << p.image.height << " ox=" << p.tx << " oy=" << p.ty;
    if (p.extend) line << " extend=1";
    return line.str();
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
