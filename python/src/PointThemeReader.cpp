/*
 * Serves point themes from a process-wide map of theme names to immutable, shared point records.
 * TPyOverlay puts records under a name before calling AddTheme. The reader the library creates
 * then loads that name and holds its own share. Seek moves a cursor that GetPosition and GetValue
 * read. With no cursor, no record or non-finite coordinates, those two return the -9999 sentinels.
 */
#include "PointThemeReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr double NoPosition = -9999.0;
constexpr int32_t NoValue = -9999;

// A function-local static, built on first use.
std::map<std::string, std::shared_ptr<const TPointRecords>>& Store() {
  static std::map<std::string, std::shared_ptr<const TPointRecords>> store;
  return store;
}

bool HasPosition(const TPointRecords& r, size_t i) { return std::isfinite(r.X[i]) && std::isfinite(r.Y[i]); }

}  // namespace

void TPointStore::Put(const std::string& name, std::shared_ptr<const TPointRecords> records) {
  // Replaces any records already under the name. Readers loaded earlier keep the old ones.
  Store()[name] = std::move(records);
}

std::shared_ptr<const TPointRecords> TPointStore::Find(const std::string& name) {
  const auto found = Store().find(name);
  return found == Store().end() ? nullptr : found->second;
}

void TPointStore::Remove(const std::string& name) { Store().erase(name); }

// Stored as a TThemeObjIO* and cast back through the same base in FreeIO, so the pointer round
// trip matches.
int32_t TPointThemeReader::CreateIO(int32_t, void** reader) {
  if (!reader) return 0;
  *reader = static_cast<TThemeObjIO*>(new TPointThemeReader);
  return 1;
}

int32_t TPointThemeReader::FreeIO(int32_t, void** reader) {
  if (!reader) return 0;
  delete static_cast<TPointThemeReader*>(static_cast<TThemeObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

void TPointThemeReader::GetHeader(uint8_t header[ZEV_THEME_HEADER_SIZE]) {
  std::memset(header, 0, ZEV_THEME_HEADER_SIZE);
}

// The box of the points that have a position; the empty box without any.
void TPointThemeReader::GetBounds(TRect2D* bounds) {
  // Starts inverted so the first positioned point sets all four sides. Top takes the largest Y.
  // Points (1,5) and (3,2) give Left 1, Right 3, Top 5, Bottom 2.
  TRect2D box{2147483647, -2147483647, -2147483647, 2147483647};
  // An unloaded reader (null FRecords) yields the inverted box.
  for (size_t i = 0; FRecords && i < FRecords->X.size(); ++i) {
    if (!HasPosition(*FRecords, i)) continue;
    box.Left = std::min(box.Left, FRecords->X[i]);
    box.Right = std::max(box.Right, FRecords->X[i]);
    box.Top = std::max(box.Top, FRecords->Y[i]);
    box.Bottom = std::min(box.Bottom, FRecords->Y[i]);
  }
  *bounds = box;
}

void TPointThemeReader::Load(const char* fileName) {
  FFileName = fileName ? fileName : "";
  // An unknown name leaves FRecords null, so GetRecordCount is 0.
  FRecords = TPointStore::Find(FFileName);
  FCurrent = -1;
}

int32_t TPointThemeReader::GetOverlapMode(int32_t* mode) {
  if (mode) *mode = 0;
  return 0;
}

int32_t TPointThemeReader::Seek(int32_t index) {
  if (GetRecordCount() == 0) return FCurrent = -1;
  // Out-of-range indices clamp: with 5 records, Seek(9) gives 4 and Seek(-2) gives 0.
  FCurrent = std::clamp(index, 0, GetRecordCount() - 1);
  return FCurrent;
}

void TPointThemeReader::GetPosition(TPoint2D* point) {
  if (FCurrent < 0 || !HasPosition(*FRecords, FCurrent)) {
    *point = {NoPosition, NoPosition};
    return;
  }
  *point = {FRecords->X[FCurrent], FRecords->Y[FCurrent]};
}

int32_t TPointThemeReader::GetValue(int32_t fieldIndex) {
  // Field 0 is the only field.
  if (FCurrent < 0 || fieldIndex != 0) return NoValue;
  return FRecords->Values[FCurrent];
}
