// Touch, key and acceleration dispatch; menus claiming touches.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Menu.h"
#include "eng/platform/Director.h"

using namespace eng;

namespace {

// Feeds touches, keys and tilts straight into the director's EventDispatcher and checks which
// listeners hear them and in what order. The fixture runs an empty scene; a test adds nodes to it,
// hangs listeners on them and compares the log of "name.phase" strings with the expected sequence.
// Listeners are bound to nodes by scene-graph priority, so the node tree decides who is asked
// first and who is asked at all. Dispatch is immediate: a frame is run just once, in the last
// test, to bring in the next scene.
class EventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::resetDirector();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override { test::resetDirector(); }
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // A listener on node that logs its calls under name and claims when claim is true.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the callback outlives this call's
        // arguments. The returned claim decides whether this listener gets the touch's later
        // phases.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log_.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ".ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        // Returned so that a test can swap one of the callbacks after registration, as the
        // mid-touch removal and the non-finite point tests do.
        return l;
    }
    // The point is in view pixels with y down. The bare nodes in these tests have no size and are
    // still asked, so it is onTouchBegan that accepts or declines, not a hit test by the
    // dispatcher.
    void touch(TouchPhase p, Vec2 at = {10, 10}, int id = 0) { dispatcher().dispatchTouch(p, id, at); }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(EventsTest, TopmostNodeIsAskedFirstAndSwallowingStopsTheRest) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    scene_->addChild(bottom, 0);
    scene_->addChild(top, 1);
    listen(bottom, "bottom", true, true);
    listen(top, "top", false, true);  // declines: the touch goes on down
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    // Having declined at began, top hears neither moved nor ended; bottom, asked next, claims the
    // touch and gets the rest.
    EXPECT_EQ(log_, (std::vector<std::string>{"top.began", "bottom.began", "bottom.moved", "bottom.ended"}));
}

TEST_F(EventsTest, ClaimingSwallowerHidesTheTouchFromNodesBelow) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    // The top node is added first here, so its place above comes from its z order of 5 against -1,
    // not from the order of adding.
    scene_->addChild(top, 5);
    scene_->addChild(bottom, -1);
    listen(bottom, "bottom", true, true);
    listen(top, "top", true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (std::vector<std::string>{"top.began", "top.ended"}));
}

TEST_F(EventsTest, NonSwallowingClaimsShareTheTouch) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    // With equal z the node added later lies on top, so b is asked before a, and the release
    // follows the same order.
    scene_->addChild(b);
    listen(a, "a", true, false);
    listen(b, "b", true, false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (std::vector<std::string>{"b.began", "a.began", "b.ended", "a.ended"}));
}

TEST_F(EventsTest, ChildDrawnAboveItsParentGetsTheTouchFirst) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* behind = Node::create();
    scene_->addChild(parent);
    parent->addChild(child, 1);
    // A negative z puts this child beneath its own parent, so front to back the order is child,
    // parent, behind. Each listener declines, which lets the touch walk through all three.
    parent->addChild(behind, -1);
    listen(parent, "parent", false, false);
    listen(child, "child", false, false);
    listen(behind, "behind", false, false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, (std::vector<std::string>{"child.began", "parent.began", "behind.began"}));
}

TEST_F(EventsTest, ListenersDieWithTheirNodeAndSleepWhileItIsOffstage) {
    Node* n = Node::create();
    scene_->addChild(n);
    listen(n, "n", true, true);
    Node* offstage = Node::create();  // never added to the running scene
    listen(offstage, "off", true, true);
    const size_t before = dispatcher().listenerCount();
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (std::vector<std::string>{"n.began", "n.ended"}));
    n->removeFromParent();
    // The listener is gone as soon as its node is removed, with no frame run in between.
    EXPECT_EQ(dispatcher().listenerCount(), before - 1);
    // Emptied so that the last check sees just what arrives after the removal.
    log_.clear();
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(log_.empty());
}

TEST_F(EventsTest, ClaimantRemovedMidTouchGetsNoMoreEvents) {
    Node* n = Node::create();
    scene_->addChild(n);
    auto* l = listen(n, "n", true, true);
    // Replaces the logging callback with one that removes its own node while the dispatcher is
    // still delivering to it. The second move and the release then find no claimant, so the log
    // stops at the first "n.moved".
    l->onTouchMoved = [&](Touch*, Event*) {
        log_.push_back("n.moved");
        n->removeFromParent();
    };
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log_, (std::vector<std::string>{"n.began", "n.moved"}));
}

