// The game's own files damaged the ways disks and copies damage them (cut short, a bit flipped,
// gone), one at a time in a copy of the built assets: each case is named in the log, and the run
// ends as the driver's contract says: a missing or damaged picture index refuses the start
// (status 1, one line naming the file and the assets folder); anything else is survived
// (status 0) with what can still be shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using tc::test::GameRun;
using tc::test::runGame;
using tc::test::RunOptions;

enum class Harm { CutShort, BitFlipped, Deleted, HeaderFlipped };

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built assets as links, but the damaged file as a real one.
void layOut(const std::string& dir, const std::string& file, Harm harm) {
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(TC_ASSET_DIR)) {
        const std::string name = e.path().filename().string();
        if (name != file) fs::create_symlink(e.path(), dir + "/" + name);
    }
    std::string bytes = bytesOf(std::string(TC_ASSET_DIR) + "/" + file);
    ASSERT_FALSE(bytes.empty()) << file << " is not among the built assets";
    switch (harm) {
        case Harm::CutShort:
            bytes.resize(bytes.size() / 2);
            break;
        case Harm::BitFlipped:
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
            break;
        case Harm::HeaderFlipped:
            bytes[0] = static_cast<char>(bytes[0] ^ 0x10);
            break;
        case Harm::Deleted:
            return;
    }
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
}

TEST(DamagedAssets, EachDamagedFileIsNamedAndTheRunEndsAsDocumented) {
    const struct {
        const char* file;
        Harm harm;
        const char* start;  // where the file is first needed
        int status;
        const char* said;  // what the log says, or one of several separated by '|'
    } cases[] = {
        {"pictures.atlas", Harm::Deleted, "", 1,
         "toothclinic: the picture index pictures.atlas is missing from the assets folder "},
        {"pictures.atlas", Harm::HeaderFlipped, "", 1,
         "toothclinic: the picture index pictures.atlas in the assets folder "},
        // Cut mid-line: the broken line is named (as a bad line or a piece that does not fit).
        {"pictures.atlas", Harm::CutShort, "", 0, "atlas pictures.atlas line |picture index: a piece of "},
        {"atlas_title.png", Harm::CutShort, "", 0,
         "picture atlas_title.png is damaged or cut short after row "},
        {"atlas_title.png", Harm::BitFlipped, "", 0,
         "picture atlas_title.png is damaged or cut short after row "},
        {"atlas_title.png", Harm::Deleted, "", 0, "picture not found: atlas_title.png"},
        {"Main_screen.json", Harm::CutShort, "", 0, "skeleton Main_screen.json: is not valid skeleton JSON"},
        {"Main_screen.atlas", Harm::Deleted, "", 0, "atlas file missing: Main_screen.atlas"},
        {"Main_screen.atlas", Harm::BitFlipped, "", 0, "atlas Main_screen.atlas line "},
        {"Main_screen.png", Harm::Deleted, "", 0, "page image missing: Main_screen.png"},
        {"Ring_Hint.plist", Harm::CutShort, "PlayArea", 0, "particle file Ring_Hint.plist is malformed"},
        {"BG_Sound.mp3", Harm::Deleted, "", 0, "music file not found: BG_Sound.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " harm " + std::to_string(static_cast<int>(c.harm)));
        RunOptions o;
        o.start = c.start;
        const std::string assets = "assets";
        o.prepare = [&](const std::string& dir) { layOut(dir + "/" + assets, c.file, c.harm); };
        o.extra = {"--assets", assets};
        const GameRun run = runGame("2.9 screenshot shot.png\n3 quit", o);
        EXPECT_EQ(run.status, c.status) << run.errors;
        bool named = false;
        std::string said = c.said;
        for (size_t at = 0; !named && at <= said.size();) {
            const size_t bar = std::min(said.find('|', at), said.size());
            named = run.errors.find(said.substr(at, bar - at)) != std::string::npos;
            at = bar + 1;
        }
        EXPECT_TRUE(named) << c.said << "\n" << run.errors;
        if (c.status == 1) {
            // One line, naming the folder, and nothing run.
            EXPECT_NE(run.errors.find(" folder assets"), std::string::npos) << run.errors;
            EXPECT_TRUE(run.events.empty());
        } else {
            EXPECT_TRUE(fs::exists(run.path("shot.png"))) << "the run did not play to its end";
        }
    }
}

// A page damaged halfway still shows what it holds above the damage: the title screen is not
// black where its pictures were (once every picture of the page was left out).
TEST(DamagedAssets, ATitlePageCutShortStillShowsItsUpperPictures) {
    RunOptions o;
    o.prepare = [](const std::string& dir) { layOut(dir + "/assets", "atlas_title.png", Harm::CutShort); };
    o.extra = {"--assets", "assets"};
    const GameRun damaged = runGame("2.9 screenshot shot.png\n3 quit", o);
    ASSERT_EQ(damaged.status, 0) << damaged.errors;
    RunOptions gone = o;
    gone.prepare = [](const std::string& dir) { layOut(dir + "/assets", "atlas_title.png", Harm::Deleted); };
    const GameRun missing = runGame("2.9 screenshot shot.png\n3 quit", gone);
    ASSERT_EQ(missing.status, 0) << missing.errors;
    EXPECT_NE(bytesOf(damaged.path("shot.png")), bytesOf(missing.path("shot.png")))
        << "the cut page shows nothing more than a missing one";
}

}  // namespace
