#include "display/LegendPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/Exceptions.h"
#include "display/LegendsManager.h"
#include "maps/RasterImageFile.h"

void TLegendLook::ApplyOptions(const TdgtLegendOption& Option) {
  Caption = Option.Caption;
  FrameColor = Option.FrameColor;
  Font = Option.Font;
  FontColor = Option.FontColor;
  Color = Option.Color;
  ParentBackground = Option.ParentBackground;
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
  explicit TPainterState(QPainter& Painter) : FPainter(Painter) { FPainter.save(); }
  ~TPainterState() { FPainter.restore(); }
  TPainterState(const TPainterState&) = delete;
  TPainterState& operator=(const TPainterState&) = delete;

private:
  QPainter& FPainter;
};

// Draws the body row by row from its top.
class TLegendBody {
public:
  TLegendBody(QPainter& Painter, const QRect& Area, const TLegendLook& Look)
      : FPainter(Painter), FArea(Area), FLook(Look), FTop(Area.top()) {}

  void TextRow(int Indent, const std::string& Text) {
    DrawText(Indent, FLook.RowHeight, Text);
    FTop += FLook.RowHeight;
  }

  void SwatchRow(const TFieldInfoLine& Line) {
    FPainter.fillRect(QRect(QPoint(Left() + SwatchLeft, FTop + SwatchInset),
                            QPoint(Left() + SwatchRight - 1, FTop + FLook.RowHeight - SwatchInset - 1)),
                      ColorFromWin(Line.Color));
    TextRow(TextLeft, Line.Text);
  }

  void Rule() {
    FPainter.setPen(ColorFromWin(FLook.FrameColor));
    FPainter.drawLine(FArea.left(), FTop, FArea.right(), FTop);
  }

  // Raises when the picture cannot be loaded.
  void PictureRow(const std::string& Name, const std::string& PictureFile) {
    const int Height = FLook.RowHeight + EventRowExtra;
    TRasterImageLoad Load = LoadRasterImage(PictureFile);
    if (Load.Image.isNull()) throw EInOutError(Load.Error);
    FPainter.drawImage(QRect(QPoint(Left() + SwatchLeft, FTop + PictureInset),
                             QPoint(Left() + PictureRight - 1, FTop + Height - PictureInset - 1)),
                       Transparent(Load.Image));
    DrawText(TextLeft, Height, Name);
    FTop += Height;
  }

private:
  int Left() const { return FArea.left(); }

  void DrawText(int Indent, int Height, const std::string& Text) {
    FPainter.setPen(ColorFromWin(FLook.FontColor));
    FPainter.drawText(QRect(Left() + Indent, FTop, std::max(0, FArea.right() - Left() - Indent + 1), Height),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(Text));
  }

  // A picture without an alpha channel shows through where it has the colour
  // of its bottom-left pixel, as bitmaps drawn transparent do.
  static QImage Transparent(const QImage& Image) {
    if (Image.hasAlphaChannel()) return Image;
    QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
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

void PaintFrameAndTitle(QPainter& Painter, int Width, const QRect& Title, const TLegendLook& Look, int Height) {
  const QColor Frame = ColorFromWin(Look.FrameColor);
  Painter.fillRect(0, 0, Width, 1, Frame);
  Painter.fillRect(0, Height - 1, Width, 1, Frame);
  Painter.fillRect(0, 0, 1, Height, Frame);
  Painter.fillRect(Width - 1, 0, 1, Height, Frame);
  Painter.setPen(ColorFromWin(Look.FontColor));
  Painter.drawText(Title, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(Look.Caption));
  Painter.setPen(Frame);
  Painter.drawLine(Title.left(), Title.bottom() + 1, Title.right(), Title.bottom() + 1);
}

void PaintThemeLegend(TLegendBody& Body, const TThemeLegend& Legend) {
  Body.TextRow(CaptionIndent, Legend.Caption());
  for (const TEntryLegend& Entry : Legend.Entries()) {
    Body.TextRow(EntryIndent, Entry.Unit.empty() ? Entry.Name : Entry.Name + "(" + Entry.Unit + ")");
    for (const TFieldInfoLine& Line : Entry.Lines) Body.SwatchRow(Line);
  }
}

void PaintEvents(TLegendBody& Body, const TEventLegend& Events) {
  Body.Rule();
  Body.TextRow(CaptionIndent, Events.Caption());
  for (int I = 0; I < Events.Count(); ++I) Body.PictureRow(Events.Names(I), Events.Values(I));
}

}  // namespace

void PaintLegend(QPainter& Painter, const QRect& Bounds, const TLegendLook& Look, const TLegendsManager& Manager) {
  if (Manager.IsUpdating() || Bounds.isEmpty()) return;
  const int Width = Bounds.width();
  const int Height = Bounds.height();
  const TPainterState Saved(Painter);
  Painter.translate(Bounds.topLeft());
  Painter.setClipRect(QRect(0, 0, Width, Height));
  Painter.setFont(Look.Font);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  if (!Look.ParentBackground) Painter.fillRect(QRect(0, 0, Width, Height), ColorFromWin(Look.Color));
  const QRect Title(1, 1, Width - 2, Look.TitleHeight);
  PaintFrameAndTitle(Painter, Width, Title, Look, Height);

  // Rows below the body are cut off so the frame stays whole.
  const QRect BodyArea(QPoint(1, Title.bottom() + 2), QPoint(Width - 2, Height - 2));
  Painter.setClipRect(BodyArea);
  TLegendBody Body(Painter, BodyArea, Look);
  for (int I = Manager.Count() - 1; I >= 0; --I)
    if (Manager.Legends(I).Shown()) PaintThemeLegend(Body, Manager.Legends(I));
  if (Manager.EventsVisible()) PaintEvents(Body, Manager.Events());
}
