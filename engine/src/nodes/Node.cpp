// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/actions/Action.h"
#include "eng/actions/ActionManager.h"
#include "eng/base/Log.h"
#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/platform/Scheduler.h"

namespace eng {

namespace {
// Runs the scene graph: a tree of nodes with placement, drawing order, life cycle and inspection.
// Setters mark a cached local transform dirty, and it is rebuilt when next read; visit combines it
// with the parent's on the way down. A parent holds one reference on each child, while parent_ is
// a plain back pointer. Actions, timers and listeners live in the Director's managers under the
// node's address: onEnter resumes actions and timers, onExit pauses them, and cleanup removes all
// three. The counter numbers insertions across all nodes, to settle ties in z order.
uint64_t g_arrival = 0;
}

Node* Node::create() {
    auto* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child may outlive this node if someone else retains it, so its back pointer is cleared
        // before the release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A node may die while still known to the managers (never added, or removed without cleanup).
    Director* dir = Director::getInstance();
    // The managers know this node by its address, which must not stay with them once the memory is
    // gone.
    dir->getActionManager()->removeAllActionsFromTarget(this);
    dir->getScheduler()->unscheduleAllForTarget(this);
    dir->getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- transform ---------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    onGeometryChanged();
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on a 200 by 100 node gives the point (100,
    // 50).
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    onGeometryChanged();
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    // Equal angles give a plain rotation; the two skew setters below let the axes turn by
    // different amounts.
    rotationX_ = rotationY_ = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    rotationX_ = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    rotationY_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

// Returns the cached matrix, rebuilt only after a setter marked it dirty. The rightmost factor
// acts first: a point is shifted so that the anchor is at the origin, then scaled, skewed, rotated
// and finally moved to the position.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const Vec2 ap = getAnchorPointInPoints();
    // Rotation: the x axis turns by rotation skew y, the y axis by rotation skew x (clockwise).
    const float ry = degToRad(rotationY_);
    const float rx = degToRad(rotationX_);
    // With both angles at 90 the x axis (1, 0) becomes (0, -1), a clockwise turn with y pointing
    // up.
    AffineTransform rot{std::cos(ry), -std::sin(ry), std::sin(rx), std::cos(rx), 0, 0};
    AffineTransform skew{1, std::tan(degToRad(skewY_)), std::tan(degToRad(skewX_)), 1, 0, 0};
    AffineTransform m =
        rot * skew * AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(-ap.x, -ap.y);
    Vec2 origin = position_;
    // Adding the anchor back makes position_ place the unscaled, unrotated lower left corner,
    // while scale and rotation still work about the anchor.
    if (ignoreAnchorForPosition_) origin += ap;
    m.tx += origin.x;
    m.ty += origin.y;
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, as it acts after everything below it. Only the
    // local matrices are cached; the product is computed on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

// The content rectangle in the parent's space, enlarged to stay axis-aligned when the node is
// turned. Children do not count towards it.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- order and hierarchy -------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only marks the parent's list; the sorting waits for the next getChildren or visit, so many
    // changes cost one sort.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(Node* child) {
    // The shorter forms keep the child's present z and tag. Null is passed on, for the full form
    // to report.
    addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZ) {
    addChild(child, localZ, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) {
        logOnce("addChild-null", "addChild: null child ignored");
        return;
    }
    // A child is not moved over from another parent; it has to be removed there first.
    if (child->parent_) {
        log(LogLevel::Warning, "addChild: the child already has a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZ);
    // Under a running parent the child enters at once. Otherwise it enters together with the
    // parent.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    // A fresh number on each insertion, so a child that is removed and added again goes behind its
    // siblings of equal z.
    child->arrival_ = ++g_arrival;
    child->markTransformDirty();
    children_.push_back(child);
    childrenDirty_ = true;
}

// Detaches a direct child; any other node is ignored. Exit and cleanup run while parent_ is still
// set, and the release comes last because it may delete the child. Without cleanup the actions and
// timers stay registered, so the node can be added again and carry on.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(it);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> kids;
    // The list is emptied before any handler runs, so children added from onExit or cleanup go
    // into the new list and are not removed by this loop.
    kids.swap(children_);
    for (Node* child : kids) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may drop the last reference, so the node must not be used afterwards unless the caller
    // holds its own.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    // Lower z first, then earlier arrival. Children with z 1, 0, 0 added in that order end up as
    // second, third, first.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        return l->localZ_ != r->localZ_ ? l->localZ_ < r->localZ_ : l->arrival_ < r->arrival_;
    });
    childrenDirty_ = false;
}

// Sorts on demand, even through a const node, and returns the live list by reference. Adding or
// removing children while walking it invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
    const_cast<Node*>(this)->sortAllChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and takes the first match in the stored order, which may not
    // be sorted yet.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    // Climbs to the root of the tree; the result is null when that root is not a Scene.
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added by a handler enters at once through
    // addChild.
    running_ = true;
    Director* dir = Director::getInstance();
    dir->getActionManager()->resumeTarget(this);
    dir->getScheduler()->resumeTarget(this);
    // Children may be added or removed by their onEnter; walk a snapshot.
    std::vector<Node*> kids(children_.begin(), children_.end());
    for (Node* c : kids) {
        // Keeps the child alive should a sibling's or its own handler remove it. The test after
        // this skips children that have left or have already entered.
        c->retain();
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onExit() {
    // Cleared first, so actions and timers started by the children's exit handlers on this node
    // begin paused.
    running_ = false;
    Director* dir = Director::getInstance();
    dir->getActionManager()->pauseTarget(this);
    dir->getScheduler()->pauseTarget(this);
    std::vector<Node*> kids(children_.begin(), children_.end());
    for (Node* c : kids)
        if (c->running_) c->onExit();
}

// Removes actions, timers and listeners for the whole subtree, where onExit merely pauses the
// first two.
void Node::cleanup() {
    Director* dir = Director::getInstance();
    dir->getActionManager()->removeAllActionsFromTarget(this);
    dir->getScheduler()->unscheduleAllForTarget(this);
    dir->getEventDispatcher()->removeEventListenersForTarget(this);
    // The scheduler has just forgotten this node; with the flag left on, a later scheduleUpdate
    // would do nothing.
    updateScheduled_ = false;
    for (Node* c : children_) c->cleanup();
}

// --- actions and schedules -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused while the node is not running; onEnter resumes
    // it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Scheduler* s = Director::getInstance()->getScheduler();
    s->scheduleOnce(this, std::move(fn), delay, key);
    // A timer set before the node has entered must not tick yet. The pause covers the whole target
    // and ends in onEnter.
    if (!running_) s->pauseTarget(this);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

void Node::scheduleUpdate() {
    // The flag keeps the node from being registered twice for per-frame updates.
    if (updateScheduled_) return;
    updateScheduled_ = true;
    Scheduler* s = Director::getInstance()->getScheduler();
    s->scheduleUpdate(this);
    if (!running_) s->pauseTarget(this);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer) {
    // Starts a tree at its root, with no outer transform and full opacity.
    visit(renderer, AffineTransform::identity(), 255);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    // A hidden node hides its whole subtree, as the children are reached only from here.
    if (!visible_) return;
    // The parent's opacity counts only if the parent cascades it. The product is rounded: 128
    // under 128 gives (16384 + 127) / 255 = 64.
    displayedOpacity_ =
        parent_ && parent_->cascadeOpacity_
            ? static_cast<uint8_t>((static_cast<unsigned>(opacity_) * parentOpacity + 127) / 255)
            : opacity_;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // The list is sorted by z, so the second loop can go on from the index where the first one
    // stopped.
    size_t i = 0;
    // Children with negative z draw before this node, the rest after it.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(renderer, world, displayedOpacity_);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, displayedOpacity_);
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

// --- inspection ------------------------------------------------------------------------------

void Node::dumpFields(nlohmann::json& /*out*/) const {}

// Describes the node and its subtree as JSON, with the children in sorted order. dumpFields lets a
// subclass add its own entries to the common ones.
nlohmann::json Node::dump() const {
    nlohmann::json j;
    j["type"] = typeName();
    j["x"] = position_.x;
    j["y"] = position_.y;
    j["scaleX"] = scaleX_;
    j["scaleY"] = scaleY_;
    j["rotation"] = rotationX_;
    j["skewX"] = skewX_;
    j["skewY"] = skewY_;
    j["anchorX"] = anchor_.x;
    j["anchorY"] = anchor_.y;
    j["width"] = contentSize_.width;
    j["height"] = contentSize_.height;
    j["z"] = localZ_;
    j["visible"] = visible_;
    j["opacity"] = opacity_;
    j["color"] = {color_.r, color_.g, color_.b};
    j["tag"] = tag_;
    if (!name_.empty()) j["name"] = name_;
    j["actions"] = getNumberOfRunningActions();
    const Rect box = getBoundingBox();
    j["box"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    // The box above taken into world space: nodes whose box is not their content rectangle
    // (skeletons: the box of their attachments) report the same box in both.
    const Rect wbox = parent_ ? parent_->getNodeToWorldTransform().applyToRect(box) : box;
    j["wbox"] = {wbox.origin.x, wbox.origin.y, wbox.size.width, wbox.size.height};
    dumpFields(j);
    nlohmann::json kids = nlohmann::json::array();
    for (const Node* c : getChildren()) kids.push_back(c->dump());
    j["children"] = std::move(kids);
    return j;
}

}  // namespace eng
