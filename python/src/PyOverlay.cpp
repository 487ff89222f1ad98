/*
 * Wraps one library overlay and its resources for Python. The constructor sets the site capacity
 * before CreateOverlay, so the site list made during creation has that size, then claims that list
 * through LastMade. Each operation goes through Live, which raises once Close has run. Close frees
 * the overlay and removes from the point store every theme name this overlay added. Snapshot
 * renders into a numpy array sized from the previous picture and retries once when that is too
 * small.
 */
#include "PyOverlay.h"

#include <algorithm>
#include <cstring>

namespace py = pybind11;

namespace {

TOverlayFontRec FontRecord(const std::string& name, uint32_t color, uint8_t size, uint8_t style) {
  // The zero-initialised record means a shorter name ends in zeros. A longer one is cut at sizeof
  // font.Name bytes.
  TOverlayFontRec font{};
  std::memcpy(font.Name, name.data(), std::min(name.size(), sizeof font.Name));
  font.Color = color;
  font.Size = size;
  font.Style = style;
  return font;
}

// One-dimensional arrays of one length.
size_t CommonLength(const std::vector<size_t>& lengths, const char* what) {
  // Compares each length with the first. Lengths {4, 4, 3} raise ValueError.
  for (size_t n : lengths)
    if (n != lengths.front()) throw py::value_error(std::string(what) + " must have the same length");
  return lengths.front();
}

template <class T>
std::vector<T> Values(const py::array_t<T>& a) {
  // Copies element by element, so the records never refer to numpy memory.
  if (a.ndim() != 1) throw py::value_error("point data must be one-dimensional");
  const auto view = a.template unchecked<1>();
  std::vector<T> values(static_cast<size_t>(view.shape(0)));
  for (py::ssize_t i = 0; i < view.shape(0); ++i) values[static_cast<size_t>(i)] = view(i);
  return values;
}

}  // namespace

void Check(int32_t result) {
  if (result == 0) throw TZevError(GetLastErrorText());
}

TPyOverlay::TPyOverlay(int32_t maxSites) {
  if (maxSites < 0) throw py::value_error("max_sites must not be negative");
  // This must come before CreateOverlay, because that call makes the site list.
  TSiteSlots::SetCapacity(maxSites);
  Check(CreateOverlay(0, &FOverlay));
  // Counted only after Check succeeds.
  ++FLiveCount;
  // May be null if no list was made. FreeSiteSlots then reports 0.
  FSites = TSiteSlots::LastMade();
}

void TPyOverlay::Close() {
  if (!FOverlay) return;
  // The pointer is cleared whatever the result, but the count drops only when the library reports
  // the free.
  const int32_t freed = FreeOverlay(&FOverlay);
  FOverlay = nullptr;
  FSites = nullptr;
  // Readers already holding these records keep them.
  for (const std::string& name : FThemeNames) TPointStore::Remove(name);
  FThemeNames.clear();
  if (freed) --FLiveCount;
}

TVirtualOverlay& TPyOverlay::Live() {
  if (!FOverlay) throw TZevError("The overlay is closed");
  return *FOverlay;
}

void TPyOverlay::ZoomToRect(double left, double top, double right, double bottom) {
  const TRect2D rect{left, top, right, bottom};
  Check(Live().ZoomToRect(&rect));
}

void TPyOverlay::SetLegend(const std::string& caption, uint32_t frameColor, const std::string& fontName,
                           uint32_t fontColor, uint8_t fontStyle, uint32_t color, bool parentBackground) {
  TOverlayLegendRec legend{};
  // Points into caption's buffer, which stays valid only for this call.
  legend.Caption = caption.c_str();
  legend.FrameColor = frameColor;
  legend.Font = FontRecord(fontName, fontColor, 0, fontStyle);
  legend.Color = color;
  legend.ParentBackground = parentBackground ? 1 : 0;
  Check(Live().SetLegendOptions(&legend));
}

void TPyOverlay::ShowLegend(bool visible) {
  Live().ShowLegend(visible ? 1 : 0);
  if (GetLastErrorText()[0] != '\0') throw TZevError(GetLastErrorText());
}

void TPyOverlay::SetTitle(const std::string& text, int32_t x, int32_t y, const std::string& fontName, uint8_t size,
                          uint32_t color, uint8_t style) {
  const TOverlayPoint position{x, y};
  const TOverlayFontRec font = FontRecord(fontName, color, size, style);
  Check(Live().SetTitle(text.c_str(), &position, &font));
}

bool TPyOverlay::RenderInto(py::array_t<uint8_t>& buffer, int32_t& width, int32_t& height) {
  const int64_t capacity = buffer.size();
  const int32_t result =
      RenderSnapshotPixels(&Live(), &width, &height, capacity ? buffer.mutable_data() : nullptr, capacity);
  // Three bytes per pixel: 640 x 480 gives 921,600. This is stored so the next Snapshot starts at
  // that size.
  const int64_t needed = int64_t{3} * width * height;
  FLastBytes = needed;
  // A 0 result with enough room is a real failure and raises. A 0 result with too little room
  // returns false so the caller can retry.
  if (result == 0 && needed <= capacity) Check(result);
  return result != 0 && capacity >= needed;
}

// The rows go straight into the array, whose first bytes are the picture.
py::array TPyOverlay::Snapshot() {
  int32_t width = 0, height = 0;
  // On the first call FLastBytes is 0, so the first render has no room and the second allocates
  // the reported size.
  py::array_t<uint8_t> buffer(FLastBytes);
  if (!RenderInto(buffer, width, height)) {
    buffer = py::array_t<uint8_t>(FLastBytes);
    if (!RenderInto(buffer, width, height)) throw TZevError(GetLastErrorText());
  }
  const py::ssize_t bytes = int64_t{3} * width * height;
  // The buffer may exceed the picture: after a 640 x 480 render, a 320 x 240 picture uses only the
  // first 230,400 bytes.
  return buffer[py::slice(0, bytes, 1)].attr("reshape")(height, width, 3);
}

void TPyOverlay::AddPointTheme(int32_t typeCode, const std::string& fileName, py::array_t<double> x,
                               py::array_t<double> y, py::array_t<int32_t> values) {
  // Raises on a closed overlay before anything is copied.
  Live();
  auto records = std::make_shared<TPointRecords>();
  records->X = Values(x);
  records->Y = Values(y);
  records->Values = Values(values);
  // A length mismatch raises before the store is touched.
  CommonLength({records->X.size(), records->Y.size(), records->Values.size()}, "x, y and values");
  TPointStore::Put(fileName, std::move(records));
  // Recorded before AddTheme, so Close removes the name even if AddTheme raises.
  FThemeNames.push_back(fileName);
  AddTheme(typeCode, fileName);
}

int32_t TPyOverlay::FreeSiteSlots() {
  Live();
  return FSites ? FSites->FreeCount() : 0;
}

void TPyOverlay::AddSites(const std::vector<int32_t>& ids, const std::vector<std::string>& names,
                          const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<std::vector<int>>& azimuths) {
  Live();
  const size_t count = CommonLength({ids.size(), names.size(), x.size(), y.size(), azimuths.size()},
                                    "site identities, names, "
                                    "positions and azimuths");
  // Checked up front so that either all sites are added or none.
  if (static_cast<int64_t>(count) > FreeSiteSlots())
    throw TZevError("The overlay has room for " + std::to_string(FreeSiteSlots()) + " more sites, not " +
                    std::to_string(count) + " (see max_sites)");
  for (size_t i = 0; i < count; ++i) FSites->Add(TSite(ids[i], names[i], TPoint2D{x[i], y[i]}, azimuths[i]));
}
