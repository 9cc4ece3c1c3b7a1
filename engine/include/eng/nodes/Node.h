// Node: the element of the scene graph. A node has a transform (position, anchor, scale,
// rotation, skews), a content size, a colour and opacity, a tag and name, a z-order among its
// siblings and an optional global z-order, and a list of children it retains. Actions and
// one-shot schedules run on a node while it is part of the running scene; removing a node with
// cleanup stops them, as does releasing its scene.
//
// Transform, in the parent's space: M = T(position) * R(rotation skews) * K(skews) * S(scale)
// * T(-anchor in points). Rotation is degrees clockwise; rotation skew x turns the node's y axis
// and rotation skew y its x axis, so rotation r sets both to r. A node that ignores its anchor
// for position (layers and scenes) places its bottom-left corner at position and still scales
// and rotates about its anchor.
//
// Main thread only. Children are visited in order of local z, then order of adding.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    /// A new autoreleased empty node.
    static Node* create();

    /// Class name used by scene dumps and the event log ("Node", "Sprite", or a game class).
    virtual const char* typeName() const { return "Node"; }

    // --- transform -------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    /// Anchor as a fraction of the content size; (0.5, 0.5) by default for sprites.
    virtual void setAnchorPoint(Vec2 a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size s);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Uniform scale; with different x and y scales it reports x.
    float getScale() const { return scaleX_; }
    /// Degrees clockwise; sets both rotation skews.
    void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    /// Transform from this node's space into its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// Transform from this node's space into world (GL design) coordinates.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// World point to this node's space (origin at the bottom-left of the content).
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    /// The axis-aligned box around the transformed content rectangle, in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- appearance --------------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    /// When on, children multiply their opacity by this node's displayed opacity.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Opacity after cascading from parents, valid during a visit.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }

    // --- identity and order ------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Commands of nodes with a higher global z draw later, whatever their place in the tree.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    // --- hierarchy ---------------------------------------------------------------------------
    /// Adds and retains a child; a child that already has a parent is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    /// Removes a child; with cleanup its actions, schedules and listeners go too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    /// Children in drawing order once sorted (sorting happens on visit and on request here).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// The scene this node belongs to, or nullptr.
    Scene* getScene() const;

    // --- life cycle --------------------------------------------------------------------------
    /// Called when the node becomes part of the running scene (after its parent's).
    virtual void onEnter();
    /// Called when the node leaves the running scene.
    virtual void onExit();
    /// Stops actions and schedules and removes the node's listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions and schedules ----------------------------------------------------------------
    /// Starts an action on this node (paused until the node runs); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Number of actions running on this node (an action counts until it is done).
    size_t getNumberOfRunningActions() const;
    /// Calls fn(elapsed) once, delay seconds from now; the same key replaces an earlier one.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    /// Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Per-frame hook for scheduleUpdate(); seconds since the last frame.
    virtual void update(float dt);

    // --- drawing -----------------------------------------------------------------------------
    /// Visits this subtree under parentTransform, queueing draw commands in drawing order.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity);
    /// Visits this node as a root with the identity transform.
    void visit(Renderer& renderer);
    /// Queues this node's own commands; transform maps its space to world coordinates.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // --- inspection --------------------------------------------------------------------------
    /// The subtree as JSON in the scene-dump format.
    nlohmann::json dump() const;
    /// Adds this node's own fields (picture, animation...) to a dump entry.
    virtual void dumpFields(nlohmann::json& out) const;

    /// Sorts children by local z, keeping adding order for equal z.
    void sortAllChildren();
    /// Order in which this node was added among all nodes (ties of equal local z).
    uint64_t getOrderOfArrival() const { return arrival_; }

  protected:
    Node();
    ~Node() override;
    /// Marks the cached transform stale.
    void markTransformDirty() { transformDirty_ = true; }
    /// Called by setContentSize() and setAnchorPoint() before the transform is rebuilt.
    virtual void onGeometryChanged() {}

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0.0f;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;

  private:
    void insertChild(Node* child, int localZ);
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool updateScheduled_ = false;
};

}  // namespace eng
