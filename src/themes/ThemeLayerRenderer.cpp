#include "themes/ThemeLayerRenderer.h"

#include "drawing/RenderContext.h"
#include "themes/ThemeLayerCommon.h"

TThemeLayerRenderer::TThemeLayerRenderer(std::string Caption, std::weak_ptr<TThemeObjIO> Reader)
    : TLayerRenderer(std::move(Caption)), FReader(std::move(Reader)) {}

void TThemeLayerRenderer::Render(TdgtViewPort& Viewport) {
  for (const std::string& Failure : FFailures) CurrentRenderContext().AddError(Failure);
  DoRender(Viewport);
}

void TThemeLayerRenderer::KeepFailure(const char* What) { FFailures.push_back(LogThemeFailure(What)); }

void ReadThemeRecords(TThemeObjIO* Reader, const std::function<void(bool PerDraw)>& Read,
                      const std::function<void(const char* What)>& Failed, const TThemeFailureTexts& Texts) {
  bool PerDraw = false;
  try {
    PerDraw = Reader && Reader->GetAccessMode() == 1;
    if (PerDraw) Reader->Load("");
    Read(PerDraw);
  } catch (...) {
    Failed(Texts.Reading);
  }
  if (PerDraw) try {
      Reader->Close();
    } catch (...) {
      Failed(Texts.Closing);
    }
}
