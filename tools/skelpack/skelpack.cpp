// skelpack: the skeleton art tool. Packs part pictures into atlas pages with a region list in
// our ".atlas" text format, and assembles a skeleton JSON file from an artist's parts.json
// (part pictures with their pivots, parents and draw order) plus a rig file (set-up offsets
// and animations). Formats and the art workflow: docs/skeleton.md.
// Command-line tool, single-threaded; any failure prints a message and exits 1.
//
//   skelpack pack  --name N --out DIR [--padding 2] [--no-trim] [--max-page 2048] [--single-page] PNG...
//   skelpack rig   --parts parts.json [--rig rig.json] --atlas N.atlas --out N.json
//   skelpack build --name N --parts parts.json --images DIR [--rig rig.json] --out DIR [pack options]
//
// "build" packs the PNGs named by the parts (their .svg file names with .png) from --images into
// one page N.png with N.atlas, then writes N.json: what the build's tc_skeleton() runs. Pages are
// as small as their pictures fit (any size up to --max-page) and stored premultiplied.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasPack.h"
#include "ToolArgs.h"
#include "eng/renderer/Texture2D.h"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "skelpack: %s\n", msg.c_str());
    std::exit(1);
}

// Deflate level of the pages: unfiltered rows at this level decode several times faster than the
// renderer's default PNGs and are no larger (docs/atlas.md).
constexpr int kPageLevel = 9;

void warn(const std::string& msg) {
    std::fprintf(stderr, "skelpack: warning: %s\n", msg.c_str());
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& data) {
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << data;
        if (!out) fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, p);
}

// ---------------------------------------------------------------------------------------------
// Packing

using atlaspack::Picture;
using atlaspack::Piece;

// A part's opaque interior is named in its atlas (and drawn unblended) when it holds at least this
// many pixels: each costs the runtime two more draw calls where it lies between blended parts.
constexpr long long kInteriorPixels = 128 * 128;

struct PackOptions {
    int padding = 2;
    bool trim = true;
    int maxPage = 2048;
    bool singlePage = false;
};

// Packs the pictures onto one page as small as they fit (several pages of the largest size when
// one is not enough), premultiplied, and writes DIR/NAME.png (NAME_2.png ...) and NAME.atlas.
void pack(std::vector<Picture>& pictures, const std::string& name, const fs::path& outDir,
          const PackOptions& opt) {
    if (pictures.empty()) fail("nothing to pack");
    std::set<std::string> names;
    for (Picture& p : pictures) {
        if (!names.insert(p.name).second) fail("two pictures named '" + p.name + "'");
        if (p.name.find_first_of(" \t=\"") != std::string::npos)
            fail("picture names cannot hold blanks, quotes or '=': " + p.name);
        atlaspack::trim(p, opt.trim ? atlaspack::Trim::Transparent : atlaspack::Trim::None);
        // A large opaque interior is drawn unblended by the runtime; the page stores no ring, so
        // the interior keeps a pixel inside the part's rectangle.
        Piece inner;
        if (atlaspack::opaqueInterior(p, p.pieces.front(), false, kInteriorPixels, inner)) p.interior = inner;
    }
    std::vector<atlaspack::Piece*> order = atlaspack::allPieces(pictures);
    atlaspack::PackOptions po;
    po.padding = opt.padding;
    po.maxPage = opt.maxPage;
    int pageW = 0, pageH = 0, pages = 0;
    if (atlaspack::packOnePage(order, po, pageW, pageH)) {
        pages = 1;
    } else {
        if (opt.singlePage) fail("the pictures do not fit one " + std::to_string(opt.maxPage) + " page");
        pageW = pageH = opt.maxPage;
        pages = atlaspack::packPages(order, po);
        if (pages == 0) fail("a picture is larger than the largest page");
    }

    std::ostringstream atlas;
    atlas << "tc-atlas 1\n# " << pictures.size() << " regions written by skelpack\n";
    fs::create_directories(outDir);
    for (int pg = 0; pg < pages; ++pg) {
        std::string file = name;  // appended piece by piece: GCC 12 misreads the one-line form
        if (pg > 0) file.append("_").append(std::to_string(pg + 1));
        file.append(".png");
        atlas << "page " << file << " w=" << pageW << " h=" << pageH << " premultiplied=1\n";
        for (const Picture& p : pictures)
            if (p.pieces.front().page == pg) atlas << atlaspack::regionLines(p).front() << "\n";
        const std::vector<uint8_t> png =
            atlaspack::encodePage(atlaspack::pageImage(pictures, pg, pageW, pageH, true, 0), kPageLevel);
        if (png.empty()) fail("cannot encode page " + file);
        writeFile(outDir / file, std::string(png.begin(), png.end()));
    }
    writeFile(outDir / (name + ".atlas"), atlas.str());
}

