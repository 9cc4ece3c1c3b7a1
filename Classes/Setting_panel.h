// The settings overlay every play scene carries in its top-left corner: a gear that unfolds a
// row of five buttons (home to patient selection, sound effects on/off, music on/off, share a
// picture of the scene, save it to the photo album), and under the gear the small lock of the
// parent corner (behind the parent gate). The panel is a layer added by its scene at
// z 15; its buttons are served by its menu, so it has no touch handlers of its own, and its key
// handler does nothing (the scene below handles the back key).
// The sound item doubles as the panel's busy lock: while it runs an action (the row folding or
// unfolding, its own press pulse) every tap is ignored. Main thread only.
#pragma once

#include "SceneSkeleton.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class Setting_panel : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    /// 0 while the row is folded, 1 while it is unfolded.
    int32_t open{};
    /// The window was wider than high when the panel was built.
    bool landscape{};
    eng::MenuItemImage* gear{};
    eng::MenuItemImage* home{};
    eng::MenuItemImage* sound{};
    eng::MenuItemImage* music{};
    eng::MenuItemImage* share{};
    eng::MenuItemImage* camera{};
    /// The parent corner's small lock, under the gear while the row is unfolded.
    eng::MenuItemImage* lock{};
    eng::Menu* menu{};
    /// Where the gear sits (the menu is centred on the window): the folded row's place.
    eng::Vec2 gearAt{};

    static Setting_panel* create() { return SceneSkeleton::create<Setting_panel>(); }
    const char* typeName() const override { return "Setting_panel"; }
    bool init() override;

    /// The one callback of the six items; tells them apart by tag.
    void menuItemFunction(eng::Ref* sender);
    /// Does nothing: the scene below handles the back key.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    Setting_panel() = default;

  private:
    void pulse(eng::MenuItemImage* item, float first, float secondX, float secondY);
    void pressPulse(eng::MenuItemImage* item);
    void unfold();
    void fold();
    void pictureOfTheScene(bool toAlbum);
    float averageScale() const;
};
