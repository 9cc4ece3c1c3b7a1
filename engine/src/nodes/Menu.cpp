// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/nodes/Menu.h"

#include <nlohmann/json.hpp>

#include "eng/events/Events.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"

namespace eng {

// --- items -------------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed, Callback cb) {
    auto* item = new MenuItemImage();
    item->anchor_ = Vec2(0.5f, 0.5f);
    item->callback_ = std::move(cb);
    item->normal_ = Sprite::create(normal);
    item->normal_->setAnchorPoint(Vec2());
    item->addChild(item->normal_);
    // With no pressed picture the normal one is loaded for both states, so pressed_ is set either
    // way.
    item->pressed_ = Sprite::create(pressed.empty() ? normal : pressed);
    item->pressed_->setAnchorPoint(Vec2());
    item->pressed_->setVisible(false);
    item->addChild(item->pressed_);
    item->layoutImages();
    item->autorelease();
    return item;
}

// Shows one of the two sprites according to selected_. The size follows the normal picture even
// while the pressed one shows, so the touch area stays the same during a press.
void MenuItemImage::layoutImages() {
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    normal_->setVisible(!selected_);
    pressed_->setVisible(selected_);
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_->setTexture(file);
    layoutImages();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    pressed_->setTexture(file);
    layoutImages();
}

void MenuItemImage::selected() {
    selected_ = true;
    layoutImages();
}

void MenuItemImage::unselected() {
    selected_ = false;
    layoutImages();
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    retain();  // the callback may replace the scene that owns this item
    // Run from a copy, so that a callback which changes callback_ does not destroy the function
    // being executed.
    Callback cb = callback_;
    cb(this);
    release();
}

void MenuItemImage::dumpFields(nlohmann::json& out) const {
    // Reports the picture that is showing now, not both.
    out["image"] = (selected_ ? pressed_ : normal_)->getImageName();
    out["enabled"] = enabled_;
}

// --- menu --------------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItemImage*>& items) {
    auto* m = new Menu();
    m->init();
    // Centred on the window, so item positions are offsets from the centre.
    const Size win = Director::getInstance()->getWinSize();
    m->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Undoes the layer defaults: init made the menu window-sized with its anchor ignored. With an
    // empty size the anchor offset is zero, so the menu's origin lies exactly on the window's
    // centre.
    m->setIgnoreAnchorPointForPosition(false);
    m->setAnchorPoint(Vec2(0.5f, 0.5f));
    m->setContentSize(Size());
    for (MenuItemImage* it : items) m->addChild(it);
    m->autorelease();
    return m;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (listening_) return;
    listening_ = true;
    auto* l = EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts is kept from the listeners after this one; a refused touch
    // goes on to them.
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    l->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

// Finds the item under a touch, or null. Hidden and disabled items are skipped, so a touch can
// reach an item lying beneath them.
MenuItemImage* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 world = touch->getLocation();
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // topmost first
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Tested in the item's own space, so its position, scale and rotation all count.
        const Vec2 local = item->convertToNodeSpace(world);
        const Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* t) {
    if (!enabled_ || !visible_) return false;
    // Touches do not come through visit, which would skip a hidden subtree, so the ancestors are
    // checked here.
    for (const Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    selectedItem_ = itemForTouch(t);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    return true;
}

// Moves the highlight with the finger. Sliding off clears it and sliding onto another item selects
// that one, so the item activated in the end need not be the one first touched.
void Menu::onTouchMoved(Touch* t) {
    MenuItemImage* now = itemForTouch(t);
    if (now == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = now;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* t) {
    MenuItemImage* now = itemForTouch(t);
    MenuItemImage* item = selectedItem_;
    // Cleared before activate, because the callback may tear down this menu. For the same reason
    // no member is used after that call.
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // The finger must lift over the highlighted item; anywhere else the press ends without a
    // callback.
    if (now == item) item->activate();
}

// Drops the highlight without activating anything.
void Menu::onTouchCancelled(Touch* /*t*/) {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace eng