Picture loadPicture(const fs::path& file, const std::string& name) {
    const auto bytes = readFile(file);
    if (!bytes) fail("cannot read " + file.string());
    Picture p;
    p.name = name;
    if (!p.image.decodePng(bytes->data(), bytes->size())) fail("not a PNG: " + file.string());
    return p;
}

// ---------------------------------------------------------------------------------------------
// Rig assembly

struct Part {
    std::string name, file, parent, slot;
    double w = 0, h = 0, posX = 0, posY = 0, pivotX = 0, pivotY = 0;
    double z = 0;
    bool visible = true;
    size_t order = 0;
};

double numAt(const json& j, size_t i, const std::string& what) {
    if (!j.is_array() || j.size() <= i || !j[i].is_number()) fail(what + " must be an array of numbers");
    return j[i].get<double>();
}

std::vector<Part> readParts(const json& doc, const std::string& file) {
    if (!doc.contains("parts") || !doc["parts"].is_array()) fail(file + ": no \"parts\" array");
    std::vector<Part> parts;
    std::set<std::string> seen;
    for (const json& pj : doc["parts"]) {
        Part p;
        p.name = pj.value("name", "");
        if (p.name.empty() || !seen.insert(p.name).second)
            fail(file + ": part without a name or named twice: " + p.name);
        p.file = pj.value("file", p.name + ".svg");
        p.parent = pj.value("parent", "root");
        p.slot = pj.value("slot", p.name);
        p.w = numAt(pj.value("size", json()), 0, p.name + ".size");
        p.h = numAt(pj.value("size", json()), 1, p.name + ".size");
        p.posX = numAt(pj.value("pos", json()), 0, p.name + ".pos");
        p.posY = numAt(pj.value("pos", json()), 1, p.name + ".pos");
        const json pivot = pj.value("pivot", pj.value("pos", json()));
        p.pivotX = numAt(pivot, 0, p.name + ".pivot");
        p.pivotY = numAt(pivot, 1, p.name + ".pivot");
        p.z = pj.value("z", 0.0);
        p.visible = pj.value("visible", true);
        p.order = parts.size();
        parts.push_back(std::move(p));
    }
    return parts;
}

