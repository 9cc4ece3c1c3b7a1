// The title screen as a player meets it: taps in view pixels on a 768x1024 frame (design y is
// 1024 - view y), observed through the event log and scene dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "GLTestEnv.h"
#include "GameRun.h"
#include "SceneDirectory.h"
#include "eng/base/FileUtils.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"

using tc::test::findImage;
using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;

namespace {

// Taps, in view pixels, on the title, the Play button, the sound and music buttons and the dentist.
constexpr const char* kTitle = "350 224";
constexpr const char* kPlay = "155 776";
constexpr const char* kSound = "385 859";
constexpr const char* kMusic = "600 859";

GameRun runMain(const std::string& script) {
    tc::test::RunOptions options;
    options.start = "MainScreen";
    return runGame(script, options);
}

size_t count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

// Volume events after time t for one channel.
std::vector<double> volumes(const GameRun& run, const std::string& channel, double after) {
    std::vector<double> out;
    for (const json& e : run.eventsOf("volume"))
        if (e["channel"] == channel && e["t"].get<double>() > after) out.push_back(e["value"].get<double>());
    return out;
}

}  // namespace

TEST(MainScreen, BuildsTheTwelveElementsInOrderAndAppliesTheMuteState) {
    GameRun run = runMain("2 dump main.json\n2.1 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json dump = run.dump("main.json");
    const json& layer = dump["children"][0];
    ASSERT_EQ(layer["type"], "MainScreen");
    const std::vector<std::string> order = {"Mainscreen_Background.png",
                                            "Mainscreen_Blackbackground.png",
                                            "Mainscreen_Light1.png",
                                            "Main_screen.json",
                                            "More_apps.png",
                                            "Tittle_Rays.png",
                                            "Tittle.png",
                                            "Mainscreen_Light2.png",
                                            "MainScreen_Table.png",
                                            "Mainscreen_Playbutton.png",
                                            "Sound.png",
                                            "Music.png",
                                            "Album_Button.png"};
    ASSERT_EQ(layer["children"].size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const json& c = layer["children"][i];
        EXPECT_EQ(c.contains("image") ? c["image"] : c["skeleton"], order[i]) << i;
    }
    const json* play = findImage(dump, "Mainscreen_Playbutton.png");
    ASSERT_NE(play, nullptr);
    // Unfolded by now, with the twinkle in its corner and the shadow behind it.
    EXPECT_FLOAT_EQ((*play)["scaleY"].get<float>(), 1.0f);
    const json* shadow = findImage(*play, "Mainscreen_PlayShadow.png");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ((*shadow)["z"], -1);
    const json* twinkle = tc::test::findType(*play, "Particles");
    ASSERT_NE(twinkle, nullptr);
    EXPECT_EQ((*twinkle)["plist"], "Teeth_Clean.plist");
    EXPECT_FLOAT_EQ((*twinkle)["x"].get<float>(), (*play)["width"].get<float>() - 40);
    // Title grown in, rays shown, "title.mp3" once at the start.
    EXPECT_FLOAT_EQ(findImage(dump, "Tittle.png")->at("scaleX").get<float>(), 1.0f);
    EXPECT_EQ(findImage(dump, "Tittle_Rays.png")->at("opacity"), 255);
    EXPECT_EQ(count(run.effects(), "title.mp3"), 1u);
    EXPECT_EQ(volumes(run, "effects", -1).back(), 1.0);
    EXPECT_EQ(volumes(run, "music", -1).back(), 0.2);
}

TEST(MainScreen, PlayAsksForAnAdThenOpensPatientSelectionOnceForTwoQuickTaps) {
    GameRun run = runMain(std::string("2 tap ") + kPlay + "\n2.1 tap " + kPlay + "\n3.5 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(count(run.effects(), "click.mp3"), 2u);
    const auto scenes = run.scenes();
    EXPECT_EQ(count(scenes, "LevelScreen"), 1u);
    const auto ads = run.eventsOf("host");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["method"], "showFullAd");
    // 0.4 s of press animation after the first tap, the ad request before the change.
    const auto sceneEvents = run.eventsOf("scene");
    EXPECT_NEAR(sceneEvents.back()["t"].get<double>(), 2.4, 1.0 / 60 + 1e-9);
    EXPECT_LE(ads[0]["t"].get<double>(), sceneEvents.back()["t"].get<double>());
}

TEST(MainScreen, TitleIgnoresTapsWhileGrowingAndForOnePointThreeEightSecondsAfterATap) {
    // 0.3 s: still growing; 1.0 s: accepted; 2.0 s: 1.0 s later, ignored; 2.5 s: accepted.
    GameRun run = runMain(std::string("0.3 tap ") + kTitle + "\n1.0 tap " + kTitle + "\n2.0 tap " + kTitle +
                          "\n2.5 tap " + kTitle + "\n3 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<double> at;
    for (const json& e : run.eventsOf("effect"))
        if (e["file"] == "title.mp3") at.push_back(e["t"].get<double>());
    ASSERT_EQ(at.size(), 3u);  // the one at the start and two accepted taps
    EXPECT_NEAR(at[1], 1.0, 0.02);
    EXPECT_NEAR(at[2], 2.5, 0.02);
}

TEST(MainScreen, MutingSurvivesARebuildAndTheTapIsHeardOnlyWhenMuting) {
    // Mute effects and music, go to patient selection, come back with the back key.
    GameRun run = runMain(std::string("1.5 tap ") + kSound + "\n1.8 tap " + kSound + "\n2.5 tap " + kMusic +
                          "\n3 tap " + kPlay + "\n4 key back\n4.5 dump back.json\n4.6 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Second sound tap within the 0.4 s pulse is ignored: effects stay muted.
    EXPECT_EQ(volumes(run, "effects", 1.4), (std::vector<double>{0.0, 0.0}));  // the tap, then the rebuild
    EXPECT_EQ(volumes(run, "music", 1.4), (std::vector<double>{0.0, 0.0}));
    const json dump = run.dump("back.json");
    EXPECT_EQ(dump["children"][0]["type"], "MainScreen");
    EXPECT_NE(findImage(dump, "mute.png"), nullptr);
    EXPECT_NE(findImage(dump, "musicoff.png"), nullptr);
    EXPECT_EQ(findImage(dump, "Sound.png"), nullptr);
}

TEST(MainScreen, BackKeyPlaysTheTapThenAsksForTheExitDialog) {
    GameRun run = runMain("1 key back\n1 key 7\n1.5 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto host = run.eventsOf("host");
    ASSERT_EQ(host.size(), 1u);  // the other key does nothing
    EXPECT_EQ(host[0]["method"], "showExitDialog");
    EXPECT_EQ(run.effects().back(), "tap.mp3");
}

TEST(MainScreen, TallLayoutMovesTheBottomRowDownAndTheTitleUp) {
    tc::test::RunOptions tall;
    tall.start = "MainScreen";
    tall.size = "640x1136";
    GameRun run = runGame("1.5 dump tall.json\n1.6 quit", tall);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json dump = run.dump("tall.json");
    const json& layer = dump["children"][0];
    EXPECT_FLOAT_EQ(layer["scaleY"].get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(findImage(dump, "Mainscreen_Playbutton.png")->at("y").get<float>(), 247.93f - 120);
    EXPECT_FLOAT_EQ(findImage(dump, "Sound.png")->at("y").get<float>(), 165 - 120);
    EXPECT_FLOAT_EQ(findImage(dump, "Tittle.png")->at("y").get<float>(), 995 + 167);
    EXPECT_FLOAT_EQ(findImage(dump, "Mainscreen_Background.png")->at("scaleY").get<float>(), 1.35f);
    EXPECT_FLOAT_EQ(findImage(dump, "MainScreen_Table.png")->at("scaleY").get<float>(), 1.35f);
}

TEST(MainScreen, MutedMusicStaysSilentAcrossBackgroundAndAnotherBuild) {
    GameRun run = runMain(std::string("1.5 tap ") + kMusic + "\n2 background\n2.5 foreground\n3 tap " +
                          kPlay + "\n4 key back\n4.5 dump back.json\n4.6 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(volumes(run, "music", 1.4), (std::vector<double>{0.0, 0.0}));  // the tap, the rebuild
    EXPECT_EQ(run.eventsOf("music_pause").size(), 1u);
    EXPECT_EQ(run.eventsOf("music_resume").size(), 1u);
    const json dump = run.dump("back.json");
    EXPECT_NE(findImage(dump, "musicoff.png"), nullptr);
}

// The address of the other apps for the runs started while it lives (the game reads it from its
// environment, else from its settings file: the config folder is an empty one meanwhile); what
// was set before is put back.
class OtherAppsAddress {
  public:
    explicit OtherAppsAddress(const char* url)
        : url_(save("TOOTHCLINIC_MORE_APPS_URL")), config_(save("XDG_CONFIG_HOME")) {
        setenv("XDG_CONFIG_HOME", (::testing::TempDir() + "no-config").c_str(), 1);
        if (url)
            setenv("TOOTHCLINIC_MORE_APPS_URL", url, 1);
        else
            unsetenv("TOOTHCLINIC_MORE_APPS_URL");
    }
    ~OtherAppsAddress() {
        restore("TOOTHCLINIC_MORE_APPS_URL", url_);
        restore("XDG_CONFIG_HOME", config_);
    }
    OtherAppsAddress(const OtherAppsAddress&) = delete;
    OtherAppsAddress& operator=(const OtherAppsAddress&) = delete;

  private:
    using Saved = std::pair<bool, std::string>;
    static Saved save(const char* name) {
        const char* v = std::getenv(name);
        return {v != nullptr, v ? v : ""};
    }
    static void restore(const char* name, const Saved& s) {
        if (s.first)
            setenv(name, s.second.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved url_, config_;
};

TEST(MainScreen, WithoutAnAddressTheOtherAppsButtonIsNotShownAndATapThereDoesNothing) {
    OtherAppsAddress none(nullptr);
    GameRun run = runMain("1.5 tap 710 54\n2.5 dump more.json\n2.6 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.eventsOf("host").empty());
    EXPECT_EQ(count(run.effects(), "tap.mp3"), 0u);
    const json dump = run.dump("more.json");
    const json* more = findImage(dump, "More_apps.png");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE((*more)["visible"].get<bool>());
    EXPECT_EQ((*more)["actions"], 0);  // it does not wobble
}

TEST(MainScreen, OtherAppsOpensTheParentGateAfterItsPressAndTheScreenStays) {
    OtherAppsAddress address("https://example.org/more");
    GameRun run = runMain("1.5 tap 710 54\n2.5 dump more.json\n2.6 quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    // The host's page waits behind the parent gate (tests/parents); the gate opens after the press.
    EXPECT_TRUE(run.eventsOf("host").empty());
    const auto gate = run.eventsOf("gate");
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_EQ(gate[0]["state"], "open");
    EXPECT_NEAR(gate[0]["t"].get<double>(), 1.9, 0.02);
    EXPECT_EQ(run.scenes().back(), "MainScreen");
    // It ends at full size and keeps wobbling.
    const json dump = run.dump("more.json");
    const json* more = findImage(dump, "More_apps.png");
    ASSERT_NE(more, nullptr);
    EXPECT_FLOAT_EQ((*more)["scaleX"].get<float>(), 1.0f);
    EXPECT_EQ((*more)["actions"], 1);
}

TEST(MainScreen, TheDentistWavesOnceAndIsBusyForThreeSeconds) {
    // (660, 400) is on the dentist, clear of the title and the buttons.
    GameRun run = runMain(
        "1.5 tap 660 624\n1.7 dump waving.json\n2.5 tap 660 624\n5 dump idle.json\n5.1 tap 660 624\n5.2 "
        "quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto effects = run.effects();
    EXPECT_EQ(count(effects, "tap.mp3"), 2u);  // the second tap comes while the dentist is busy
    const json waving = run.dump("waving.json");
    const json* dentist = tc::test::findType(waving, "Skeleton");
    ASSERT_NE(dentist, nullptr);
    EXPECT_EQ((*dentist)["animation"], "Tap");
    EXPECT_EQ((*dentist)["actions"], 1);
    const json idle = run.dump("idle.json");
    EXPECT_EQ(tc::test::findType(idle, "Skeleton")->at("animation"), "Idle");
}

// The pictures the host decodes ahead for the first screen (the splash, or the title a run starts
// on) are the ones that screen's first frame draws: each of them, and nothing else.
TEST(FirstScreen, PicturesDecodedAheadAreWhatItsFirstFrameDraws) {
    ASSERT_TRUE(eng::test::ensureGL());
    eng::FileUtils::instance().setSearchPaths({std::string(TC_ASSET_DIR) + "/"});
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (const char* name : {"SplashScreen", "MainScreen"}) {
        SCOPED_TRACE(name);
        eng::test::resetDirector();
        cache.removeAll();
        const std::vector<std::string> ahead = SceneDirectory::firstPictures(name);
        EXPECT_FALSE(ahead.empty());
        const size_t loads = cache.loadCount();
        eng::Director::getInstance()->runWithScene(SceneDirectory::make(name));
        eng::Director::getInstance()->mainLoop(0.0, true);
        for (const std::string& file : ahead) {
            const eng::Texture2D* t = cache.getTextureForKey(file);
            EXPECT_TRUE(t && t->isLoaded()) << file << " is not drawn in the first frame";
        }
        EXPECT_EQ(cache.loadCount() - loads, ahead.size()) << "the first frame decodes other pictures too";
    }
    eng::test::resetDirector();
    cache.removeAll();
}