TEST_F(EventsTest, OneTouchAtATime) {
    Node* n = Node::create();
    scene_->addChild(n);
    listen(n, "n", true, true);
    touch(TouchPhase::Began, {1, 1}, 1);
    touch(TouchPhase::Began, {2, 2}, 2);  // second finger ignored
    // This move belongs to the finger that was ignored; were it passed on, "n.moved" would show in
    // the log.
    touch(TouchPhase::Moved, {3, 3}, 2);
    touch(TouchPhase::Ended, {4, 4}, 1);
    touch(TouchPhase::Began, {5, 5}, 2);  // free again
    EXPECT_EQ(log_, (std::vector<std::string>{"n.began", "n.ended", "n.began"}));
}

TEST_F(EventsTest, TouchLocationIsConvertedToDesignUnitsWithYUp) {
    Node* n = Node::create();
    scene_->addChild(n);
    Vec2 seen;
    // Built by hand instead of through listen, since the callback has to read the touch's
    // location.
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen = t->getLocation();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    const Size win = Director::getInstance()->getWinSize();
    const Size px = Director::getInstance()->getWinSizeInPixels();
    touch(TouchPhase::Began, {px.width / 4, px.height / 4});
    // A quarter of the way down from the top is three quarters of the way up in design units,
    // while x keeps its quarter.
    EXPECT_NEAR(seen.x, win.width / 4, 1e-3);
    EXPECT_NEAR(seen.y, win.height * 3 / 4, 1e-3);
}

// A point that is not a finite number reaches no listener: a press there starts no touch, a move
// there is left out, a release there ends the touch at its last good point.
TEST_F(EventsTest, TouchesAtPointsThatAreNotFiniteAreLeftOutAndAReleaseThereStillEnds) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Node* node = Node::create();
    scene_->addChild(node);
    auto* l = listen(node, "n", true, true);
    std::vector<Vec2> seen;
    // This replacement records points and logs nothing, so the log below holds just the press and
    // the release.
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getLocationInView()); };
    l->onTouchEnded = [&](Touch* t, Event*) {
        log_.push_back("n.ended");
        seen.push_back(t->getLocationInView());
    };
    // Covers either axis, both signs of infinity and NaN. Each round ends its touch, which leaves
    // the dispatcher free for the next one.
    for (const Vec2 bad : {Vec2{inf, 10}, Vec2{10, -inf}, Vec2{nan, 10}, Vec2{10, nan}}) {
        SCOPED_TRACE(std::to_string(bad.x) + "," + std::to_string(bad.y));
        log_.clear();
        seen.clear();
        touch(TouchPhase::Began, bad);
        EXPECT_FALSE(dispatcher().touchInProgress());
        // This press is claimed only if the bad one before it left no touch held.
        touch(TouchPhase::Began, {20, 30});
        touch(TouchPhase::Moved, bad);
        touch(TouchPhase::Moved, {25, 35});
        touch(TouchPhase::Ended, bad);
        EXPECT_FALSE(dispatcher().touchInProgress()) << "the finger stays down";
        EXPECT_EQ(log_, (std::vector<std::string>{"n.began", "n.ended"}));
        // One entry comes from the good move and one from the release; the bad move adds none. The
        // release reports (25, 35), the last good point, rather than its own. The size is asserted
        // because the next lines index into seen.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].x, 25);
        EXPECT_EQ(seen[1].x, 25);
        EXPECT_EQ(seen[1].y, 35);
    }
}

