// The parent gate as a child and a grown-up meet it on the title screen's other-apps button,
// through the headless driver: what it shows, a right answer, wrong ones, the cross, and how
// often a child tapping at random gets through.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "GameRun.h"
#include "GateReader.h"

using tc::test::GameRun;
using tc::test::GateView;
using tc::test::json;
using tc::test::readGate;
using tc::test::runGame;

namespace {

constexpr const char* kMoreApps = "710 54";  // the title screen's other-apps button, view pixels
constexpr const char* kPlay = "155 776";

// The title screen shows its other-apps button only where there is a page of other apps: every
// run here has an address for it (the game reads it from its environment).
class WithOtherAppsAddress : public ::testing::Environment {
  public:
    void SetUp() override { setenv("TOOTHCLINIC_MORE_APPS_URL", "https://example.org/more", 1); }
};
const ::testing::Environment* const kAddress = ::testing::AddGlobalTestEnvironment(new WithOtherAppsAddress);

tc::test::RunOptions onTitle(uint32_t seed = 7) {
    tc::test::RunOptions options;
    options.start = "MainScreen";
    options.seed = seed;
    return options;
}

std::vector<std::string> gateStates(const GameRun& run) {
    std::vector<std::string> out;
    for (const json& e : run.eventsOf("gate")) out.push_back(e["state"]);
    return out;
}

// The gate as it stands 1 s after the other-apps button was tapped at 1.0 s.
GateView gateAfterOpening(uint32_t seed) {
    GameRun run =
        runGame(std::string("1.0 tap ") + kMoreApps + "\n2.0 dump gate.json\n2.1 quit", onTitle(seed));
    EXPECT_EQ(run.status, 0) << run.errors;
    return readGate(run.dump("gate.json"));
}

}  // namespace

TEST(ParentGate, OtherAppsOpensTheGateInsteadOfTheHostsPage) {
    GameRun run = runGame(std::string("1.0 tap ") + kMoreApps + "\n2.0 dump gate.json\n2.1 tap " + kPlay +
                              "\n3.0 dump still.json\n3.1 quit",
                          onTitle());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.eventsOf("host").empty()) << "the page opens only behind the gate";
    EXPECT_EQ(gateStates(run), (std::vector<std::string>{"open"}));
    const GateView gate = readGate(run.dump("gate.json"));
    ASSERT_TRUE(gate.open);
    EXPECT_GE(gate.first, 10);
    EXPECT_LE(gate.first, 49);
    EXPECT_GE(gate.second, 10);
    EXPECT_LE(gate.second, 49);
    EXPECT_EQ(gate.keys.size(), 10u);
    // A tap on Play under the gate does nothing: the gate takes every touch.
    EXPECT_EQ(run.scenes().back(), "MainScreen");
    EXPECT_TRUE(readGate(run.dump("still.json")).open);
}

