#pragma once
// What a render draws of one layer. A layer makes its renderer when a render
// is set up, from a copy of what it draws: its contents shared (they never
// change under a reader), its styles, colours and placement copied. The render
// then reads neither the layer nor the layer tree, which may change or go
// while it draws.
#include <string>

class TdgtViewPort;

class TLayerRenderer {
public:
  explicit TLayerRenderer(std::string caption) : FCaption(std::move(caption)) {}
  virtual ~TLayerRenderer() = default;
  TLayerRenderer(const TLayerRenderer&) = delete;
  TLayerRenderer& operator=(const TLayerRenderer&) = delete;

  // The caption of the layer it was made from, for the render's warnings.
  const std::string& Caption() const { return FCaption; }
  // Draws into the viewport's draw buffer; the viewport shows the render's
  // view.
  virtual void Render(TdgtViewPort& viewport) = 0;

private:
  std::string FCaption;
};
