#pragma once
// The overlay's report: a map view's picture with the legend over it, the
// title and a teal frame, saved as a picture file that GIS tools can place.
// The picture comes from the view's render job; nothing here needs a widget.
#include <zevAveveve.h>

#include <QImage>
#include <optional>
#include <string>

class TMapView;

struct TOverlayTitle {
  std::string Text;
  int32_t X = 0;
  int32_t Y = 0;
  TOverlayFontRec Font{};
};

class TReportComposer {
public:
  // The teal frame covers this many pixels at each edge of a snapshot.
  static constexpr int FrameWidth = 3;

  const std::optional<TOverlayTitle>& Title() const { return FTitle; }
  void SetTitle(std::string text, TOverlayPoint position, const TOverlayFontRec& font);
  void ClearTitle() { FTitle.reset(); }

  // The view's picture with title and frame, as it is saved.
  QImage RenderSnapshot(TMapView& view) const;
  // Saves the snapshot as a 24-bit bitmap, replacing the file all at once,
  // and its world file and coordinate system beside it.
  void SaveSnapshot(TMapView& view, const std::string& fileName) const;

private:
  void DrawTitle(QImage& picture) const;
  static void DrawFrame(QImage& picture);

  std::optional<TOverlayTitle> FTitle;
};
