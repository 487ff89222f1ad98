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

int ChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb Faint(QRgb pixel) {
  const int Grey = 192 + qGray(pixel) / 4;
  return qRgb(Grey, Grey, Grey);
}

TDifference Compare(const QImage& rendered, const QImage& golden) {
  TDifference D;
  D.Picture = QImage(golden.size(), QImage::Format_RGB32);
  for (int Y = 0; Y < golden.height(); ++Y) {
    const auto* R = reinterpret_cast<const QRgb*>(rendered.constScanLine(Y));
    const auto* G = reinterpret_cast<const QRgb*>(golden.constScanLine(Y));
    auto* Out = reinterpret_cast<QRgb*>(D.Picture.scanLine(Y));
    for (int X = 0; X < golden.width(); ++X) {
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

QImage Load(const std::string& name) {
  QImage Picture(QString::fromStdString(name));
  return Picture.isNull() ? Picture : Picture.convertToFormat(QImage::Format_RGB32);
}

void WritePng(const std::filesystem::path& name, const QImage& picture) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  picture.save(&Buffer, "PNG");
  ReplaceFile(name, std::string_view(Bytes.constData(), Bytes.size()));
}

int Update(const std::string& renderedName, const std::string& goldenName) {
  const QImage Rendered = Load(renderedName);
  if (Rendered.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", renderedName.c_str());
    return ExitFailed;
  }
  WritePng(goldenName, Rendered);
  std::printf("updated %s\n", goldenName.c_str());
  return ExitSame;
}

int Check(const std::string& renderedName, const std::string& goldenName) {
  const QImage Rendered = Load(renderedName), Golden = Load(goldenName);
  if (Rendered.isNull() || Golden.isNull()) {
    std::fprintf(stderr, "cannot read %s (a new picture is made golden by ZEV_UPDATE_GOLDEN=1)\n",
                 (Rendered.isNull() ? renderedName : goldenName).c_str());
    return ExitFailed;
  }
  if (Rendered.size() != Golden.size()) {
    std::printf("%s is %dx%d, its golden picture %dx%d\n", renderedName.c_str(), Rendered.width(), Rendered.height(),
                Golden.width(), Golden.height());
    return ExitDifferent;
  }
  const TDifference D = Compare(Rendered, Golden);
  const int Allowed = static_cast<int>(MaxDifferingShare * Golden.width() * Golden.height());
  std::printf("%d of %d pixels differ by more than %d (at most %d may), largest channel difference %d\n", D.Count,
              Golden.width() * Golden.height(), ChannelTolerance, Allowed, D.Largest);
  if (D.Count <= Allowed) return ExitSame;
  const std::string DiffName = renderedName + ".diff.png";
  WritePng(DiffName, D.Picture);
  std::printf("they lie within x %d..%d, y %d..%d; see %s and %s\n", D.Box.left(), D.Box.right(), D.Box.top(),
              D.Box.bottom(), renderedName.c_str(), DiffName.c_str());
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
