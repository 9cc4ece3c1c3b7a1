// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/AtlasText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "eng/base/Log.h"

namespace eng {

namespace {

// Splits a line into whitespace-separated tokens (views into the line). A token that starts with
// a double quote runs to the next one and stands without its quotes (names with blanks); an
// unclosed quote makes the line bad (-1).
int tokenize(std::string_view line, std::string_view* out, int max) {
    // Views are written in order and scanning stops once max tokens are stored, so the rest of a
    // longer line is ignored. An empty or blank line gives 0.
    int n = 0;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size() && n < max) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return -1;
            out[n++] = line.substr(i + 1, close - i - 1);
            // The next token may start right after the closing quote, with no blank between them.
            i = close + 1;
            continue;
        }
        // A quote counts only at a token's start; inside a bare token it is an ordinary character.
        size_t j = i;
        while (j < line.size() && !blank(line[j])) ++j;
        out[n++] = line.substr(i, j - i);
        i = j;
    }
    return n;
}

bool toInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be the number: "12px" is refused, though out already holds 12 by then.
    // Empty or overflowing text is refused with out untouched.
    return ec == std::errc() && p == s.data() + s.size();
}

// Applies "key=value" to a field table; false for an unknown key or a bad number.
struct Field {
    std::string_view key;
    // Written in place, so the variable must outlive the table. When a key is repeated on a line,
    // the last value stays.
    int* target;
};
bool applyField(std::string_view token, const Field* fields, size_t count) {
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = token.substr(0, eq);
    const std::string_view value = token.substr(eq + 1);
    for (size_t i = 0; i < count; ++i) {
        if (fields[i].key == key) return toInt(value, *fields[i].target);
    }
    return false;
}

bool isFlag(int v) {
    return v == 0 || v == 1;
}

}  // namespace

