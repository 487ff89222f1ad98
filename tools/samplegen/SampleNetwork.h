#pragma once
// The radio network of the sample area: a cluster of three-cell sites around
// the town, a drive test along the highway, the bridge road and round the
// town, and the field descriptions that colour its measurements. The files
// are in the reference host's own formats (tools/zevreport), not the
// library's: the host reads them through the readers it registers.
#include <filesystem>
#include <string>
#include <vector>

namespace SampleNetwork {

// Theme category, theme type and field codes the reference host registers.
inline constexpr int32_t DriveTestCategory = 0x07;
inline constexpr int32_t DriveTestType = 0x07000100;
inline constexpr int32_t RxLevField = DriveTestType | 0;
inline constexpr int32_t QualityField = DriveTestType | 1;
// Model-list code of the sites.
inline constexpr int32_t SiteListCode = 0x0100;

struct TSite {
  int Id;
  std::string Name;
  double X, Y;
  std::vector<int> Azimuths;
};

// The sites, in world coordinates of the sample area.
std::vector<TSite> Sites();
// Best-server level in dBm at a world point, within -120..-40.
int RxLevAt(double x, double y, const std::vector<TSite>& sites);

}  // namespace SampleNetwork

// Writes "<folder>/<head>drivetest.txt", "<head>sites.txt" and
// "<head>fields.ini". Raises when a file cannot be written.
void WriteSampleNetwork(const std::filesystem::path& folder, const std::string& head);
