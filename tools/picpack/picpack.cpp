// picpack: the asset pipeline's picture packer. Packs the pictures of one atlas (the pictures a
// screen uses together, assets/atlases.txt) onto one page, each trimmed to what it must store,
// premultiplied, and writes the page with its region lines; then joins every atlas's lines into
// the picture index the game reads ("pictures.atlas"). Formats: docs/atlas.md.
// Command-line tool, single-threaded; any failure prints a message and exits 1.
//
//   picpack pack  --page OUT.png --part OUT.part [--trim transparent|edges|none] [--rotate]
//                 [--margin 1] [--padding 2] [--max-page 2048] [--level 9] PNG...
//   picpack index --out pictures.atlas PART...
//
// A picture's name is its PNG's file name ("Tool_1.png"). "transparent" trimming (the default)
// drops the transparent border but a `margin` of it; "edges" drops border lines that the edge
// left repeats (a flat or flat-edged picture, alone on its page, drawn with its edges
// extended, and stored 2 or 4 times smaller when it is a smooth gradient that filtering brings
// back within one step of each channel); "none" stores pictures whole (particle textures). A sparse picture
// (a diagonal tool, a frame round a hole) is stored as the few rectangles round its paint when they take a
// good deal less room than its one rectangle; the sprite draws one quad per piece. A large opaque
// interior is cut out as a piece of its own, and large opaque cells are marked so that the renderer
// draws them unblended. Round every stored
// rectangle one pixel of the padding holds the picture's own pixels beyond it, so filtering at
// its edges reads what it read in the whole picture.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasPack.h"
#include "ToolArgs.h"

namespace fs = std::filesystem;

namespace {

// A picture is cut into pieces round its paint when they store at most this share of the pixels
// its one trimmed rectangle would.
constexpr double kPiecesWorth = 0.9;
// A picture alone on its page is stored smaller when, filtered back up, no premultiplied channel
// is further than this from its own (a smooth gradient such as a dim layer).
constexpr int kSmoothError = 1;
// A cell is marked opaque (drawn unblended) when it holds at least this many pixels: where it lies
// between blended pictures it costs two more draw calls (blending off and on again), which only a
// large cell pays for.
constexpr long long kOpaqueCellPixels = 128 * 128;
// A picture's opaque interior becomes a piece of its own (drawn unblended) when it is as large as
// an opaque cell must be to be marked.
constexpr long long kInteriorPixels = kOpaqueCellPixels;

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "picpack: %s\n", msg.c_str());
    std::exit(1);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Args = atlaspack::ToolArgs;