double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Builds the skeleton JSON. One bone per slot (parts that share a slot swap pictures on one
// bone, turning about the first part's pivot); a part's parent names a part, whose slot's bone
// becomes the parent bone. The root bone sits at the parts' "origin" (where the game places the
// node), so every position is relative to it.
ordered_json assemble(const json& partsDoc, const json& rig, const std::string& partsFile,
                      const std::set<std::string>& regions) {
    std::vector<Part> parts = readParts(partsDoc, partsFile);
    const json origin = partsDoc.value("origin", json::array({0, 0}));
    const double ox = numAt(origin, 0, "origin"), oy = numAt(origin, 1, "origin");

    std::map<std::string, const Part*> byName;
    for (const Part& p : parts) byName[p.name] = &p;
    std::map<std::string, const Part*> slotOwner;  // slot -> first part in it
    std::vector<std::string> slotOrder;
    for (const Part& p : parts) {
        if (!slotOwner.count(p.slot)) {
            slotOwner[p.slot] = &p;
            slotOrder.push_back(p.slot);
        }
    }
    auto parentBone = [&](const Part& p) -> std::string {
        if (p.parent.empty() || p.parent == "root") return "root";
        const auto it = byName.find(p.parent);
        if (it == byName.end())
            fail(partsFile + ": part '" + p.name + "' has an unknown parent '" + p.parent + "'");
        return it->second->slot;
    };

    // Bones in parent-first order.
    ordered_json bones = ordered_json::array();
    bones.push_back({{"name", "root"}});
    std::map<std::string, std::pair<double, double>> pivotOf{{"root", {ox, oy}}};
    const json setup = rig.value("setup", json::object());
    std::set<std::string> placed{"root"};
    for (size_t guard = 0; placed.size() < slotOrder.size() + 1; ++guard) {
        if (guard > slotOrder.size() + 1) fail(partsFile + ": the parents form a loop");
        for (const std::string& slot : slotOrder) {
            if (placed.count(slot)) continue;
            const Part& p = *slotOwner[slot];
            const std::string parent = parentBone(p);
            if (!placed.count(parent)) continue;
            const auto [px, py] = pivotOf[parent];
            ordered_json b = {{"name", slot},
                              {"parent", parent},
                              {"x", round3(p.pivotX - px)},
                              {"y", round3(p.pivotY - py)}};
            if (setup.contains(slot)) {
                const json& s = setup[slot];
                b["x"] = round3(b["x"].get<double>() + s.value("x", 0.0));
                b["y"] = round3(b["y"].get<double>() + s.value("y", 0.0));
                for (const char* k : {"rotation", "scaleX", "scaleY", "shearX", "shearY"})
                    if (s.contains(k)) b[k] = s[k];
            }
            bones.push_back(b);
            pivotOf[slot] = {p.pivotX, p.pivotY};
            placed.insert(slot);
        }
    }
    for (auto it = setup.begin(); it != setup.end(); ++it)
        if (!placed.count(it.key())) warn("rig setup names an unknown bone '" + it.key() + "'");

    // Slots in draw order: by the lowest z of their parts, then by first appearance.
    std::map<std::string, double> slotZ;
    for (const Part& p : parts) slotZ[p.slot] = slotZ.count(p.slot) ? std::min(slotZ[p.slot], p.z) : p.z;
    std::vector<std::string> drawOrder = slotOrder;
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [&](const std::string& a, const std::string& b) { return slotZ[a] < slotZ[b]; });
    ordered_json slots = ordered_json::array();
    ordered_json skin = ordered_json::object();
    for (const std::string& slot : drawOrder) {
        ordered_json s = {{"name", slot}, {"bone", slot}};
        for (const Part& p : parts)
            if (p.slot == slot && p.visible) {
                s["attachment"] = p.name;
                break;
            }
        slots.push_back(s);
        ordered_json atts = ordered_json::object();
        const auto [bx, by] = pivotOf[slot];
        for (const Part& p : parts) {
            if (p.slot != slot) continue;
            if (!regions.empty() && !regions.count(p.name)) fail("the atlas has no region '" + p.name + "'");
            atts[p.name] = {
                {"x", round3(p.posX - bx)}, {"y", round3(p.posY - by)}, {"width", p.w}, {"height", p.h}};
        }
        skin[slot] = atts;
    }

    // Animations are the rig's own, checked against the bones, slots and parts made here.
    const json anims = rig.value("animations", json::object());
    for (auto a = anims.begin(); a != anims.end(); ++a) {
        const json animBones = (*a).value("bones", json::object());  // one copy: its iterators must match
        for (auto b = animBones.begin(); b != animBones.end(); ++b)
            if (!placed.count(b.key()))
                warn("animation '" + a.key() + "' moves an unknown bone '" + b.key() + "'");
        const json sl = (*a).value("slots", json::object());
        for (auto s = sl.begin(); s != sl.end(); ++s) {
            if (!slotOwner.count(s.key()))
                warn("animation '" + a.key() + "' names an unknown slot '" + s.key() + "'");
            for (const json& k : (*s).value("attachment", json::array()))
                if (k.contains("name") && k["name"].is_string() &&
                    !byName.count(k["name"].get<std::string>()))
                    warn("animation '" + a.key() + "' shows an unknown part '" +
                         k["name"].get<std::string>() + "'");
        }
    }
    for (const std::string& need : rig.value("required", std::vector<std::string>()))
        if (!anims.contains(need)) fail("the rig lacks the animation '" + need + "'");

    ordered_json out;
    out["format"] = "tc-skeleton";
    out["version"] = 1;
    out["name"] = partsDoc.value("character", std::string());
    out["bones"] = bones;
    out["slots"] = slots;
    out["skins"] = {{"default", skin}};
    out["animations"] = ordered_json::parse(anims.dump());
    return out;
}

