// Layers and scenes. A Layer covers the window: its content size is the window size in
// design units, its position is its bottom-left corner and it scales and rotates about its
// centre. LayerColor is a layer filled with one colour. A Scene is the root of a screen.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/nodes/Node.h"

namespace eng {

class Layer : public Node {
  public:
    static Layer* create();
    /// Base setup of a layer; game layers call it first from their own init().
    virtual bool init();
    const char* typeName() const override { return "Layer"; }

  protected:
    Layer();
};

class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    LayerColor() = default;
};

class Scene : public Node {
  public:
    static Scene* create();
    const char* typeName() const override { return "Scene"; }
    /// Class name of the scene's first layer, the name the event log reports.
    std::string screenName() const;

  protected:
    Scene();
};

}  // namespace eng
