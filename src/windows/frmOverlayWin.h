#pragma once
// The overlay's report window. It is never shown: it holds the map control
// and turns it into picture files with a title and a frame.
#include <zevAveveve.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class TdgtGeoSet;
class TzirORI;

struct TOverlayTitle {
  std::string Text;
  int32_t X = 0;
  int32_t Y = 0;
  TOverlayFontRec Font{};
};

class TfrmReportOverlay : public QWidget {
  Q_OBJECT

public:
  static constexpr int MaxPictureSide = 16384;

  TfrmReportOverlay();
  ~TfrmReportOverlay() override;

  TzirORI& MapControl() { return *FMapControl; }
  // The document the overlay shows: a new geo set with the default
  // coordinate system, closed without a question when the window goes.
  TdgtGeoSet& GeoSet() { return *FGeoSet; }
  const std::optional<TOverlayTitle>& Title() const { return FTitle; }

  void SetSize(int32_t width, int32_t height);
  void SetTitle(std::string text, TOverlayPoint position, const TOverlayFontRec& font);
  void ClearTitle();
  void SetLegendOptions(const TOverlayLegendRec& options);
  // The teal frame covers this many pixels at each edge of a snapshot.
  static constexpr int FrameWidth = 3;
  // The map area with title and frame, as it is saved.
  QImage RenderSnapshot();
  // Saves the snapshot as a 24-bit bitmap, replacing the file all at once,
  // and its world file beside it (WorldFilePath).
  void SaveSnapshot(const std::string& fileName);

private:
  void PlaceSnapshot(const std::string& fileName) const;
  void DrawTitle(QImage& picture) const;
  static void DrawFrame(QImage& picture);

  TzirORI* FMapControl;
  std::unique_ptr<TdgtGeoSet> FGeoSet;
  std::optional<TOverlayTitle> FTitle;
};