json readJson(const std::string& file) {
    const auto text = readFile(file);
    if (!text) fail("cannot read " + file);
    json j = json::parse(*text, nullptr, false, true);  // comments allowed in hand-written files
    if (j.is_discarded()) fail(file + " is not valid JSON");
    return j;
}

std::set<std::string> regionNames(const std::string& atlasFile) {
    const auto text = readFile(atlasFile);
    if (!text) fail("cannot read " + atlasFile);
    std::set<std::string> names;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kw, name;
        if (ls >> kw >> name && kw == "region") names.insert(name);
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// Command line

using Args = atlaspack::ToolArgs;

PackOptions packOptions(const Args& a) {
    PackOptions o;
    o.padding = a.number("padding", 2, 0, 64, "pixels");
    o.maxPage = a.number("max-page", 2048, 16, 16384, "pixels");
    o.trim = !a.flags.count("no-trim");
    o.singlePage = a.flags.count("single-page") > 0;
    return o;
}

int usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  skelpack pack  --name N --out DIR [--padding 2] [--no-trim] [--max-page 2048] "
                 "[--single-page] PNG...\n"
                 "  skelpack rig   --parts parts.json [--rig rig.json] --atlas N.atlas --out N.json\n"
                 "  skelpack build --name N --parts parts.json --images DIR [--rig rig.json] --out DIR [pack "
                 "options]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    const Args a = atlaspack::parseToolArgs(argc, argv, {"no-trim", "single-page"}, fail);
    if (cmd == "pack") {
        std::vector<Picture> pics;
        for (const std::string& f : a.rest) pics.push_back(loadPicture(f, fs::path(f).stem().string()));
        pack(pics, a.need("name"), a.need("out"), packOptions(a));
        return 0;
    }
    if (cmd == "rig") {
        const json parts = readJson(a.need("parts"));
        const json rig = a.opts.count("rig") ? readJson(a.get("rig")) : json::object();
        const ordered_json out = assemble(parts, rig, a.need("parts"), regionNames(a.need("atlas")));
        writeFile(a.need("out"), out.dump(1) + "\n");
        return 0;
    }
    if (cmd == "build") {
        const std::string name = a.need("name");
        const fs::path outDir = a.need("out");
        const json parts = readJson(a.need("parts"));
        const json rig = a.opts.count("rig") ? readJson(a.get("rig")) : json::object();
        std::vector<Picture> pics;
        for (const Part& p : readParts(parts, a.need("parts"))) {
            const fs::path png = fs::path(a.need("images")) / (fs::path(p.file).stem().string() + ".png");
            pics.push_back(loadPicture(png, p.name));
        }
        PackOptions opt = packOptions(a);
        opt.singlePage = true;  // the build names exactly one page per skeleton
        pack(pics, name, outDir, opt);
        const ordered_json out =
            assemble(parts, rig, a.need("parts"), regionNames((outDir / (name + ".atlas")).string()));
        writeFile(outDir / (name + ".json"), out.dump(1) + "\n");
        return 0;
    }
    return usage();
}
