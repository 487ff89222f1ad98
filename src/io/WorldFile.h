#pragma once
// World files: six lines beside a picture that place it in map coordinates,
// the form GDAL, QGIS and MapServer read: the width of a pixel, two
// rotation terms (always 0 here), the height of a pixel (negative when
// rows go south) and the map coordinates of the centre of the upper-left
// pixel.
#include <filesystem>
#include <string>

struct TWorldFile {
  double PixelWidth = 1;
  double PixelHeight = -1;
  double CentreX = 0;  // of the upper-left pixel
  double CentreY = 0;
};

// The six lines, each number with the digits that give it back exactly.
std::string WorldFileText(const TWorldFile& world);

// The world file GDAL looks for beside Picture: the first and last letter of
// the picture's extension and "w" ("map.bmp" gives "map.bpw", "map.png"
// "map.pgw"), in the extension's case; ".wld" for a picture whose extension
// has fewer than two letters.
std::filesystem::path WorldFilePath(const std::filesystem::path& picture);
