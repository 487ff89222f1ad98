/*
 * Renderers replay the failures they kept while being made into each render's errors, then draw.
 * ReadThemeRecords brackets a read with Load and Close for readers in access mode 1.
 */
#include "themes/ThemeLayerRenderer.h"

#include "drawing/RenderContext.h"
#include "themes/ThemeLayerCommon.h"

TThemeLayerRenderer::TThemeLayerRenderer(std::string caption, std::weak_ptr<TThemeObjIO> reader)
    : TLayerRenderer(std::move(caption)), FReader(std::move(reader)) {}

void TThemeLayerRenderer::Render(TdgtViewPort& viewport) {
  // Kept failures are not cleared, so every render of this renderer reports them again.
  for (const std::string& Failure : FFailures) CurrentRenderContext().AddError(Failure);
  DoRender(viewport);
}

void TThemeLayerRenderer::KeepFailure(const char* what) { FFailures.push_back(LogThemeFailure(what)); }

void ReadThemeRecords(TThemeObjIO* reader, const std::function<void(bool perDraw)>& read,
                      const std::function<void(const char* what)>& failed, const TThemeFailureTexts& texts) {
  bool PerDraw = false;
  try {
    PerDraw = reader && reader->GetAccessMode() == 1;
    if (PerDraw) reader->Load("");
    read(PerDraw);
  } catch (...) {
    failed(texts.Reading);
  }
  // Close still runs after Read raised. If GetAccessMode itself throws, PerDraw stays false and
  // neither Load nor Close runs.
  if (PerDraw) try {
      reader->Close();
    } catch (...) {
      failed(texts.Closing);
    }
}
