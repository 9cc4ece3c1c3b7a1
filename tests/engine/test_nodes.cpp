// Node transforms, bounding boxes, conversions, ordering and ownership.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "GLTestEnv.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Layer.h"
#include "eng/nodes/Node.h"
#include "eng/platform/Director.h"

using namespace eng;

namespace {

// Checks node transforms, child order and reference counts against values worked out by hand,
// without running a frame. Each BoxCase row sets up one node, with angles in degrees, and gives
// the bounding box expected in its parent's space; expectRectNear compares the two. Roots are held
// in a RefPtr while children are plain pointers, because a created node's first reference belongs
// to the autorelease pool and a parent takes its own when the child is added.
struct BoxCase {
    const char* name;
    Vec2 pos;
    Vec2 anchor;
    Size size;
    float sx, sy, rot, skewX, skewY;
    Rect expected;
};

// Compares with a tolerance, since rotation and skew go through trigonometry and do not give exact
// floats.
void expectRectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

}  // namespace

TEST(Node, BoundingBoxTable) {
    // A square of side 10 turned by 45 degrees spans its diagonal, 10 * r2 or about 14.14, and its
    // centred anchor puts half of that on either side of the origin.
    const float r2 = std::sqrt(2.0f);
    const BoxCase cases[] = {
        {"plain anchor 0", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, 0, 0, {10, 20, 100, 50}},
        {"centre anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, {50, 75, 100, 50}},
        {"scale about anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 0.5f, 0, 0, 0, {0, 87.5f, 200, 25}},
        {"mirrored x", {100, 100}, {0, 0}, {100, 50}, -1, 1, 0, 0, 0, {0, 100, 100, 50}},
        {"rotate 90 cw", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, 0, 0, {0, -100, 50, 100}},
        {"rotate 45 square",
         {0, 0},
         {0.5f, 0.5f},
         {10, 10},
         1,
         1,
         45,
         0,
         0,
         {-5 * r2, -5 * r2, 10 * r2, 10 * r2}},
        {"skew x 45", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, 0, {0, 0, 20, 10}},
        {"skew y 45", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 45, {0, 0, 10, 20}},
        {"anchor top right", {50, 50}, {1, 1}, {20, 10}, 1, 1, 0, 0, 0, {30, 40, 20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        // Scaling works about the anchor: 100 by 50 at (2, 0.5) becomes 200 by 25, and a centred
        // anchor at (100, 100) puts the corner at (0, 87.5). A negative scale flips the box to the
        // other side of the position, yet the reported width stays positive.
        n->setScale(c.sx, c.sy);
        // Turning 90 degrees clockwise takes (x, y) to (y, -x), so a 100 by 50 box covers x from 0
        // to 50 and y from -100 to 0.
        n->setRotation(c.rot);
        // A skew of 45 degrees shifts each point by its distance along the other axis, as tan 45
        // is 1; the 10 by 10 box therefore grows to 20 on one side.
        n->setSkewX(c.skewX);
        n->setSkewY(c.skewY);
        expectRectNear(n->getBoundingBox(), c.expected);
    }
}

TEST(Node, RotationIsClockwiseAndSkewsIndependent) {
    RefPtr<Node> n = Node::create();
    n->setContentSize({10, 10});
    n->setRotation(90);
    // Clockwise on screen with y up: the x axis points down.
    const Vec2 p = n->getNodeToParentTransform().apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    n->setRotation(0);
    n->setRotationSkewX(90);  // only the y axis turns
    const Vec2 q = n->getNodeToParentTransform().apply({0, 1});
    EXPECT_NEAR(q.x, 1, 1e-5);
    EXPECT_NEAR(q.y, 0, 1e-5);
    // The x axis stays where it was, which tells this apart from a full rotation.
    EXPECT_NEAR(n->getNodeToParentTransform().apply({1, 0}).x, 1, 1e-5);
}

TEST(Node, WorldAndNodeSpaceRoundTrip) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(300, 200);
    parent->setContentSize({100, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    // Uneven scale combined with the rotations gives the child a sheared world transform, so the
    // way back needs a true affine inverse; undoing rotation and scale separately would miss.
    parent->setScale(2.0f, 0.5f);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setRotation(-75);
    child->setSkewX(10);
    child->setContentSize({40, 30});
    child->setAnchorPoint({0.2f, 0.7f});
    parent->addChild(child);
    // The origin, the far corner and a point outside the child's box: conversion is not limited to
    // the content area.
    for (Vec2 p : {Vec2(0, 0), Vec2(40, 30), Vec2(-7, 12.5f)}) {
        const Vec2 w = child->convertToWorldSpace(p);
        const Vec2 back = child->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // The child's anchor lands on its position in the parent's space.
    const Vec2 anchorWorld = child->convertToWorldSpace(child->getAnchorPointInPoints());
    // The anchor of a 40 by 30 node at (0.2, 0.7) is (8, 21) in its own space. Rotation and skew
    // turn about that point, so it stays on the child's position.
    const Vec2 expected = parent->convertToWorldSpace({10, 20});
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3);
}

TEST(Layer, CoversWindowAndScalesAboutItsCentre) {
    RefPtr<Layer> layer = Layer::create();
    const Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(layer->getContentSize(), win);
    // The layer scales about its centre, yet position (0, 0) still puts its corner at the window's
    // corner; a plain node with a centred anchor would be shifted by half its size.
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->setScaleY(0.75f);
    // The tall layout squeezes towards the middle: the centre stays, the top edge comes down.
    const Vec2 centre = layer->convertToWorldSpace({win.width / 2, win.height / 2});
    EXPECT_NEAR(centre.y, win.height / 2, 1e-3);
    const Vec2 top = layer->convertToWorldSpace({0, win.height});
    // For a window 1024 high the top edge lands at 512 + 512 * 0.75 = 896.
    EXPECT_NEAR(top.y, win.height / 2 + win.height / 2 * 0.75f, 1e-3);
    // A touch at the visual position converts back to the unsqueezed coordinates.
    const Vec2 local = layer->convertToNodeSpace({100, top.y});
    EXPECT_NEAR(local.y, win.height, 1e-3);
}

TEST(Node, ChildrenDrawInZThenAddingOrderAndTagsDefault) {
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    // Added last but drawn first because of its z of -1; the third argument is the tag looked up
    // below. The two children with z 1 keep the order in which they were added.
    root->addChild(d, -1, 7);
    const auto& kids = root->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0], d);
    EXPECT_EQ(kids[1], b);
    EXPECT_EQ(kids[2], a);
    EXPECT_EQ(kids[3], c);
    EXPECT_EQ(a->getTag(), Node::kInvalidTag);
    EXPECT_EQ(root->getChildByTag(7), d);
    EXPECT_EQ(d->getParent(), root.get());
}

TEST(Node, ParentOwnsChildrenAndPoolDrainsOnce) {
    // Empties the pool of anything left from earlier, so the counts and the final size depend on
    // this test alone.
    AutoreleasePool::instance().drain();
    Node* child = Node::create();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(child);
        // One reference is the pool's and one the parent's.
        EXPECT_EQ(child->getReferenceCount(), 2u);
        AutoreleasePool::instance().drain();
        EXPECT_EQ(child->getReferenceCount(), 1u);  // only the parent's reference remains
        // Without this reference removeChild would drop the last one and delete the child before
        // the checks below can read it.
        RefPtr<Node> keep = child;
        parent->removeChild(child);
        EXPECT_EQ(child->getReferenceCount(), 1u);
        EXPECT_EQ(child->getParent(), nullptr);
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(Node, AddingAChildThatHasAParentIsRefused) {
    RefPtr<Node> p1 = Node::create();
    RefPtr<Node> p2 = Node::create();
    Node* c = Node::create();
    p1->addChild(c);
    // A child has to leave its first parent before it can join another; this call changes neither
    // p1 nor the child.
    p2->addChild(c);
    EXPECT_EQ(c->getParent(), p1.get());
    EXPECT_EQ(p2->getChildrenCount(), 0u);
}

TEST(Node, DumpHasTheContractFields) {
    RefPtr<Node> n = Node::create();
    n->setPosition(1, 2);
    n->setContentSize({3, 4});
    n->addChild(Node::create(), 2, 9);
    const auto j = n->dump();
    // A missing field fails under its own name and the loop goes on, so one run lists them all.
    for (const char* f : {"type",    "x",       "y",       "scaleX",  "scaleY", "rotation", "skewX",
                          "skewY",   "anchorX", "anchorY", "width",   "height", "z",        "visible",
                          "opacity", "color",   "tag",     "actions", "box",    "wbox",     "children"})
        EXPECT_TRUE(j.contains(f)) << f;
    EXPECT_EQ(j["children"][0]["tag"], 9);
    EXPECT_EQ(j["children"][0]["z"], 2);
    EXPECT_EQ(j["type"], "Node");
}
