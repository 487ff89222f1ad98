/*
 * Draws the legend onto a painter. ApplyOptions turns the options into a look whose row heights
 * follow the font. PaintLegend moves the painter's origin to the bounds and draws the background,
 * frame and centred title. It then clips to the body below the title and passes one TLegendBody
 * through the theme legends, last to first, then the events. TLegendBody keeps a running top that
 * each row advances, so rows stack in call order and rows past the body are clipped. TPainterState
 * restores the painter on every exit, including a failed picture load.
 */
#include "display/LegendPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/Exceptions.h"
#include "display/LegendsManager.h"
#include "maps/RasterImageFile.h"

void TLegendLook::ApplyOptions(const TdgtLegendOption& option) {
  Caption = option.Caption;
  FrameColor = option.FrameColor;
  Font = option.Font;
  FontColor = option.FontColor;
  Color = option.Color;
  ParentBackground = option.ParentBackground;
  // A font 13 pixels high gives 16, one 20 high gives 20; rows always match the title height.
  TitleHeight = std::max(MinRowHeight, QFontMetrics(Font).height());
  RowHeight = TitleHeight;
}

namespace {

// Texts and swatches from the body's left edge.
constexpr int CaptionIndent = 8;
constexpr int EntryIndent = 16;
constexpr int SwatchLeft = 20;
constexpr int SwatchRight = 40;
constexpr int SwatchInset = 3;
constexpr int PictureRight = 36;
constexpr int PictureInset = 2;
constexpr int EventRowExtra = 4;
constexpr int TextLeft = 50;

// Restores the painter on every way out.
class TPainterState {
public:
  // Pairs save here with restore in the destructor, so the translation, clip and font set by
  // PaintLegend never reach the caller.
  explicit TPainterState(QPainter& painter) : FPainter(painter) { FPainter.save(); }
  ~TPainterState() { FPainter.restore(); }
  TPainterState(const TPainterState&) = delete;
  TPainterState& operator=(const TPainterState&) = delete;

private:
  QPainter& FPainter;
};

// Draws the body row by row from its top.
class TLegendBody {
public:
  TLegendBody(QPainter& painter, const QRect& area, const TLegendLook& look)
      : FPainter(painter), FArea(area), FLook(look), FTop(area.top()) {}

  void TextRow(int indent, const std::string& text) {
    DrawText(indent, FLook.RowHeight, text);
    FTop += FLook.RowHeight;
  }

  // The swatch spans x 20..39 from the body's left edge, inset 3 pixels top and bottom; with
  // RowHeight 16 it covers y top+3..top+12, and its text starts at 50.
  void SwatchRow(const TFieldInfoLine& line) {
    FPainter.fillRect(QRect(QPoint(Left() + SwatchLeft, FTop + SwatchInset),
                            QPoint(Left() + SwatchRight - 1, FTop + FLook.RowHeight - SwatchInset - 1)),
                      ColorFromWin(line.Color));
    TextRow(TextLeft, line.Text);
  }

  // Draws at the current top without advancing it, so the next row starts on the line.
  void Rule() {
    FPainter.setPen(ColorFromWin(FLook.FrameColor));
    FPainter.drawLine(FArea.left(), FTop, FArea.right(), FTop);
  }

  // Raises when the picture cannot be loaded.
  void PictureRow(const std::string& name, const std::string& pictureFile) {
    // Picture rows are 4 pixels taller than text rows: RowHeight 16 gives 20.
    const int Height = FLook.RowHeight + EventRowExtra;
    TRasterImageLoad Load = LoadRasterImage(pictureFile);
    // Raises before this row draws anything, so earlier rows stay and the top does not move.
    if (Load.Image.isNull()) throw EInOutError(Load.Error);
    FPainter.drawImage(QRect(QPoint(Left() + SwatchLeft, FTop + PictureInset),
                             QPoint(Left() + PictureRight - 1, FTop + Height - PictureInset - 1)),
                       Transparent(Load.Image));
    DrawText(TextLeft, Height, name);
    FTop += Height;
  }

private:
  int Left() const { return FArea.left(); }

