// Every asset the game's code can ask for is in the build's asset folder, and every picture
// there decodes. The names come from the game's own sources: every string literal in Classes/
// that names a picture, particle file, sound or skeleton (comments left out). A literal with a
// number in it ("Char_Up_teeth%d.png") stands for a family whose range is given below; a family
// found in the code without a range fails the test until its range is written down, so a new
// family cannot slip through unchecked. A picture is built when the picture index holds it or it
// is a file of its own; particle files need their picture as a file, and the skeletons' atlases
// and the picture index their page files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltPictures.h"
#include "eng/base/FileUtils.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/renderer/AtlasText.h"
#include "eng/renderer/Texture2D.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TC_ASSET_DIR;
const fs::path kClasses = fs::path(TC_TEST_DATA).parent_path().parent_path() / "Classes";

// The numbered families and the numbers the game fills in.
struct Family {
    const char* pattern;
    int first, last;
};
const Family kFamilies[] = {
    {"Char_Up_teeth%d.png", 1, 9},
    {"Char_Down_teeth%d.png", 1, 8},
    {"Dumy_Char_Up_teeth%d.png", 1, 9},
    {"Dumy_Char_Down_teeth%d.png", 1, 8},
    {"Screen1_Dust%d.png", 1, 9},
    {"Screen2_Dust%d.png", 1, 9},
    {"Screen3_Dust%d.png", 1, 9},
    {"Screen4_Dust%d.png", 1, 7},
    {"Screen5_Dust%d.png", 1, 10},
    {"Level_Thumb%d.png", 1, 4},
    {"Character_%d.json", 1, 4},
    {"Character_%d.atlas", 1, 4},
    {"Germs_%d.json", 1, 3},
    {"Germs_%d.atlas", 1, 3},
    {"Zoom_Tool%d.png", 1, 4},
    {"Zoom_Hint_%d.png", 1, 4},
    // the studio's pickers hold nine thumbs each
    {"Teeth_Color_thumb%d.png", 1, 9},
    {"Teeth_Stickers_thumb_%d.png", 1, 9},
    {"Paint_Marker%d.png", 1, 9},
    {"Drawing_stickers%d.png", 1, 9},
    {"Camera_Magic_thumb%d.png", 1, 9},
    {"Camera_Magic%d.png", 1, 9},
    {"Scree6_Dust%d.png", 1, 3},
    {"design_teeth_thumb%d.png", 1, 9},
    {"UP_Teeth%d_Patten_1.png", 1, 8},
    {"UP_Teeth%d_Patten_2.png", 1, 8},
    {"UP_Teeth%d_Patten_3.png", 1, 8},
    {"UP_Teeth%d_Patten_4.png", 1, 8},
    {"UP_Teeth%d_Patten_5.png", 1, 8},
    {"UP_Teeth%d_Patten_6.png", 1, 8},
};

// Names in the code that are not assets: files the game writes itself.
// (the photo album's pictures and thumbnails are named "photo-NNNNNN.png", "thumb-NNNNNN.png")
const std::set<std::string> kWrittenByTheGame = {"Image_Save.png", "%s-%06d.png"};

// Assets still being drawn by the helpers who own them (remove a line when its art lands).
const std::set<std::string> kStillBeingDrawn = {};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The string literals of a C++ source, comments skipped (escapes kept as written).
std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size();) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src[i] == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(src[i - 1])))) {
            // a character literal, such as '"' (not a digit separator as in 1'000)
            i = src.find('\'', i + (src[i + 1] == '\\' ? 3 : 2)) + 1;
            if (i == 0) break;
        } else if (src[i] == '"') {
            std::string s;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) s += src[i++];
                s += src[i];
            }
            ++i;
            out.push_back(s);
        } else {
            ++i;
        }
    }
    return out;
}

// Whether a literal is a file name the game loads: a plain name (no folder, quote or escape)
// with one of the asset extensions.
bool isAssetName(const std::string& s) {
    if (s.find_first_of("\"\\/") != std::string::npos) return false;
    for (const char* ext : {".png", ".plist", ".mp3", ".json", ".atlas"}) {
        const size_t n = std::char_traits<char>::length(ext);
        if (s.size() > n && s.ends_with(ext)) return true;
    }
    return false;
}

// Asset names asked for by the game's code, with the file that first names each.
std::map<std::string, std::string> namesInCode() {
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(kClasses)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string& s : stringLiterals(readFile(entry.path())))
            if (isAssetName(s)) names.emplace(s, entry.path().filename().string());
    }
    return names;
}

std::string expand(const std::string& pattern, int n) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), n);
    return buf;
}

class AssetNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tc::test::pictureBuilt(kAssets, "Play_Background.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets.string()});
    }
};

}  // namespace

