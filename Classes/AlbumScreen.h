// The child's photo album (PhotoAlbum.h), opened from the photo book on the title screen: the
// newest photo large in a white frame, every photo as a thumbnail on the table below, to tap or
// to swipe through (a swipe on the large photo or the strip shows the next or the one before);
// the large photo shown full screen (its button, or a tap on it; a tap anywhere closes it),
// saved again to the device's album or shared (the host services the studio uses), or removed
// behind the parent gate. The back button and the back key lead to the title screen. Without
// photos the book shows an empty page with the camera, which leads to patient selection and so
// on to the studio; when the album is full it shows its full sign. Main thread only.
#pragma once

#include <vector>

#include "PhotoAlbum.h"
#include "SceneSkeleton.h"

namespace eng {
class Sprite;
}

class AlbumScreen : public eng::Layer {
  public:
    eng::Vec2 touchPoint{};
    eng::EventListenerTouchOneByOne* touchListener{};
    eng::Sprite* background{};
    eng::Sprite* backButton{};
    eng::Sprite* fullSign{};
    eng::Sprite* emptyPage{};
    eng::Sprite* photo{};
    eng::Sprite* frame{};
    eng::Sprite* bigButton{};
    eng::Sprite* saveButton{};
    eng::Sprite* shareButton{};
    eng::Sprite* binButton{};
    eng::Node* strip{};
    eng::Sprite* pick{};
    eng::Node* fullView{};
    /// The photos, newest first, and which one is shown large.
    std::vector<PhotoAlbum::Photo> photos;
    std::vector<eng::Sprite*> thumbs;
    size_t shown{};
    /// 120 in the tall layout, else 0: taken off the y of the strip on the table.
    int32_t bottomOffset{};

    static AlbumScreen* create() { return SceneSkeleton::create<AlbumScreen>(); }
    /// A scene holding a new album.
    static eng::Scene* scene() { return SceneSkeleton::scene<AlbumScreen>(); }
    const char* typeName() const override { return "AlbumScreen"; }
    bool init() override;

    /// Shows photo i (clamped) large and centres its thumbnail.
    void select(size_t i);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// The back key: closes the full-screen photo, else leads to the title screen.
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

  protected:
    friend struct SceneSkeleton::Factory;
    AlbumScreen() = default;

  private:
    void fillAlbum();
    void openFullView();
    void closeFullView();
    void leave();
    bool hit(const eng::Node* node) const;
    eng::Sprite* button(const char* file, eng::Vec2 at);

    eng::Vec2 touchStart_{};
    bool startedOnPhoto_ = false;
    bool startedOnStrip_ = false;
};
