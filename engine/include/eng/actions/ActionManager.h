// Runs the actions of every node. Each frame update(dt) steps the actions of nodes that are
// not paused, in the order they were started; a finished action is stopped and released.
// Nodes are paused while they are not part of the running scene. Main thread only.
#pragma once

#include <cstddef>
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

    /// Starts an action on a target; paused targets keep it until they resume.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Steps every running action by dt seconds.
    void update(double dt);

private:
    struct Element {
        std::vector<Action*> actions;
        bool paused = false;
        bool removed = false;
    };
    Element* find(const Node* target) const;
    std::unordered_map<const Node*, Element> targets_;
    std::vector<const Node*> order_;
    Node* currentTarget_ = nullptr;
    bool updating_ = false;
};

}  // namespace eng
