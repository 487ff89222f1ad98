#include "samplegen/SampleNetwork.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "samplegen/SampleArea.h"

namespace fs = std::filesystem;
using namespace SampleNetwork;

namespace {

struct TLocal {
  double U, V;
};

// One sample every 10 m of the route.
constexpr double SampleSpacing = 10;

// Local points (metres east and north of the area's lower-left corner) of
// the drive: the highway, the bridge road into town, once round the town.
const std::vector<std::vector<TLocal>>& Route() {
  static const std::vector<std::vector<TLocal>> legs = {
      {{0, 350}, {800, 520}, {1500, 760}, {2600, 1000}, {3300, 1500}, {4000, 2100}},
      {{2000, 869}, {2000, 1525}},
      {{1500, 1525}, {2500, 1525}, {2500, 2300}, {1500, 2300}, {1500, 1525}},
  };
  return legs;
}

// Okumura-Hata path loss of a small city at 900 MHz, base station 30 m and
// mobile 1.5 m up (126.4 dB at 1 km, 35.2 dB more per decade), with a 65°
// horizontal beam: 43 dBm into a 15 dBi antenna.
double LevelFrom(const TSite& site, int azimuth, double x, double y) {
  const double dx = x - site.X, dy = y - site.Y;
  const double km = std::max(std::hypot(dx, dy), 20.0) / 1000;
  const double loss = 126.4 + 35.2 * std::log10(km);
  const double bearing = std::atan2(dx, dy) * 180 / std::numbers::pi;
  double off = std::fmod(std::abs(bearing - azimuth), 360.0);
  if (off > 180) off = 360 - off;
  const double pattern = std::min(12 * (off / 65) * (off / 65), 20.0);
  return 43 + 15 - loss - pattern;
}

int QualityOf(int rxLev) { return std::clamp((-65 - rxLev) / 6, 0, 7); }

std::ofstream OpenOut(const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot write the file \"" + file.string() + "\"");
  return out;
}

void Finish(std::ofstream& out, const fs::path& file) {
  out.close();
  if (!out) throw EInOutError("Cannot write the file \"" + file.string() + "\"");
}

void WriteDriveTest(const fs::path& file) {
  const std::vector<TSite> sites = Sites();
  std::ofstream out = OpenOut(file);
  out << "# easting\tnorthing\trxlev_dBm\tquality\n";
  for (const auto& leg : Route()) {
    for (size_t i = 1; i < leg.size(); ++i) {
      const TLocal a = leg[i - 1], b = leg[i];
      const int steps = std::max(1, static_cast<int>(std::hypot(b.U - a.U, b.V - a.V) / SampleSpacing));
      for (int s = 0; s < steps; ++s) {
        const double x = SampleArea::Left + a.U + (b.U - a.U) * s / steps;
        const double y = SampleArea::Bottom + a.V + (b.V - a.V) * s / steps;
        const int level = RxLevAt(x, y, sites);
        out << Format("%.1f\t%.1f\t%d\t%d\n", {x, y, level, QualityOf(level)});
      }
    }
  }
  Finish(out, file);
}

void WriteSites(const fs::path& file) {
  std::ofstream out = OpenOut(file);
  out << "# id\tname\teasting\tnorthing\tcell azimuths\n";
  for (const TSite& site : Sites()) {
    std::string azimuths;
    for (int a : site.Azimuths) azimuths += (azimuths.empty() ? "" : ",") + std::to_string(a);
    out << Format("%d\t%s\t%.1f\t%.1f\t%s\n", {site.Id, site.Name, site.X, site.Y, azimuths});
  }
  Finish(out, file);
}

struct TProfile {
  int Upper;
  uint32_t Color;  // 0x00BBGGRR
};

void WriteFieldSection(std::ofstream& out, uint32_t code, const char* name, const char* unit, int min, int max,
                       const std::vector<TProfile>& profiles) {
  out << Format("[%.8x]\n", {code});
  out << Format("FieldCode=%u\nFieldName=%s\nFieldFmt=%%.0f\nFieldUnit=%s\n", {code, name, unit});
  out << Format("FieldType=0\nFieldScale=1\nFieldMin=%d\nFieldMax=%d\nFieldMaxColor=%u\n", {min, max, 0x808080u});
  out << Format("Count=%d\n", {static_cast<int>(profiles.size())});
  for (size_t k = 0; k < profiles.size(); ++k)
    out << Format("Value%.2d=%d\nDrawMode%.2d=0\nDrawSize%.2d=3\nColor%.2d=%u\n",
                  {static_cast<int>(k), profiles[k].Upper, static_cast<int>(k), static_cast<int>(k),
                   static_cast<int>(k), profiles[k].Color});
  out << "\n";
}

// Ranged profiles: each holds the values above the previous one's upper
// bound up to its own.
void WriteFields(const fs::path& file) {
  std::ofstream out = OpenOut(file);
  WriteFieldSection(out, RxLevField, "RxLev", "dBm", -120, -40,
                    {{-80, 0x0000FF}, {-72, 0x0080FF}, {-64, 0x00FFFF}, {-56, 0x00FF80}, {-40, 0x00A000}});
  WriteFieldSection(out, QualityField, "Quality", "", 0, 7,
                    {{1, 0xFF8000}, {3, 0x00C000}, {5, 0x00C0FF}, {7, 0x0000C0}});
  Finish(out, file);
}

}  // namespace

namespace SampleNetwork {

std::vector<TSite> Sites() {
  // One site in the town centre and a ring of six, 800 m out.
  const double cx = SampleArea::Left + 2000, cy = SampleArea::Bottom + 1900;
  std::vector<TSite> sites{{101, "LS01", cx, cy, {0, 120, 240}}};
  for (int k = 0; k < 6; ++k) {
    const double angle = (30 + 60 * k) * std::numbers::pi / 180;
    const int turn = (k * 40) % 120;
    sites.push_back({102 + k,
                     Format("LS%.2d", {k + 2}),
                     cx + 800 * std::sin(angle),
                     cy + 800 * std::cos(angle),
                     {turn, turn + 120, turn + 240}});
  }
  return sites;
}

int RxLevAt(double x, double y, const std::vector<TSite>& sites) {
  double best = -1e9;
  for (const TSite& site : sites)
    for (int azimuth : site.Azimuths) best = std::max(best, LevelFrom(site, azimuth, x, y));
  return std::clamp(static_cast<int>(std::lround(best)), -120, -40);
}

}  // namespace SampleNetwork

void WriteSampleNetwork(const fs::path& folder, const std::string& head) {
  WriteDriveTest(folder / (head + "drivetest.txt"));
  WriteSites(folder / (head + "sites.txt"));
  WriteFields(folder / (head + "fields.ini"));
}