// Makes one pass over the text, keeping the current page as the last one in the list. Faulty lines
// are logged and reading goes on; only a wrong header ends it early, with an empty atlas.
AtlasText parseAtlasText(std::string_view text, const std::string& pageFolder, const std::string& name) {
    AtlasText atlas;
    // The line number is part of the log key, so two bad lines of one atlas are not taken for the
    // same message.
    auto bad = [&](int lineNo, std::string_view what) {
        logOnce("atlas." + name + "." + std::to_string(lineNo),
                "atlas " + name + " line " + std::to_string(lineNo) + ": " + std::string(what));
    };
    bool headerSeen = false;
    int lineNo = 0;
    size_t pos = 0;
    // The bound is inclusive so that the text after the last newline, even if empty, is still a
    // line. For "a\nb" (size 3) pos goes 0, 2, 4 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A region line with each of its 16 fields given once takes 18 tokens, so this leaves
        // room.
        constexpr int kMaxTokens = 24;
        std::string_view tok[kMaxTokens];
        const int n = tokenize(line, tok, kMaxTokens);
        // A quoted empty token has no front(), hence the test for empty before looking for '#'.
        if (n == 0 || (n > 0 && !tok[0].empty() && tok[0].front() == '#')) continue;
        if (n < 0) {
            bad(lineNo, "unclosed quote (skipped)");
            continue;
        }
        // The first line that is neither blank, comment nor badly quoted must be the header;
        // nothing after a wrong one is interpreted.
        if (!headerSeen) {
            int version = 0;
            if (tok[0] != "tc-atlas" || n < 2 || !toInt(tok[1], version) || version != 1) {
                bad(lineNo, "not a tc-atlas 1 file");
                return atlas;
            }
            headerSeen = true;
            continue;
        }
        if (tok[0] == "page" && n >= 2 && !tok[1].empty()) {
            AtlasPageText page;
            // The folder is put in front as it is, so it has to bring its own trailing separator.
            page.file = pageFolder + std::string(tok[1]);
            int premultiplied = 0;
            const Field fields[] = {
                {"w", &page.width}, {"h", &page.height}, {"premultiplied", &premultiplied}};
            bool ok = true;
            // applyField stands left of && so that the fields after a bad one are still read.
            for (int i = 2; i < n; ++i) ok = applyField(tok[i], fields, std::size(fields)) && ok;
            if (!ok || page.width <= 0 || page.height <= 0 || !isFlag(premultiplied)) {
                bad(lineNo, "page needs w=<pixels> h=<pixels>");
                // A bad page is kept with sides of at least 1: if it were dropped, the regions
                // after it would be attached to the page before.
                page.width = std::max(page.width, 1);
                page.height = std::max(page.height, 1);
            }
            page.premultiplied = premultiplied == 1;
            atlas.pages.push_back(std::move(page));
        } else if (tok[0] == "region" && n >= 2 && !tok[1].empty()) {
            if (atlas.pages.empty()) {
                bad(lineNo, "region before any page");
                continue;
            }
            AtlasRegionText r;
            r.name = std::string(tok[1]);
            r.page = static_cast<int>(atlas.pages.size()) - 1;
            int rotated = 0, extend = 0, opaque = 0;
            // -1 stands for "not given"; a negative ow or oh in the file is treated the same way.
            r.originalWidth = r.originalHeight = -1;
            const Field fields[] = {{"x", &r.x},
                                    {"y", &r.y},
                                    {"w", &r.width},
                                    {"h", &r.height},
                                    {"rotated", &rotated},
                                    {"ow", &r.originalWidth},
                                    {"oh", &r.originalHeight},
                                    {"ox", &r.offsetX},
                                    {"oy", &r.offsetY},
                                    {"extend", &extend},
                                    {"scale", &r.scale},
                                    {"opaque", &opaque},
                                    {"ix", &r.interiorX},
                                    {"iy", &r.interiorY},
                                    {"iw", &r.interiorWidth},
                                    {"ih", &r.interiorHeight}};
            bool ok = true;
            for (int i = 2; i < n; ++i) ok = applyField(tok[i], fields, std::size(fields)) && ok;
            r.rotated = rotated != 0;
            r.extend = extend != 0;
            r.opaque = opaque != 0;
            // Untrimmed by default; in 64 bits, as the numbers are the file's and may be anything.
            const auto whole = [&](int side) {
                // The scale is clamped here because its range is checked only further down. A
                // width of 100 at scale 2 gives 200.
                return static_cast<int>(
                    std::min<int64_t>(INT32_MAX, int64_t{side} * std::clamp(r.scale, 1, 64)));
            };
            if (r.originalWidth < 0) r.originalWidth = whole(r.width);
            if (r.originalHeight < 0) r.originalHeight = whole(r.height);
            const AtlasPageText& page = atlas.pages.back();
            // Sums in 64 bits: the numbers are the file's, and may be anything.
            const int64_t sw = r.rotated ? r.height : r.width;
            const int64_t sh = r.rotated ? r.width : r.height;
            // The scale test comes before the products that use it. With w=100, scale=2 and ox=10,
            // ow must be at least 210, so a region with a positive offset has to state its
            // original size.
            ok = ok && isFlag(rotated) && isFlag(extend) && isFlag(opaque) && r.scale >= 1 && r.scale <= 64 &&
                 r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + sw <= page.width &&
                 r.y + sh <= page.height && r.offsetX >= 0 && r.offsetY >= 0 &&
                 int64_t{r.offsetX} + int64_t{r.width} * r.scale <= r.originalWidth &&
                 int64_t{r.offsetY} + int64_t{r.height} * r.scale <= r.originalHeight;
            // Edges repeat through the page's clamp to its border: the region must be the whole
            // page, stored upright.
            if (ok && r.extend)
                ok = !r.rotated && r.x == 0 && r.y == 0 && r.width == page.width && r.height == page.height;
            // An interior lies inside the stored picture.
            ok = ok && r.interiorX >= 0 && r.interiorY >= 0 && r.interiorWidth >= 0 &&
                 r.interiorHeight >= 0 && int64_t{r.interiorX} + r.interiorWidth <= r.width &&
                 int64_t{r.interiorY} + r.interiorHeight <= r.height;
            // The page's opaque rectangles are added only after this point, so a skipped region
            // leaves nothing behind.
            if (!ok) {
                bad(lineNo, "bad region '" + r.name + "' (skipped)");
                continue;
            }
            // With either side zero there is no interior; clearing both lets the width alone be
            // tested below.
            if (r.interiorWidth == 0 || r.interiorHeight == 0) r.interiorWidth = r.interiorHeight = 0;
            // These rectangles are in page texels. For a rotated 30 x 50 region at (100, 200) with
            // interior ix=5 iy=10 iw=20 ih=15, the second one starts at x = 100 + 50 - 10 - 15 =
            // 125, y = 205 and measures 15 x 20.
            if (r.opaque)
                atlas.pages.back().opaqueRects.push_back(
                    TexelRect{r.x, r.y, static_cast<int>(sw), static_cast<int>(sh)});
            // Turned 90 degrees clockwise, the picture's row y is the page's column h - 1 - y.
            if (r.interiorWidth > 0)
                atlas.pages.back().opaqueRects.push_back(
                    r.rotated
                        ? TexelRect{r.x + r.height - r.interiorY - r.interiorHeight, r.y + r.interiorX,
                                    r.interiorHeight, r.interiorWidth}
                        : TexelRect{r.x + r.interiorX, r.y + r.interiorY, r.interiorWidth, r.interiorHeight});
            // Names are not compared, so regions of the same name all stay, in file order.
            atlas.regions.push_back(std::move(r));
        } else {
            // A page or region line with a missing or empty name also ends up here.
            bad(lineNo, "unknown line (skipped)");
        }
    }
    // Reached without a header when the text held only blank, comment or badly quoted lines; real
    // lines count from 1, so 0 means the whole file.
    if (!headerSeen) bad(0, "empty atlas");
    return atlas;
}

}  // namespace eng
