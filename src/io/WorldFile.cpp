#include "io/WorldFile.h"

#include <cctype>
#include <charconv>

namespace {

void AppendLine(std::string& text, double value) {
  char Digits[32];
  const auto [End, Error] = std::to_chars(std::begin(Digits), std::end(Digits), value);
  text.append(Digits, End);
  text += "\r\n";
}

}  // namespace

std::string WorldFileText(const TWorldFile& world) {
  std::string Text;
  for (const double Value : {world.PixelWidth, 0.0, 0.0, world.PixelHeight, world.CentreX, world.CentreY})
    AppendLine(Text, Value);
  return Text;
}

std::filesystem::path WorldFilePath(const std::filesystem::path& picture) {
  const std::string Extension = picture.extension().string();  // with its dot
  std::filesystem::path World = picture;
  if (Extension.size() < 3) return World.replace_extension(".wld");
  const bool Upper = std::isupper(static_cast<unsigned char>(Extension.back())) != 0;
  return World.replace_extension(std::string{'.', Extension[1], Extension.back(), Upper ? 'W' : 'w'});
}