TEST_F(EventsTest, KeysAndAccelerationReachEveryActiveListener) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    std::vector<int> released;
    for (Node* n : {a, b}) {
        auto* k = EventListenerKeyboard::create();
        // Just the release callback is set, so the press sent below adds nothing. Both listeners
        // hear the release, as keys are not claimed the way touches are, which gives two entries
        // of 6, the value of KeyCode::Back.
        k->onKeyReleased = [&](KeyCode c, Event*) { released.push_back(static_cast<int>(c)); };
        dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    }
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(released, (std::vector<int>{6, 6}));
    Acceleration got;
    auto* acc = EventListenerAcceleration::create([&](Acceleration* s, Event*) { got = *s; });
    dispatcher().addEventListenerWithSceneGraphPriority(acc, a);
    dispatcher().dispatchAcceleration({0.25, -0.8, -1.0, 12.5});
    EXPECT_DOUBLE_EQ(got.x, 0.25);
    EXPECT_DOUBLE_EQ(got.y, -0.8);
    EXPECT_DOUBLE_EQ(got.timestamp, 12.5);
}

TEST_F(EventsTest, MenuClaimsOnlyOnAnEnabledVisibleItemAndCallsBackOnRelease) {
    Layer* layer = Layer::create();
    scene_->addChild(layer);
    std::vector<std::string> calls;
    // A swallowing listener beneath the menu: its log tells whether the menu kept a touch or let
    // it through.
    listen(layer, "layer", true, true);
    auto* item = MenuItemImage::create("missing.png", "missing.png", [&](Ref*) { calls.push_back("item"); });
    item->setContentSize({100, 100});  // no picture here: give it a size to hit
    item->setPosition(0, 0);           // on the window centre
    Menu* menu = Menu::createWithArray({item});
    // As a child of the layer with a positive z the menu lies above it, so it is asked before the
    // layer's own listener.
    layer->addChild(menu, 15);
    const Size px = Director::getInstance()->getWinSizeInPixels();
    const Vec2 centre{px.width / 2, px.height / 2};

    touch(TouchPhase::Began, centre);
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, centre);
    EXPECT_EQ(calls, std::vector<std::string>{"item"});
    EXPECT_TRUE(log_.empty());  // swallowed by the menu

    item->setEnabled(false);
    touch(TouchPhase::Began, centre);
    touch(TouchPhase::Ended, centre);
    // Still the one call from before: with its item disabled the menu does not claim, and the
    // touch falls through to the layer.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(log_, (std::vector<std::string>{"layer.began", "layer.ended"}));

    item->setEnabled(true);
    log_.clear();
    touch(TouchPhase::Began, centre);
    // The corner lies outside the 100 by 100 item at the centre. The release still clears the
    // selection, but the callback is not run.
    touch(TouchPhase::Ended, {0, 0});  // released elsewhere: no call
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(item->isSelected());
}

// A back key and a finger landing in the same frame: the back handler asks for the next
// scene, and the finger must not pick a tool (and start its looping sound) in the scene that
// is leaving. A touch the scene already holds still moves and ends there.
TEST_F(EventsTest, ASceneOnItsWayOutTakesNoNewTouchKeyOrTilt) {
    Node* n = Node::create();
    scene_->addChild(n);
    listen(n, "old", true, true);
    int keys = 0, tilts = 0;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode, Event*) {
        ++keys;
        // This marks a change as pending and leaves the old scene in place until the next
        // mainLoop, so the events below are sent while it is on its way out.
        Director::getInstance()->replaceScene(Scene::create());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration*, Event*) { ++tilts; }), n);

    touch(TouchPhase::Began);  // held from before the key
    dispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_TRUE(Director::getInstance()->isSceneChangePending());
    dispatcher().dispatchKey(KeyCode::Back, false);  // pressed twice: one scene change
    dispatcher().dispatchAcceleration({0.5, 0, -1, 1});
    // The touch claimed before the key still gets its move and release, so the old scene can
    // finish what it began.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    // Comes after the held touch has ended, so it is the pending change that turns it away and not
    // the one-touch rule.
    touch(TouchPhase::Began);  // the finger that lands with the key
    touch(TouchPhase::Ended);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(tilts, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"old.began", "old.moved", "old.ended"}));

    // The new scene takes touches as soon as it runs.
    Director::getInstance()->mainLoop(1.0 / 60, false);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    Node* fresh = Node::create();
    // The scene is fetched from the director again, because scene_ still points to the one that
    // has just been replaced.
    Director::getInstance()->getRunningScene()->addChild(fresh);
    listen(fresh, "new", true, true);
    touch(TouchPhase::Began);
    EXPECT_EQ(log_.back(), "new.began");
}
