#include "io/WorldFile.h"

#include <cctype>
#include <charconv>

namespace {

void AppendLine(std::string& Text, double Value) {
  char Digits[32];
  const auto [End, Error] = std::to_chars(std::begin(Digits), std::end(Digits), Value);
  Text.append(Digits, End);
  Text += "\r\n";
}

}  // namespace

std::string WorldFileText(const TWorldFile& World) {
  std::string Text;
  for (const double Value : {World.PixelWidth, 0.0, 0.0, World.PixelHeight, World.CentreX, World.CentreY})
    AppendLine(Text, Value);
  return Text;
}

std::filesystem::path WorldFilePath(const std::filesystem::path& Picture) {
  const std::string Extension = Picture.extension().string();  // with its dot
  std::filesystem::path World = Picture;
  if (Extension.size() < 3) return World.replace_extension(".wld");
  const bool Upper = std::isupper(static_cast<unsigned char>(Extension.back())) != 0;
  return World.replace_extension(std::string{'.', Extension[1], Extension.back(), Upper ? 'W' : 'w'});
}
