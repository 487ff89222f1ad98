#pragma once
// What a layer's renderer draws once the layer it was made from has changed
// and gone, beside what the layer drew before and after the change.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include "display/LayerRenderer.h"
#include "display/ViewPortUnit.h"

struct TRendererPictures {
  bool MadeWhileHidden = true;
  QImage Blank;     // the cleared view
  QImage Shown;     // the layer's drawing when the renderer was made
  QImage Changed;   // the layer's drawing after Change
  QImage Rendered;  // the renderer's, after the layer and Free went; null without a renderer
};

// Draws the layer into View, makes its renderer, lets Change alter the
// layer, draws it again, frees it, lets Free free what it showed, and then
// draws the renderer. Also tries to make a renderer while the layer is
// hidden.
template <class TLayer>
TRendererPictures RenderAfterChange(TdgtViewPort& view, std::unique_ptr<TLayer> layer,
                                    const std::function<void(TLayer&)>& change, const std::function<void()>& free) {
  TRendererPictures Pictures;
  const auto Drawn = [&view](const std::function<void()>& draw) {
    view.ClearDrawBuffer();
    draw();
    return view.DrawBuffer().copy();
  };
  layer->SetVisible(false);
  Pictures.MadeWhileHidden = layer->CreateRenderer() != nullptr;
  layer->SetVisible(true);
  Pictures.Blank = Drawn([] {});
  Pictures.Shown = Drawn([&] { layer->Draw(view); });
  std::unique_ptr<TLayerRenderer> Renderer = layer->CreateRenderer();
  change(*layer);
  Pictures.Changed = Drawn([&] { layer->Draw(view); });
  layer.reset();
  free();
  if (Renderer) Pictures.Rendered = Drawn([&] { Renderer->Render(view); });
  return Pictures;
}

// A hidden layer made no renderer, the layer drew something that the change
// altered, and the renderer drew what the layer showed when it was made.
inline void ExpectRendererKeptWhatWasShown(const TRendererPictures& pictures, const std::string& what) {
  EXPECT_FALSE(pictures.MadeWhileHidden) << what;
  EXPECT_FALSE(pictures.Shown == pictures.Blank) << what << ": the layer drew nothing";
  EXPECT_FALSE(pictures.Changed == pictures.Shown) << what << ": the change did not show";
  EXPECT_TRUE(pictures.Rendered == pictures.Shown) << what << ": the renderer drew something else";
}
