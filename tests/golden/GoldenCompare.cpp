// golden_compare RENDERED GOLDEN: compares a rendered report picture with its
// golden picture and says where and how much they differ. On a difference it
// writes "<rendered>.diff.png" beside the rendered picture: differing pixels
// in red, the rest as a faint grey copy of the golden picture.
//
// ZEV_UPDATE_GOLDEN=1 copies the rendered picture over the golden one
// instead of comparing: run the golden tests with it after a change that is
// meant to alter the pictures, then look at every picture it rewrote.
//
// Exit codes: 0 the same within the tolerance (or updated), 1 different,
// 2 a picture could not be read or written.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"

namespace {

constexpr int ExitSame = 0;
constexpr int ExitDifferent = 1;
constexpr int ExitFailed = 2;

// The tolerance. A pixel differs when one of its channels is off by more
// than ChannelTolerance: Qt's raster engine picks its blending code by the
// processor it runs on, and anti-aliased edges of text and lines may then
// round a level or two apart, while a real change of colour (a map class, a
// drive-test range, the frame) moves a channel far more. The pictures differ
// when more than MaxDifferingShare of their pixels differ: room for a few
// stray edge pixels (25 of a 640 x 400 report), less than two letters of
// the title swapped (about 100), a map moved by a pixel or a legend swatch
// recoloured.
constexpr int ChannelTolerance = 8;
constexpr double MaxDifferingShare = 0.0001;

struct TDifference {
  int Count = 0;
  int Largest = 0;  // the largest channel difference seen
  QRect Box;        // the pixels that differ
  QImage Picture;   // red where they differ
};

int ChannelDifference(QRgb A, QRgb B) {
  return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

QRgb Faint(QRgb Pixel) {
  const int Grey = 192 + qGray(Pixel) / 4;
  return qRgb(Grey, Grey, Grey);
}

TDifference Compare(const QImage& Rendered, const QImage& Golden) {
  TDifference D;
  D.Picture = QImage(Golden.size(), QImage::Format_RGB32);
  for (int Y = 0; Y < Golden.height(); ++Y) {
    const auto* R = reinterpret_cast<const QRgb*>(Rendered.constScanLine(Y));
    const auto* G = reinterpret_cast<const QRgb*>(Golden.constScanLine(Y));
    auto* Out = reinterpret_cast<QRgb*>(D.Picture.scanLine(Y));
    for (int X = 0; X < Golden.width(); ++X) {
      const int Channel = ChannelDifference(R[X], G[X]);
      D.Largest = std::max(D.Largest, Channel);
      const bool Differs = Channel > ChannelTolerance;
      Out[X] = Differs ? qRgb(255, 0, 0) : Faint(G[X]);
      if (!Differs) continue;
      ++D.Count;
      D.Box |= QRect(X, Y, 1, 1);
    }
  }
  return D;
}

QImage Load(const std::string& Name) {
  QImage Picture(QString::fromStdString(Name));
  return Picture.isNull() ? Picture : Picture.convertToFormat(QImage::Format_RGB32);
}

void WritePng(const std::filesystem::path& Name, const QImage& Picture) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Picture.save(&Buffer, "PNG");
  ReplaceFile(Name, std::string_view(Bytes.constData(), Bytes.size()));
}

int Update(const std::string& RenderedName, const std::string& GoldenName) {
  const QImage Rendered = Load(RenderedName);
  if (Rendered.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", RenderedName.c_str());
    return ExitFailed;
  }
  WritePng(GoldenName, Rendered);
  std::printf("updated %s\n", GoldenName.c_str());
  return ExitSame;
}

int Check(const std::string& RenderedName, const std::string& GoldenName) {
  const QImage Rendered = Load(RenderedName), Golden = Load(GoldenName);
  if (Rendered.isNull() || Golden.isNull()) {
    std::fprintf(stderr, "cannot read %s (a new picture is made golden by ZEV_UPDATE_GOLDEN=1)\n",
                 (Rendered.isNull() ? RenderedName : GoldenName).c_str());
    return ExitFailed;
  }
  if (Rendered.size() != Golden.size()) {
    std::printf("%s is %dx%d, its golden picture %dx%d\n", RenderedName.c_str(), Rendered.width(), Rendered.height(),
                Golden.width(), Golden.height());
    return ExitDifferent;
  }
  const TDifference D = Compare(Rendered, Golden);
  const int Allowed = static_cast<int>(MaxDifferingShare * Golden.width() * Golden.height());
  std::printf("%d of %d pixels differ by more than %d (at most %d may), largest channel difference %d\n", D.Count,
              Golden.width() * Golden.height(), ChannelTolerance, Allowed, D.Largest);
  if (D.Count <= Allowed) return ExitSame;
  const std::string DiffName = RenderedName + ".diff.png";
  WritePng(DiffName, D.Picture);
  std::printf("they lie within x %d..%d, y %d..%d; see %s and %s\n", D.Box.left(), D.Box.right(), D.Box.top(),
              D.Box.bottom(), RenderedName.c_str(), DiffName.c_str());
  return ExitDifferent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: golden_compare RENDERED GOLDEN\n");
    return ExitFailed;
  }
  const char* UpdateFlag = std::getenv("ZEV_UPDATE_GOLDEN");
  try {
    if (UpdateFlag && std::string_view(UpdateFlag) == "1") return Update(argv[1], argv[2]);
    return Check(argv[1], argv[2]);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return ExitFailed;
  }
}
