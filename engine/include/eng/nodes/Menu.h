// Menus of image buttons. A Menu is a layer-sized node placed at the window centre, so item
// positions are offsets from the centre. It claims a touch only when the touch begins on an
// enabled, visible item (hit in the item's bounding box, topmost item first), shows that
// item's pressed picture while the touch is on it, and calls the item back when the touch ends
// on it. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "eng/nodes/Layer.h"

namespace eng {

class Sprite;
class EventListenerTouchOneByOne;
class Touch;

class MenuItemImage : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;
    /// An item showing the normal picture, the pressed one while held.
    static MenuItemImage* create(const std::string& normal, const std::string& pressed, Callback cb);
    const char* typeName() const override { return "MenuItem"; }

    /// Changes the normal (or pressed) picture at run time.
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    Sprite* getNormalImage() const { return normal_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    /// Shows the pressed picture.
    void selected();
    void unselected();
    bool isSelected() const { return selected_; }
    /// Calls the callback with this item as sender (when enabled).
    void activate();
    void dumpFields(nlohmann::json& out) const override;

  protected:
    MenuItemImage() = default;
    void layoutImages();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Layer {
  public:
    /// A menu holding the given items in that order (later ones draw on top).
    static Menu* createWithArray(const std::vector<MenuItemImage*>& items);
    static Menu* create();
    const char* typeName() const override { return "Menu"; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;

  private:
    Menu() = default;
    MenuItemImage* itemForTouch(const Touch* touch) const;
    bool onTouchBegan(Touch* t);
    void onTouchMoved(Touch* t);
    void onTouchEnded(Touch* t);
    void onTouchCancelled(Touch* t);

    bool enabled_ = true;
    bool listening_ = false;
    MenuItemImage* selectedItem_ = nullptr;
};

}  // namespace eng
