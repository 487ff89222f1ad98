// A host whose own application object is a QGuiApplication, as a host
// without windows has. The overlay must draw with it: making a widget here
// would end the process, so a snapshot that comes back proves the report
// path needs none. The host's application must still be the one in use
// after the overlay goes.
#include <zevAveveve.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

int Failures = 0;

void Check(bool condition, const char* what) {
  if (condition) return;
  ++Failures;
  std::fprintf(stderr, "FAILED: %s (%s)\n", what, GetLastErrorText());
}

TOverlayFontRec RedFont() {
  TOverlayFontRec font{};
  std::memcpy(font.Name, "Liberation Sans", std::strlen("Liberation Sans"));
  font.Color = 0x0000FF;
  font.Size = 14;
  return font;
}

// Pixels of the title's red inside the frame.
int RedPixels(const QImage& picture) {
  int count = 0;
  for (int y = 3; y < picture.height() - 3; ++y)
    for (int x = 3; x < picture.width() - 3; ++x) {
      const QRgb c = picture.pixel(x, y);
      count += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80 ? 1 : 0;
    }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QTemporaryDir folder;
  const QByteArray file = folder.filePath("report.bmp").toUtf8();

  TVirtualOverlay* overlay = nullptr;
  Check(CreateOverlay(0, &overlay) == 1 && overlay, "CreateOverlay");
  if (!overlay) return 1;
  const TOverlayPoint at{10, 10};
  const TOverlayFontRec font = RedFont();
  Check(overlay->SetSize(221, 140) == 1, "SetSize");
  Check(overlay->SetTitle("Gui host", &at, &font) == 1, "SetTitle");
  Check(overlay->SaveSnapshot(file.constData()) == 1, "SaveSnapshot");
  Check(FreeOverlay(&overlay) == 1 && !overlay, "FreeOverlay");

  const QImage picture(QString::fromUtf8(file), "bmp");
  Check(picture.size() == QSize(200, 100), "the picture is the map area of 221 x 140");
  Check(!picture.isNull() && picture.pixel(0, 0) == qRgb(0, 128, 128), "the frame is teal");
  Check(RedPixels(picture) > 20, "the title is drawn");
  Check(QCoreApplication::instance() == &application, "the host's application is the one in use");
  if (Failures == 0) std::printf("gui host: the overlay drew with the host's QGuiApplication\n");
  return Failures == 0 ? 0 : 1;
}