TEST(ParentGate, TheRightSumOpensThePageAndNothingElseDoes) {
    const GateView gate = gateAfterOpening(7);
    ASSERT_TRUE(gate.open);
    GameRun run = runGame(std::string("1.0 tap ") + kMoreApps + "\n" + gate.tapNumber(gate.answer(), 2.0) +
                              "3.0 dump after.json\n3.1 quit",
                          onTitle(7));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(gateStates(run), (std::vector<std::string>{"open", "passed"}));
    const auto host = run.eventsOf("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["method"], "moreApps");
    EXPECT_GE(host[0]["t"].get<double>(), run.eventsOf("gate")[1]["t"].get<double>());
    EXPECT_FALSE(readGate(run.dump("after.json")).open);
    // Every key sounds the same: nothing but taps while the answer was typed.
    for (const json& e : run.eventsOf("effect")) {
        if (e["t"].get<double>() >= 2.0) {
            EXPECT_EQ(e["file"], "tap.mp3");
        }
    }
}

TEST(ParentGate, WrongAnswersChangeTheSumThenLockTheKeys) {
    const GateView first = gateAfterOpening(11);
    ASSERT_TRUE(first.open);
    const int wrong1 = (first.answer() + 11) % 90 + 10;
    std::string script =
        std::string("1.0 tap ") + kMoreApps + "\n" + first.tapNumber(wrong1, 2.0) + "3.0 dump second.json\n";
    GameRun probe = runGame(script + "3.1 quit", onTitle(11));
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const GateView second = readGate(probe.dump("second.json"));
    ASSERT_TRUE(second.open);
    EXPECT_NE(second.answer(), first.answer()) << "a new sum after a wrong answer";
    EXPECT_EQ(gateStates(probe), (std::vector<std::string>{"open", "wrong"}));

    // A second wrong answer locks the keys: even the right answer then opens nothing, and only
    // the cross leaves.
    const int wrong2 = (second.answer() + 23) % 90 + 10;
    GameRun run = runGame(script + second.tapNumber(wrong2, 3.5) + second.tapNumber(second.answer(), 4.5) +
                              "5.5 tap " + std::to_string(second.close.first) + " " +
                              std::to_string(second.close.second) + "\n6.0 dump closed.json\n6.1 quit",
                          onTitle(11));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(gateStates(run), (std::vector<std::string>{"open", "wrong", "wrong", "locked", "closed"}));
    EXPECT_TRUE(run.eventsOf("host").empty());
    EXPECT_FALSE(readGate(run.dump("closed.json")).open);
}

TEST(ParentGate, TheSumIsNewAtEveryOpening) {
    // Opened, closed and opened again in one run: the second sum differs.
    const GateView gate = gateAfterOpening(5);
    ASSERT_TRUE(gate.open);
    std::ostringstream script;
    script << "1.0 tap " << kMoreApps << "\n2.0 tap " << gate.close.first << " " << gate.close.second
           << "\n3.0 tap " << kMoreApps << "\n4.0 dump again.json\n4.1 quit\n";
    GameRun run = runGame(script.str(), onTitle(5));
    ASSERT_EQ(run.status, 0) << run.errors;
    const GateView again = readGate(run.dump("again.json"));
    ASSERT_TRUE(again.open);
    EXPECT_NE(again.answer(), gate.answer());
}

// A child at the gate: taps and holds anywhere on the panel, at random, then the cross. The
// share of openings that reach the host's page is the gate's chance of being passed by chance.
TEST(ParentGate, RandomTapsPassLessThanOnceInTwenty) {
    const GateView gate = gateAfterOpening(3);
    ASSERT_TRUE(gate.open);
    constexpr int kTrials = 1000;
    constexpr int kTapsPerTrial = 16;
    std::mt19937 rng(2027);
    std::uniform_int_distribution<int> px(84, 684), py(212, 812);  // the panel, in view pixels
    std::uniform_int_distribution<int> holdMs(50, 900);
    std::ostringstream script;
    double t = 1.0;
    for (int trial = 0; trial < kTrials; ++trial) {
        script << t << " tap " << kMoreApps << "\n";
        t += 0.8;  // the press, then the gate's opening
        for (int i = 0; i < kTapsPerTrial; ++i) {
            int x = px(rng), y = py(rng);
            // Never the cross: a child who closes the gate has not passed it either.
            if (std::abs(x - gate.close.first) < 60 && std::abs(y - gate.close.second) < 60) y += 150;
            // Nor the corner over the title's Play button: after a pass the trial's last taps land
            // on the title screen, and leaving it would end the experiment.
            if (x < 300 && y > 630) x += 300;
            const double hold = holdMs(rng) / 1000.0;
            script << t << " down " << x << " " << y << "\n" << t + hold << " up " << x << " " << y << "\n";
            t += hold + 0.3;
        }
        script << t << " tap " << gate.close.first << " " << gate.close.second << "\n";
        t += 0.4;
    }
    script << t + 0.5 << " quit\n";
    GameRun run = runGame(script.str(), onTitle(3));
    ASSERT_EQ(run.status, 0) << run.errors;
    int opened = 0, passed = 0, wrong = 0;
    for (const std::string& s : gateStates(run)) {
        opened += s == "open";
        passed += s == "passed";
        wrong += s == "wrong";
    }
    EXPECT_EQ(opened, kTrials) << "the run left the title screen: " << run.scenes().back();
    EXPECT_GT(wrong, kTrials) << "the random taps did answer, mostly twice per opening";
    EXPECT_EQ(run.eventsOf("host").size(), static_cast<size_t>(passed));
    EXPECT_LT(passed * 20, opened) << passed << " of " << opened << " openings passed";
    std::printf("random taps: %d of %d openings passed, %d wrong answers\n", passed, opened, wrong);
}
