// The game's own files damaged the ways disks and copies damage them (cut short, a bit flipped,
// gone), one at a time in a copy of the built assets: each case is named in the log, and the run
// ends as the driver's contract says: a missing or damaged picture index refuses the start
// (status 1, one line naming the file and the assets folder); anything else is survived
// (status 0) with what can still be shown. A damaged sound is named once, by every backend that
// decodes here (SDL_mixer, and the phone's software mixer through --audio-out), and plays as
// silence while the rest of the mix plays on.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using tc::test::GameRun;
using tc::test::runGame;
using tc::test::RunOptions;

// BitFlipped flips a bit in the middle byte (in the music, the first byte of a frame's header);
// InsideFlipped 101 bytes further on, among a frame's sound data.
enum class Harm { CutShort, BitFlipped, InsideFlipped, Deleted, HeaderFlipped };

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
        case Harm::InsideFlipped:
            bytes[bytes.size() / 2 + 101] = static_cast<char>(bytes[bytes.size() / 2 + 101] ^ 0x10);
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
        bool mixer;        // played through the phone's software mixer (--audio-out)
    } cases[] = {
        {"pictures.atlas", Harm::Deleted, "", 1,
         "toothclinic: the picture index pictures.atlas is missing from the assets folder ", false},
        {"pictures.atlas", Harm::HeaderFlipped, "", 1,
         "toothclinic: the picture index pictures.atlas in the assets folder ", false},
        // Cut mid-line: the broken line is named (as a bad line or a piece that does not fit).
        {"pictures.atlas", Harm::CutShort, "", 0, "atlas pictures.atlas line |picture index: a piece of ",
         false},
        {"atlas_title.png", Harm::CutShort, "", 0,
         "picture atlas_title.png is damaged or cut short after row ", false},
        {"atlas_title.png", Harm::BitFlipped, "", 0,
         "picture atlas_title.png is damaged or cut short after row ", false},
        {"atlas_title.png", Harm::Deleted, "", 0, "picture not found: atlas_title.png", false},
        {"Main_screen.json", Harm::CutShort, "", 0, "skeleton Main_screen.json: is not valid skeleton JSON",
         false},
        {"Main_screen.atlas", Harm::Deleted, "", 0, "atlas file missing: Main_screen.atlas", false},
        {"Main_screen.atlas", Harm::BitFlipped, "", 0, "atlas Main_screen.atlas line ", false},
        {"Main_screen.png", Harm::Deleted, "", 0, "page image missing: Main_screen.png", false},
        {"Ring_Hint.plist", Harm::CutShort, "PlayArea", 0, "particle file Ring_Hint.plist is malformed",
         false},
        {"BG_Sound.mp3", Harm::Deleted, "", 0, "music file not found: BG_Sound.mp3", false},
        // Sounds: the music (from the start) and the title's chime (at 1.5 s), cut short or with
        // a bit flipped in the middle of their frames, on both backends.
        {"BG_Sound.mp3", Harm::CutShort, "", 0, "cannot decode music BG_Sound.mp3: cut short", false},
        {"BG_Sound.mp3", Harm::BitFlipped, "", 0, "cannot decode music BG_Sound.mp3: damaged", false},
        {"BG_Sound.mp3", Harm::InsideFlipped, "", 0, "cannot decode music BG_Sound.mp3: damaged", false},
        {"title.mp3", Harm::CutShort, "", 0, "cannot decode sound title.mp3: cut short", false},
        {"title.mp3", Harm::InsideFlipped, "", 0, "cannot decode sound title.mp3: damaged", false},
        {"BG_Sound.mp3", Harm::CutShort, "", 0, "cannot decode music BG_Sound.mp3: cut short", true},
        {"BG_Sound.mp3", Harm::InsideFlipped, "", 0, "cannot decode music BG_Sound.mp3: damaged", true},
        {"title.mp3", Harm::CutShort, "", 0, "cannot decode sound title.mp3: cut short", true},
        {"title.mp3", Harm::InsideFlipped, "", 0, "cannot decode sound title.mp3: damaged", true},
        {"title.mp3", Harm::Deleted, "", 0, "sound file not found: title.mp3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " harm " + std::to_string(static_cast<int>(c.harm)) +
                     (c.mixer ? " (software mixer)" : ""));
        RunOptions o;
        o.start = c.start;
        const std::string assets = "assets";
        o.prepare = [&](const std::string& dir) { layOut(dir + "/" + assets, c.file, c.harm); };
        o.extra = {"--assets", assets};
        if (c.mixer) o.extra.insert(o.extra.end(), {"--audio-out", "mix.wav"});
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
        const std::string file = c.file;
        if (file.size() > 4 && file.substr(file.size() - 4) == ".mp3") {
            size_t times = 0;
            for (size_t at = run.errors.find(c.said); at != std::string::npos;
                 at = run.errors.find(c.said, at + 1))
                ++times;
            EXPECT_EQ(times, 1u) << "a sound is named once\n" << run.errors;
        }
        if (c.status == 1) {
            // One line, naming the folder, and nothing run.
            EXPECT_NE(run.errors.find(" folder assets"), std::string::npos) << run.errors;
            EXPECT_TRUE(run.events.empty());
        } else {
            EXPECT_TRUE(fs::exists(run.path("shot.png"))) << "the run did not play to its end";
        }
    }
}

