// The action manager. During update() nothing is erased: removed actions leave holes and
// emptied nodes a flag, both tidied by compact() after the pass, so indices stay valid while
// game code run by an action changes the lists. Outside update() removals erase at once; the
// structures are made consistent before anything is stopped or released, because releasing an
// action can run destructors (of call-back captures) that call back into the manager.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/actions/ActionManager.h"

#include <algorithm>

#include "eng/actions/Action.h"
#include "eng/base/Log.h"
#include "eng/nodes/Node.h"

namespace eng {

namespace {
// Call-backs that start actions that end at once and start more: after this many rounds in one
// update the rest waits for the next frame, so such a chain cannot hang the frame.
constexpr int kMaxFreshRounds = 64;

// A node whose destructor is running has no references left; its actions must not touch it.
bool isDying(const Node* target) {
    return target->getReferenceCount() == 0;
}
}  // namespace

ActionManager::~ActionManager() {
    // No stop(): the nodes are going away with the director. Members are emptied first so
    // that destructors calling back find nothing.
    auto targets = std::move(targets_);
    targets_.clear();
    order_.clear();
    freshTargets_.clear();
    for (auto& [key, element] : targets) {
        for (Entry& entry : element.actions) {
            if (entry.action == nullptr) continue;
            entry.action->managed_ = false;
            entry.action->release();
        }
    }
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        logOnce("action-manager-null", "an action was run with no action or no target; ignored");
        return;
    }
    if (action->managed_) {
        logOnce("action-manager-twice", "an action that is already running was run again; ignored");
        return;
    }
    Element* element = find(target);
    if (element == nullptr) {
        element = &targets_[target];
        element->target = target;
        element->paused = paused;
        order_.push_back(target);
    } else if (element->removed) {
        // Emptied earlier in this update and not yet erased (perhaps a dead node whose
        // address a new node now has): it starts afresh.
        element->removed = false;
        element->target = target;
        element->paused = paused;
    }
    action->retain();
    action->managed_ = true;
    element->actions.push_back(Entry{action, updating_ ? pass_ : 0});
    if (updating_) freshTargets_.push_back(target);
    action->startWithTarget(target);
}

void ActionManager::detach(Element& element, size_t index) {
    Action* action = element.actions[index].action;
    if (action == nullptr) return;
    action->managed_ = false;
    element.actions[index].action = nullptr;
    dirty_ = true;
    if (!isDying(element.target)) action->stop();
    action->release();  // a running step holds its own reference
}

void ActionManager::eraseElement(const Node* key) {
    auto it = targets_.find(key);
    if (it == targets_.end()) return;
    targets_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), key));
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr || !action->managed_) return;
    Element* element = find(action->getOriginalTarget());
    if (element == nullptr || element->removed) return;
    auto& list = element->actions;
    auto it = std::find_if(list.begin(), list.end(), [action](const Entry& e) { return e.action == action; });
    if (it == list.end()) return;
    if (updating_) {
        detach(*element, static_cast<size_t>(it - list.begin()));
        return;
    }
    Node* target = element->target;
    action->managed_ = false;
    list.erase(it);
    if (list.empty()) eraseElement(target);
    if (!isDying(target)) action->stop();
    action->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (element == nullptr || element->removed) return;
    if (updating_) {
        for (size_t i = 0; i < element->actions.size(); ++i) detach(*element, i);
        element->removed = true;
        dirty_ = true;
        return;
    }
    std::vector<Entry> list = std::move(element->actions);
    eraseElement(target);
    std::erase_if(list, [](const Entry& e) { return e.action == nullptr; });
    for (Entry& entry : list) entry.action->managed_ = false;
    if (!isDying(target)) {
        for (Entry& entry : list) entry.action->stop();
    }
    for (Entry& entry : list) entry.action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (element == nullptr || element->removed) return;
    for (const Entry& entry : element->actions) {
        if (entry.action != nullptr && entry.action->getTag() == tag) {
            removeAction(entry.action);
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    // A copy of the keys: each removal may erase from order_.
    const std::vector<const Node*> keys = order_;
    for (const Node* key : keys) {
        Element* element = find(key);
        if (element != nullptr && !element->removed) removeAllActionsFromTarget(element->target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (element == nullptr) return nullptr;
    for (const Entry& entry : element->actions) {
        if (entry.action != nullptr && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (element == nullptr) return 0;
    size_t count = 0;
    for (const Entry& entry : element->actions) {
        if (entry.action != nullptr && !entry.action->isDone()) ++count;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::stepEntry(Element& element, size_t index, double dt) {
    Action* action = element.actions[index].action;
    action->retain();  // survives being removed by the game code it runs
    action->step(dt);
    // Elements are never erased during an update, so `element` is still valid; its list may
    // have grown, which leaves the index pointing at the same entry.
    Entry& entry = element.actions[index];
    if (entry.action == action && action->isDone()) detach(element, index);
    action->release();
}

void ActionManager::update(double dt) {
    if (updating_) {
        logOnce("action-manager-reentry",
                "the action manager was updated from inside its own update; ignored");
        return;
    }
    updating_ = true;
    ++pass_;
    // order_ and each list may grow meanwhile; indices keep the start order.
    for (size_t i = 0; i < order_.size(); ++i) {
        Element* element = find(order_[i]);
        if (element == nullptr || element->removed || element->paused) continue;
        Node* target = element->target;
        target->retain();  // game code run by its actions may drop the last other reference
        for (size_t j = 0; j < element->actions.size(); ++j) {
            if (element->paused || element->removed) break;
            const Entry& entry = element->actions[j];
            if (entry.action == nullptr || entry.addedPass == pass_) continue;
            stepEntry(*element, j, dt);
        }
        target->release();  // may destroy it; its destructor only marks the element removed
    }
    // First steps of the actions that call-backs started during this pass.
    for (int round = 0; round < kMaxFreshRounds && !freshTargets_.empty(); ++round) {
        freshBatch_.clear();
        freshBatch_.swap(freshTargets_);
        for (const Node* key : freshBatch_) {
            Element* element = find(key);
            if (element == nullptr || element->removed) continue;
            Node* target = element->target;
            target->retain();
            for (size_t j = 0; j < element->actions.size(); ++j) {
                Entry& entry = element->actions[j];
                if (entry.action == nullptr || entry.addedPass != pass_) continue;
                if (element->paused || element->removed) break;
                entry.addedPass = 0;
                stepEntry(*element, j, dt);
            }
            target->release();
        }
    }
    if (!freshTargets_.empty()) {
        logOnce("action-manager-chain", "call-backs kept starting actions within one frame; the rest waits");
        freshTargets_.clear();
    }
    freshBatch_.clear();
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    for (const Node*& key : order_) {
        Element* element = find(key);
        if (element != nullptr) {
            auto& list = element->actions;
            std::erase_if(list, [](const Entry& e) { return e.action == nullptr; });
            if (!list.empty() && !element->removed) continue;
            targets_.erase(key);
        }
        key = nullptr;
    }
    std::erase(order_, nullptr);
}

}  // namespace eng
