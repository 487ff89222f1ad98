#include "DriveTestReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int32_t NoValue = -9999;

bool ReadNumber(std::istringstream& line, double& value) {
  std::string word;
  if (!(line >> word)) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

int32_t TDriveTestReader::CreateIO(int32_t, void** reader) {
  if (!reader) return 0;
  *reader = static_cast<TThemeObjIO*>(new TDriveTestReader);
  return 1;
}

int32_t TDriveTestReader::FreeIO(int32_t, void** reader) {
  if (!reader) return 0;
  delete static_cast<TDriveTestReader*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

void TDriveTestReader::GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) {
  std::memset(header, 0, ZEV_THEME_HEADER_SIZE);
}

// The records' own box, so that the library need not walk them for it.
void TDriveTestReader::GetBounds(TRect2D* bounds) {
  if (FRecords.empty()) {
    *bounds = {2147483647, -2147483647, -2147483647, 2147483647};
    return;
  }
  TRect2D box{FRecords[0].X, FRecords[0].Y, FRecords[0].X, FRecords[0].Y};
  for (const TRecord& r : FRecords) {
    box.Left = std::min(box.Left, r.X);
    box.Right = std::max(box.Right, r.X);
    box.Top = std::max(box.Top, r.Y);
    box.Bottom = std::min(box.Bottom, r.Y);
  }
  *bounds = box;
}

void TDriveTestReader::Load(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (name.empty() || (name == FFileName && !FRecords.empty())) return;
  FRecords.clear();
  FFileName = name;
  std::ifstream in(name);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream line(text);
    TRecord record{};
    double value = 0;
    if (!ReadNumber(line, record.X) || !ReadNumber(line, record.Y)) continue;
    for (int32_t& field : record.Values) field = ReadNumber(line, value) ? static_cast<int32_t>(value) : NoValue;
    FRecords.push_back(record);
  }
}

int32_t TDriveTestReader::DeleteRecords(int32_t first, int32_t last) {
  if (last < first) return 1;
  if (first < 0 || last >= GetRecordCount()) return 0;
  FRecords.erase(FRecords.begin() + first, FRecords.begin() + last + 1);
  return 1;
}

// A ring round the selected sample.
void TDriveTestReader::DrawRecordMark(TZevViewport viewport, TZevDrawSurface, int32_t, TOverlayPoint point, int32_t) {
  if (!viewport) return;
  viewport->SetPen(0x000000, 2);
  viewport->SetBrush(0, 0);
  viewport->Ellipse(point.X - 7, point.Y - 7, point.X + 7, point.Y + 7);
}

// Samples on one pixel: the weaker level shows, as engineers look for holes.
int32_t TDriveTestReader::GetOverlapMode(int32_t* mode) {
  if (mode) *mode = 3;
  return 3;
}

int32_t TDriveTestReader::Seek(int32_t index) {
  if (FRecords.empty()) return FCurrent = -1;
  FCurrent = std::clamp(index, 0, GetRecordCount() - 1);
  return FCurrent;
}

void TDriveTestReader::GetPosition(TPoint2D* point) {
  if (FCurrent < 0) {
    *point = {-9999.0, -9999.0};
    return;
  }
  *point = {FRecords[FCurrent].X, FRecords[FCurrent].Y};
}

int32_t TDriveTestReader::GetValue(int32_t fieldIndex) {
  if (FCurrent < 0 || fieldIndex < 0 || fieldIndex >= FieldCount) return NoValue;
  return FRecords[FCurrent].Values[fieldIndex];
}