TEST(AssetNameScanner, FindsLiteralsOutsideComments) {
    const std::string src = R"(// "Commented.png"
        auto* s = Sprite::create("Play.png"); /* "Block.png" */ char q = '"'; f("A b.mp3", 1'000);
        g("Escaped \"x\".png", "x%d.png"); h("not an asset"); k("a/b.png");)";
    const auto lits = stringLiterals(src);
    EXPECT_EQ(lits, (std::vector<std::string>{"Play.png", "A b.mp3", R"(Escaped \"x\".png)", "x%d.png",
                                              "not an asset", "a/b.png"}));
    std::vector<std::string> assets;
    for (const std::string& l : lits)
        if (isAssetName(l)) assets.push_back(l);
    EXPECT_EQ(assets, (std::vector<std::string>{"Play.png", "A b.mp3", "x%d.png"}));
}

TEST_F(AssetNamesTest, EveryNameTheGameAsksForIsBuilt) {
    const auto names = namesInCode();
    ASSERT_GT(names.size(), 100u) << "the scanner found too few names in " << kClasses;

    std::map<std::string, std::string> wanted;  // asset name -> where the code names it
    std::vector<std::string> unranged;
    for (const auto& [name, where] : names) {
        if (kWrittenByTheGame.contains(name)) continue;
        if (name.find('%') == std::string::npos) {
            wanted.emplace(name, where);
            continue;
        }
        const auto fam = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                      [&](const Family& f) { return name == f.pattern; });
        if (fam == std::end(kFamilies)) {
            unranged.push_back(name + " (" + where + ")");
            continue;
        }
        for (int n = fam->first; n <= fam->last; ++n) wanted.emplace(expand(name, n), where);
    }
    EXPECT_TRUE(unranged.empty()) << "numbered names without a range in this test: "
                                  << ::testing::PrintToString(unranged);

    // What the particle files and atlases need in turn: particle textures are whole files, the
    // pages of the skeletons' atlases and of the picture index too.
    std::map<std::string, std::string> needed = wanted, files;
    for (const auto& [name, where] : wanted) {
        const fs::path p = kAssets / name;
        if (!fs::exists(p)) continue;
        if (p.extension() == ".plist") {
            eng::ParticleConfig c;
            std::string error;
            if (eng::parseParticleConfig(readFile(p), c, error)) files.emplace(c.texture, name);
        } else if (p.extension() == ".atlas") {
            for (const eng::AtlasPageText& page : eng::parseAtlasText(readFile(p), "", name).pages)
                files.emplace(page.file, name);
        }
    }
    for (const eng::AtlasPageText& page :
         eng::parseAtlasText(readFile(kAssets / "pictures.atlas"), "", "index").pages)
        files.emplace(page.file, "pictures.atlas");
    EXPECT_GT(files.size(), 20u) << "pages and particle textures";

    std::vector<std::string> missing, waiting;
    for (const auto& [name, where] : files)
        if (!fs::exists(kAssets / name)) missing.push_back(name + " (a file, for " + where + ")");
    for (const auto& [name, where] : needed) {
        if (tc::test::pictureBuilt(kAssets.string(), name)) continue;
        (kStillBeingDrawn.contains(name) ? waiting : missing).push_back(name + " (" + where + ")");
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << needed.size()
                                 << " assets the game asks for are not built: "
                                 << ::testing::PrintToString(missing);
    if (!waiting.empty()) std::printf("still being drawn: %s\n", ::testing::PrintToString(waiting).c_str());
    for (const std::string& name : kStillBeingDrawn)
        EXPECT_FALSE(tc::test::pictureBuilt(kAssets.string(), name))
            << name << " is built now: take it off the waiting list";
}

TEST_F(AssetNamesTest, EveryPictureDecodes) {
    // Every PNG file (atlas pages, skeleton pages, particle textures) and every picture the index
    // cuts from them.
    int files = 0, pictures = 0;
    std::vector<std::string> bad;
    for (const auto& entry : fs::directory_iterator(kAssets)) {
        if (entry.path().extension() != ".png") continue;
        ++files;
        const std::string bytes = readFile(entry.path());
        eng::Image img;
        if (!img.decodePng(bytes.data(), bytes.size()) || img.width <= 0 || img.height <= 0 ||
            img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
            bad.push_back(entry.path().filename().string());
    }
    for (const std::string& name : tc::test::indexedPictures(kAssets.string())) {
        ++pictures;
        eng::Image img;
        if (!tc::test::loadBuiltPicture(kAssets.string(), name, img) || img.width <= 0 || img.height <= 0)
            bad.push_back(name);
    }
    EXPECT_GT(files, 20);
    EXPECT_GT(pictures, 100);
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}