  void DrawText(int indent, int height, const std::string& text) {
    FPainter.setPen(ColorFromWin(FLook.FontColor));
    // Body left 1, right 98 and indent 50 give width 98 - 1 - 50 + 1 = 48; a deeper indent clamps
    // to 0 instead of going negative.
    FPainter.drawText(QRect(Left() + indent, FTop, std::max(0, FArea.right() - Left() - indent + 1), height),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(text));
  }

  // A picture without an alpha channel shows through where it has the colour
  // of its bottom-left pixel, as bitmaps drawn transparent do.
  static QImage Transparent(const QImage& image) {
    if (image.hasAlphaChannel()) return image;
    QImage Result = image.convertToFormat(QImage::Format_ARGB32);
    // Format_ARGB32 of an opaque picture: every pixel has alpha 255.
    const QRgb Key = Result.pixel(0, Result.height() - 1);
    for (int Y = 0; Y < Result.height(); ++Y) {
      auto* Row = reinterpret_cast<QRgb*>(Result.scanLine(Y));
      for (int X = 0; X < Result.width(); ++X)
        if (Row[X] == Key) Row[X] = 0;
    }
    return Result;
  }

  QPainter& FPainter;
  QRect FArea;
  const TLegendLook& FLook;
  int FTop;
};

// The frame is four one-pixel strips on the outer edges; the separator runs one pixel below the
// title.
void PaintFrameAndTitle(QPainter& painter, int width, const QRect& title, const TLegendLook& look, int height) {
  const QColor Frame = ColorFromWin(look.FrameColor);
  painter.fillRect(0, 0, width, 1, Frame);
  painter.fillRect(0, height - 1, width, 1, Frame);
  painter.fillRect(0, 0, 1, height, Frame);
  painter.fillRect(width - 1, 0, 1, height, Frame);
  painter.setPen(ColorFromWin(look.FontColor));
  painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(look.Caption));
  painter.setPen(Frame);
  painter.drawLine(title.left(), title.bottom() + 1, title.right(), title.bottom() + 1);
}

void PaintThemeLegend(TLegendBody& body, const TThemeLegend& legend) {
  body.TextRow(CaptionIndent, legend.Caption());
  for (const TEntryLegend& Entry : legend.Entries()) {
    // The unit follows the name directly in parentheses, as "Depth(m)".
    body.TextRow(EntryIndent, Entry.Unit.empty() ? Entry.Name : Entry.Name + "(" + Entry.Unit + ")");
    for (const TFieldInfoLine& Line : Entry.Lines) body.SwatchRow(Line);
  }
}

void PaintEvents(TLegendBody& body, const TEventLegend& events) {
  body.Rule();
  body.TextRow(CaptionIndent, events.Caption());
  for (int I = 0; I < events.Count(); ++I) body.PictureRow(events.Names(I), events.Values(I));
}

}  // namespace

void PaintLegend(QPainter& painter, const QRect& bounds, const TLegendLook& look, const TLegendsManager& manager) {
  // An empty rectangle or an open update on the manager leaves the painter untouched.
  if (manager.IsUpdating() || bounds.isEmpty()) return;
  const int Width = bounds.width();
  const int Height = bounds.height();
  const TPainterState Saved(painter);
  painter.translate(bounds.topLeft());
  painter.setClipRect(QRect(0, 0, Width, Height));
  painter.setFont(look.Font);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (!look.ParentBackground) painter.fillRect(QRect(0, 0, Width, Height), ColorFromWin(look.Color));
  // The title starts inside the one-pixel frame and spans the inner width.
  const QRect Title(1, 1, Width - 2, look.TitleHeight);
  PaintFrameAndTitle(painter, Width, Title, look, Height);

  // Rows below the body are cut off so the frame stays whole.
  const QRect BodyArea(QPoint(1, Title.bottom() + 2), QPoint(Width - 2, Height - 2));
  painter.setClipRect(BodyArea);
  TLegendBody Body(painter, BodyArea, look);
  // Last to first, so the last legend in the manager shows at the top.
  for (int I = manager.Count() - 1; I >= 0; --I)
    if (manager.Legends(I).Shown()) PaintThemeLegend(Body, manager.Legends(I));
  if (manager.EventsVisible()) PaintEvents(Body, manager.Events());
}
