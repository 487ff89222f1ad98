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
TRendererPictures RenderAfterChange(TdgtViewPort& View, std::unique_ptr<TLayer> Layer,
                                    const std::function<void(TLayer&)>& Change, const std::function<void()>& Free) {
  TRendererPictures Pictures;
  const auto Drawn = [&View](const std::function<void()>& Draw) {
    View.ClearDrawBuffer();
    Draw();
    return View.DrawBuffer().copy();
  };
  Layer->SetVisible(false);
  Pictures.MadeWhileHidden = Layer->CreateRenderer() != nullptr;
  Layer->SetVisible(true);
  Pictures.Blank = Drawn([] {});
  Pictures.Shown = Drawn([&] { Layer->Draw(View); });
  std::unique_ptr<TLayerRenderer> Renderer = Layer->CreateRenderer();
  Change(*Layer);
  Pictures.Changed = Drawn([&] { Layer->Draw(View); });
  Layer.reset();
  Free();
  if (Renderer) Pictures.Rendered = Drawn([&] { Renderer->Render(View); });
  return Pictures;
}

// A hidden layer made no renderer, the layer drew something that the change
// altered, and the renderer drew what the layer showed when it was made.
inline void ExpectRendererKeptWhatWasShown(const TRendererPictures& Pictures, const std::string& Case) {
  EXPECT_FALSE(Pictures.MadeWhileHidden) << Case;
  EXPECT_FALSE(Pictures.Shown == Pictures.Blank) << Case << ": the layer drew nothing";
  EXPECT_FALSE(Pictures.Changed == Pictures.Shown) << Case << ": the change did not show";
  EXPECT_TRUE(Pictures.Rendered == Pictures.Shown) << Case << ": the renderer drew something else";
}
