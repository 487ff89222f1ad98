#pragma once
// What the renderers of theme layers share. A renderer copies what its layer
// draws when it is made; what only the host's reader can draw (its own
// marks and symbols, and the cells of a host's grid) it draws through a
// watch on the reader, and not at all once the theme has closed. Failures
// while the renderer is made are logged then and go to the warnings of the
// render that draws it.
#include <zevAveveve.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerRenderer.h"

class TThemeLayerRenderer : public TLayerRenderer {
public:
  TThemeLayerRenderer(std::string caption, std::weak_ptr<TThemeObjIO> reader);
  // Reports the failures of making it, then draws.
  void Render(TdgtViewPort& viewport) final;

protected:
  virtual void DoRender(TdgtViewPort& viewport) = 0;
  // Inside a catch block while the renderer is made.
  void KeepFailure(const char* what);
  // The reader while its theme is open, held for the length of a drawing.
  std::shared_ptr<TThemeObjIO> LockReader() const { return FReader.lock(); }

private:
  std::weak_ptr<TThemeObjIO> FReader;
  std::vector<std::string> FFailures;
};

// What a failure of reading or closing a theme reader is called.
struct TThemeFailureTexts {
  const char* Reading = "Drawing a theme layer";
  const char* Closing = "Closing a theme reader";
};

// Runs Read, telling it whether Reader loads only for a draw (access mode
// 1); such a reader is loaded before and closed after, also when Read
// raises. Failures go to Failed inside their catch block. Without a reader
// Read runs alone.
void ReadThemeRecords(TThemeObjIO* reader, const std::function<void(bool perDraw)>& read,
                      const std::function<void(const char* what)>& failed, const TThemeFailureTexts& texts = {});