int pack(const Args& a) {
    const std::string pagePath = a.need("page"), partPath = a.need("part");
    const std::string trimName = a.get("trim", "transparent");
    const atlaspack::Trim trim =
        trimName == "none"    ? atlaspack::Trim::None
        : trimName == "edges" ? atlaspack::Trim::Edges
        : trimName == "transparent"
            ? atlaspack::Trim::Transparent
            : (fail("--trim takes transparent, edges or none, not '" + trimName + "'"),
               atlaspack::Trim::None);
    if (a.rest.empty()) fail("nothing to pack");
    if (trim != atlaspack::Trim::Transparent && a.rest.size() != 1)
        fail("--trim " + trimName + " stores one picture alone on its page");
    atlaspack::PackOptions opt;
    opt.padding = a.number("padding", 2, 0, 64);
    opt.maxPage = a.number("max-page", 2048, 16, 16384);
    opt.rotate = a.flags.count("rotate") > 0;
    const int margin = a.number("margin", 1, 0, 16);
    const int level = a.number("level", 9, 0, 9);

    std::vector<atlaspack::Picture> pictures;
    std::set<std::string> names;
    for (const std::string& file : a.rest) {
        atlaspack::Picture p;
        p.name = fs::path(file).filename().string();
        if (!names.insert(p.name).second) fail("two pictures named " + p.name);
        if (p.name.find('"') != std::string::npos) fail("a picture name cannot hold a quote: " + p.name);
        const std::string bytes = readFile(file);
        if (!p.image.decodePng(bytes.data(), bytes.size())) fail("not a PNG: " + file);
        atlaspack::trim(p, trim, margin);
        if (trim == atlaspack::Trim::Transparent) {
            atlaspack::cutIntoPieces(p, margin, kPiecesWorth);
            if (atlaspack::cutOpaqueInteriors(p, margin, kInteriorPixels) > 0)
                std::printf("picpack: %s: opaque interior %d x %d\n", p.name.c_str(), p.pieces.front().tw,
                            p.pieces.front().th);
        }
        pictures.push_back(std::move(p));
    }
    int pageW = 0, pageH = 0;
    if (trim == atlaspack::Trim::Transparent) {
        std::vector<atlaspack::Piece*> order = atlaspack::allPieces(pictures);
        if (!atlaspack::packOnePage(order, opt, pageW, pageH))
            fail("the pictures of " + fs::path(pagePath).filename().string() + " do not fit one " +
                 std::to_string(opt.maxPage) + " page: share them out in assets/atlases.txt");
    } else {
        // Alone on the page, at its corner: the page's clamp at its edges is the picture's own.
        atlaspack::Picture& p = pictures.front();
        if (trim == atlaspack::Trim::Edges) atlaspack::shrinkSmooth(p, kSmoothError);
        const atlaspack::Piece& q = p.pieces.front();
        const int sw = q.tw / p.scale, sh = q.th / p.scale;
        if (sw > opt.maxPage || sh > opt.maxPage)
            fail(p.name + " stores " + std::to_string(sw) + " x " + std::to_string(sh) +
                 " pixels, more than a page of " + std::to_string(opt.maxPage) + " holds");
        pageW = sw, pageH = sh;
    }
    const int ring = trim == atlaspack::Trim::Transparent ? 1 : 0;
    const eng::Image page = atlaspack::pageImage(pictures, 0, pageW, pageH, true, ring);
    const std::vector<uint8_t> png = atlaspack::encodePage(page, level);
    if (png.empty()) fail("cannot encode " + pagePath);
    if (!atlaspack::writeFile(pagePath, std::string(png.begin(), png.end())))
        fail("cannot write " + pagePath);

    std::ostringstream part;
    part << "page " << fs::path(pagePath).filename().string() << " w=" << pageW << " h=" << pageH
         << " premultiplied=1\n";
    long long stored = 0;
    size_t pieces = 0;
    for (const atlaspack::Picture& p : pictures) {
        for (const std::string& line : atlaspack::regionLines(p, ring, kOpaqueCellPixels))
            part << line << "\n";
        for (const atlaspack::Piece& q : p.pieces)
            stored += static_cast<long long>(q.tw / p.scale) * (q.th / p.scale);
        pieces += p.pieces.size();
    }
    if (!atlaspack::writeFile(partPath, part.str())) fail("cannot write " + partPath);
    std::printf("picpack: %s %d x %d, %zu pictures in %zu pieces, %.0f %% of the page stored\n",
                fs::path(pagePath).filename().string().c_str(), pageW, pageH, pictures.size(), pieces,
                100.0 * static_cast<double>(stored) / (static_cast<double>(pageW) * pageH));
    return 0;
}

int index(const Args& a) {
    const std::string out = a.need("out");
    std::ostringstream text;
    std::set<std::string> names, pages;
    std::string body;
    for (const std::string& part : a.rest) {
        const std::string t = readFile(part);
        std::set<std::string> here;  // a picture in pieces names itself on several lines
        std::istringstream lines(t);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kw, name;
            words >> kw;
            if (kw == "page") {
                words >> name;
                if (!pages.insert(name).second) fail("two atlases make the page " + name);
            } else if (kw == "region") {
                const size_t q = line.find('"');
                if (q != std::string::npos)
                    name = line.substr(q + 1, line.find('"', q + 1) - q - 1);
                else
                    words >> name;
                if (!here.count(name) && !names.insert(name).second) fail(name + " is in two atlases");
                here.insert(name);
            }
        }
        body += t;
    }
    text << "tc-atlas 1\n# " << names.size() << " pictures on " << pages.size()
         << " pages, written by picpack: the game's picture index\n"
         << body;
    if (!atlaspack::writeFile(out, text.str())) fail("cannot write " + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "pack")
        return pack(atlaspack::parseToolArgs(argc, argv, {"rotate"}, fail));
    if (argc >= 2 && std::string(argv[1]) == "index")
        return index(atlaspack::parseToolArgs(argc, argv, {}, fail));
    std::fprintf(stderr,
                 "usage:\n"
                 "  picpack pack  --page OUT.png --part OUT.part [--trim transparent|edges|none] [--rotate]\n"
                 "                [--margin 1] [--padding 2] [--max-page 2048] [--level 9] PNG...\n"
                 "  picpack index --out pictures.atlas PART...\n");
    return 2;
}