// The samples of the mix a run wrote with --audio-out (16-bit stereo at 44.1 kHz after the
// 44-byte header the recorder writes).
std::vector<int16_t> mixOf(const GameRun& run) {
    const std::string b = bytesOf(run.path("mix.wav"));
    if (b.size() < 44) return {};
    std::vector<int16_t> s((b.size() - 44) / 2);
    std::memcpy(s.data(), b.data() + 44, s.size() * 2);
    return s;
}

// Whether any sample of frames [from, to) seconds of a 44.1 kHz stereo mix is not silence.
bool soundsBetween(const std::vector<int16_t>& mix, double from, double to) {
    const auto at = [&](double t) { return std::min(mix.size(), 2 * static_cast<size_t>(t * 44100.0)); };
    return std::any_of(mix.begin() + static_cast<std::ptrdiff_t>(at(from)),
                       mix.begin() + static_cast<std::ptrdiff_t>(at(to)), [](int16_t v) { return v != 0; });
}

// A damaged sound plays as silence and nothing else changes: heard through the phone's mixer,
// damaged music leaves the splash silent (until the title's chime at 1.5 s), and a damaged
// chime leaves the mix exactly as a deleted one does, while the whole files sound.
TEST(DamagedAssets, ADamagedSoundPlaysAsSilenceAndTheRestPlaysOn) {
    const auto runWith = [](const char* file, Harm harm, bool damage) {
        RunOptions o;
        o.prepare = [=](const std::string& dir) {
            if (damage)
                layOut(dir + "/assets", file, harm);
            else
                fs::create_directory_symlink(TC_ASSET_DIR, dir + "/assets");
        };
        o.extra = {"--assets", "assets", "--audio-out", "mix.wav"};
        return runGame("2.9 quit", o);
    };
    const GameRun whole = runWith("", Harm::Deleted, false);
    ASSERT_EQ(whole.status, 0) << whole.errors;
    const std::vector<int16_t> wholeMix = mixOf(whole);
    ASSERT_GT(wholeMix.size(), 2u * 44100u * 2u) << "no mix written";
    EXPECT_TRUE(soundsBetween(wholeMix, 0.1, 1.4)) << "the music is not heard on the splash";
    for (const Harm harm : {Harm::CutShort, Harm::InsideFlipped}) {
        SCOPED_TRACE(static_cast<int>(harm));
        const GameRun music = runWith("BG_Sound.mp3", harm, true);
        ASSERT_EQ(music.status, 0) << music.errors;
        const std::vector<int16_t> musicMix = mixOf(music);
        ASSERT_EQ(musicMix.size(), wholeMix.size());
        EXPECT_FALSE(soundsBetween(musicMix, 0.0, 1.45)) << "damaged music was played";
        EXPECT_TRUE(soundsBetween(musicMix, 1.5, 2.5)) << "the chime after it is not heard";

        const GameRun chime = runWith("title.mp3", harm, true);
        const GameRun gone = runWith("title.mp3", Harm::Deleted, true);
        ASSERT_EQ(chime.status, 0) << chime.errors;
        ASSERT_EQ(gone.status, 0) << gone.errors;
        EXPECT_TRUE(mixOf(chime) == mixOf(gone)) << "a damaged chime sounds unlike a missing one";
        EXPECT_FALSE(mixOf(chime) == wholeMix) << "the whole chime is not heard";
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
