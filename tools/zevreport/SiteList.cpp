#include "SiteList.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

std::string& SiteFile() {
  static std::string file;
  return file;
}

TOverlayFontRec Font(const char* face, uint8_t size) {
  TOverlayFontRec font{};
  std::strncpy(font.Name, face, sizeof font.Name);
  font.Size = size;
  return font;
}

TNetworkDisplaySettings DefaultSettings() {
  TNetworkDisplaySettings s{};
  s.AntennaSize = 20;
  s.CellMode = 2;
  s.ControlPointSize = 4;
  s.ControlPointNormalColor = 0x008000;
  s.ControlPointFocusColor = 0x0000FF;
  s.SiteFrameNormalColor = 0x000000;
  s.SiteFrameFocusColor = 0x000000;
  s.SiteFillFocusColor = 0x008000;
  s.SiteFillNormalColor = 0x808000;
  s.SiteFont = Font("Arial", 8);
  s.SiteShowName = 1;
  s.CellFrameFocusColor = 0xFF0000;
  s.CellFrameNormalColor = 0x000080;
  s.CellFillFocusColor = 0x0000FF;
  s.CellFillNormalColor = 0x80C0FF;
  s.CellFont = Font("Arial", 7);
  return s;
}

std::vector<int> Azimuths(const std::string& text) {
  std::vector<int> list;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int value = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (ec == std::errc() && end == item.data() + item.size()) list.push_back(value);
  }
  return list;
}

TOverlayPoint Along(TOverlayPoint from, double azimuthDegrees, double length) {
  const double a = azimuthDegrees * std::numbers::pi / 180;
  return {from.X + static_cast<int32_t>(std::lround(length * std::sin(a))),
          from.Y - static_cast<int32_t>(std::lround(length * std::cos(a)))};
}

}  // namespace

TSite::TSite(int32_t id, std::string name, TPoint2D position, std::vector<int> azimuths)
    : FId(id), FName(std::move(name)), FPosition(position), FLabel(position), FAzimuths(std::move(azimuths)) {}

void TSite::Draw(TZevViewport viewport, const TNetworkDrawParams* params, int32_t) {
  if (!viewport || !params) return;
  TOverlayPoint at{};
  viewport->WorldToDevice(&FPosition, &at);
  for (int azimuth : FAzimuths) DrawCell(*viewport, at, azimuth, *params);
  viewport->SetPen(FFocused ? params->SiteFrameFocusColor : params->SiteFrameNormalColor, 1);
  viewport->SetBrush(FFocused ? params->SiteFillFocusColor : params->SiteFillNormalColor, 1);
  viewport->Ellipse(at.X - 4, at.Y - 4, at.X + 4, at.Y + 4);
  std::string label;
  if (params->SiteShowName) label = FName;
  if (params->SiteShowID) label += (label.empty() ? "" : " ") + std::to_string(FId);
  if (!label.empty()) viewport->TextOut(at.X + 6, at.Y + 4, label.c_str(), &params->SiteFont);
}

// The antenna mark is AntennaSize pixels long, the room the library leaves
// around sites when it zooms to them. Line: the antenna's direction; Simple:
// a narrow wedge; Pie: a 60° sector; Complex: the sector with the direction
// line over it.
void TSite::DrawCell(TZevView& view, TOverlayPoint at, int azimuth, const TNetworkDrawParams& params) const {
  const double length = params.AntennaSize;
  view.SetPen(FFocused ? params.CellFrameFocusColor : params.CellFrameNormalColor, 1);
  view.SetBrush(FFocused ? params.CellFillFocusColor : params.CellFillNormalColor, 1);
  if (params.CellMode == 0) {
    const TOverlayPoint line[2] = {at, Along(at, azimuth, length)};
    view.Polyline(line, 2);
    return;
  }
  const double half = params.CellMode == 1 ? 10 : 30;
  std::vector<TOverlayPoint> sector{at};
  for (double a = azimuth - half; a <= azimuth + half + 1e-9; a += half / 5) sector.push_back(Along(at, a, length));
  view.Polygon(sector.data(), static_cast<int32_t>(sector.size()));
  if (params.CellMode == 3) {
    const TOverlayPoint line[2] = {at, Along(at, azimuth, length)};
    view.Polyline(line, 2);
  }
}

void TSite::DragTo(TZevViewport viewport, int32_t x, int32_t y) {
  if (!viewport) return;
  const TOverlayPoint device{x, y};
  TPoint2D world{};
  viewport->DeviceToWorld(&device, &world);
  FLabel = {FLabel.X + world.X - FPosition.X, FLabel.Y + world.Y - FPosition.Y};
  FPosition = world;
}

void TSite::DrawNodeImage(TZevViewport viewport, int32_t left, int32_t top, int32_t size) {
  if (!viewport) return;
  viewport->SetPen(0x000000, 1);
  viewport->SetBrush(0x808000, 1);
  viewport->Ellipse(left, top, left + size, top + size);
}

void TSiteList::SetSiteFile(std::string fileName) { SiteFile() = std::move(fileName); }

int32_t TSiteList::CreateIO(int32_t, void** reader) {
  if (!reader) return 0;
  *reader = static_cast<TModelListObjIO*>(new TSiteList);
  return 1;
}

int32_t TSiteList::FreeIO(int32_t, void** reader) {
  if (!reader) return 0;
  delete static_cast<TSiteList*>(static_cast<TModelListObjIO*>(*reader));
  *reader = nullptr;
  return 1;
}

TSiteList::TSiteList() : FSettings(DefaultSettings()) {
  if (!SiteFile().empty()) Load(SiteFile());
}

void TSiteList::GetModel(int32_t index, TModelObjIO** model) {
  *model = index >= 0 && index < GetCount() ? FSites[index].get() : nullptr;
}

void TSiteList::DeleteModel(int32_t index) {
  if (index >= 0 && index < GetCount()) FSites.erase(FSites.begin() + index);
}

// Lines that do not hold a site are skipped.
void TSiteList::Load(const std::string& fileName) {
  std::ifstream in(fileName);
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream line(text);
    int32_t id = 0;
    std::string name, azimuths;
    TPoint2D position{};
    if (!(line >> id >> name >> position.X >> position.Y >> azimuths)) continue;
    FSites.push_back(std::make_unique<TSite>(id, name, position, Azimuths(azimuths)));
  }
}
