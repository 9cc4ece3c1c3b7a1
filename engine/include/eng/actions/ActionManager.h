// Runs the actions of every node. Each frame update(dt) steps the actions of nodes that are
// not paused: nodes in the order they first got an action, each node's actions in the order
// they were started; a finished action is stopped, removed and released. Nodes are paused
// while they are not part of the running scene. The Director owns it. Main thread only.
//
// Rules:
// - The manager retains each action it runs until the action is finished or removed. It does
//   not own nodes: a node's cleanup removes its actions, and so does its destructor (a node
//   dropped without cleanup). A node is retained while its actions step, so game code run by
//   an action cannot free it under the manager. A dying node's actions are released without
//   stop(), as the node can no longer be touched.
// - Game code run by an action (call-backs, removal of a node) may stop any actions, remove
//   any nodes (the action's own target too), start actions or replace the scene while update()
//   runs: removals take effect at once and storage is tidied after the pass.
// - An action started while update() runs (by a call-back) gets its first step at the end of
//   the same update, so it keeps the frame timing of one started before the update.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts an action on a target (startWithTarget happens here). `paused` applies when the
    /// target has no actions yet; paused targets keep their actions until they resume. An
    /// action that is already running, or a null action or target, is refused (logged once).
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and releases one action; unknown actions are ignored.
    void removeAction(Action* action);
    /// Stops and releases all actions of the target; it stays where they left it.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and releases the first action of the target that has the tag.
    void removeActionByTag(int tag, Node* target);
    /// Stops and releases every action of every target (the director's reset).
    void removeAllActions();
    /// The first action of the target with the tag, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Actions of the target that are not finished (a repeat-forever counts until stopped; a
    /// sequence stops counting on the frame its last part is reached).
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Steps every running action by dt seconds.
    void update(double dt);
    /// Number of nodes that have actions (tests and stats).
    size_t getTargetCount() const { return targets_.size(); }

  private:
    struct Entry {
        Action* action;      // null once removed during an update
        uint64_t addedPass;  // update pass in which it was added (0: outside any)
    };
    struct Element {
        Node* target = nullptr;  // not owned; valid while `removed` is false
        std::vector<Entry> actions;
        bool paused = false;
        bool removed = false;  // all actions removed during an update; erased after it
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void stepEntry(Element& element, size_t index, double dt);
    /// Takes one action out: stops and releases it (or leaves a hole during an update).
    void detach(Element& element, size_t index);
    /// Erases an element outside an update.
    void eraseElement(const Node* key);
    /// After an update: drops holes and empty elements.
    void compact();

    std::unordered_map<const Node*, Element> targets_;
    std::vector<const Node*> order_;
    std::vector<const Node*> freshTargets_;  // targets given actions during this update
    std::vector<const Node*> freshBatch_;    // the round of them being stepped
    uint64_t pass_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace eng
