#include "import/MapInfoDatums.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/StringUtils.h"
#include "core/UnitConverter.h"
#include "projection/CoordRecords.h"

namespace {

struct TDatumRow {
  int MapInfoDatum;
  int MapInfoEllipsoid;  // looked up in EllipsoidRows
  int32_t Datum;
};

constexpr int32_t NoDatum = 0;

// MapInfo datum, the MapInfo number of its ellipsoid, our datum code. Where
// our list holds a datum once per region, the mean row or the region that
// MapInfo names is taken. Datums that coincide with WGS 84 take its code
// (a zero shift).
constexpr auto DatumRows = std::to_array<TDatumRow>({
    {1, 6, 5},              // Adindan
    {2, 3, 8},              // Afgooye
    {3, 4, 9},              // Ain el Abd 1970
    {4, 2, 12},             // Anna 1 Astro 1965
    {5, 15, 18},            // Arc 1950
    {6, 6, 23},             // Arc 1960
    {7, 4, 26},             // Ascension Islands
    {8, 4, 27},             // Astro Beacon E
    {9, 4, NoDatum},        // Astro B4 Sorol Atoll
    {10, 4, 28},            // Astro DOS 71
    {11, 4, 30},            // Astronomic Station 1952
    {12, 2, 31},            // Australian Geodetic Datum 1966
    {13, 2, 32},            // Australian Geodetic Datum 1984
    {14, 4, 34},            // Bellevue
    {15, 7, 35},            // Bermuda 1957
    {16, 4, 37},            // Bogota
    {17, 4, 40},            // Campo Inchauspe
    {18, 4, 41},            // Canton Astro 1966
    {19, 6, 42},            // Cape
    {20, 7, 43},            // Cape Canaveral
    {21, 6, 44},            // Carthage
    {22, 4, 45},            // Chatham 1971
    {23, 4, 46},            // Chua
    {24, 4, 47},            // Corrego Alegre 1970-72
    {25, 10, 50},           // Batavia
    {26, 4, 51},            // Dos 1968
    {27, 4, 52},            // Easter Island 1967
    {28, 4, 64},            // European Datum 1950
    {29, 4, 69},            // European Datum 1979
    {30, 4, NoDatum},       // Gandajika Base
    {31, 4, 72},            // New Zealand GD49
    {32, 21, DatumWGS84},   // GRS 67
    {33, 0, DatumWGS84},    // GRS 80
    {34, 7, 74},            // Guam 1963
    {35, 4, 76},            // Gux 1 Astro
    {36, 4, 170},           // Hito XVIII 1963
    {37, 4, 79},            // Hjorsey 1955
    {38, 4, 80},            // Hong Kong 1963
    {39, 4, 81},            // Hu Tzu Shan 1950
    {40, 11, NoDatum},      // Indian Thailand Vietnam
    {41, 11, 82},           // Indian Bangladesh
    {42, 13, 90},           // Ireland 1965
    {43, 4, 92},            // ISTS 073 Astro 1969
    {44, 4, 93},            // Johnston Island 1961
    {45, 11, 94},           // Kandawala
    {46, 4, 95},            // Kerguelen Island
    {47, 17, 96},           // Kertau
    {48, 7, 99},            // L C 5 Astro
    {49, 6, 101},           // Liberia 1964
    {50, 7, 102},           // Luzon (Philippines)
    {51, 7, 103},           // Luzon Mindanao Island
    {52, 6, 105},           // Mahe 1971
    {53, 4, 190},           // Marco Astro (Selvagem Grande)
    {54, 10, 106},          // Massawa
    {55, 16, 107},          // Merchich
    {56, 4, 108},           // Midway Astro 1961
    {57, 6, 110},           // Minna
    {58, 6, 112},           // Nahrwan Masirah Island
    {59, 6, 114},           // Nahrwan Un Arab Emirates
    {60, 6, 113},           // Nahrwan Saudi Arabia
    {61, 4, 115},           // Naparima 1972
    {62, 7, 132},           // North American Datum 1927
    {63, 7, 116},           // NAD 27 Alaska
    {64, 7, 119},           // NAD 27 Bahamas
    {65, 7, 120},           // NAD 27 San Salvador
    {66, 7, 131},           // NAD 27 Canada
    {67, 7, 126},           // NAD 27 Canal Zone
    {68, 7, 129},           // NAD 27 Caribbean
    {69, 7, 130},           // NAD 27 Central America
    {70, 7, 127},           // NAD 27 Cuba
    {71, 7, 128},           // NAD 27 Greenland
    {72, 7, 135},           // NAD 27 Mexico
    {73, 8, 132},           // NAD 27 Michigan: the shift of NAD 27 on an enlarged Clarke 1866
    {74, 0, 139},           // North American Datum 1983
    {75, 4, 143},           // Observatorio 1966 (Azores, Corvo and Flores)
    {76, 22, 144},          // Egypt 1907
    {77, 7, 148},           // Old Hawaiian
    {78, 6, 150},           // Oman
    {79, 9, 153},           // Ordnance Survey of Great Britain 1936
    {80, 4, 156},           // Pico De Las Nieves
    {81, 4, 157},           // Pitcairn Astro 1967
    {82, 4, 167},           // Provisional South American
    {83, 7, 171},           // Puerto Rico
    {84, 4, 180},           // Qatar National
    {85, 4, 181},           // Qornoq
    {86, 4, 182},           // Reunion
    {87, 4, 183},           // Monte Mario
    {88, 4, 186},           // Santo 1965
    {89, 4, 187},           // Sao Braz
    {90, 4, 188},           // Sapper Hill 1943
    {91, 14, 189},          // Schwarzeck
    {92, 24, 201},          // South American Datum 1969
    {93, 19, 206},          // South Asia
    {94, 4, 160},           // Southeast Base
    {95, 4, 73},            // Southwest Base
    {96, 11, 208},          // Timbalai 1948
    {97, 10, 210},          // Tokyo
    {98, 4, 214},           // Tristan Astro 1968
    {99, 6, 215},           // Viti Levu 1916
    {100, 23, 219},         // Wake Entiwetok 1960
    {101, 26, NoDatum},     // WGS 60
    {102, 27, NoDatum},     // World Geodetic System 1966
    {103, 1, 220},          // World Geodetic System 1972
    {104, 28, DatumWGS84},  // WGS 84
    {105, 4, 222},          // Yacare
    {106, 4, 223},          // Zanderij
    {107, 30, NoDatum},     // NTF
    {108, 4, NoDatum},      // European Datum 1987
    {109, 10, NoDatum},     // Netherlands Bessel
    {110, 4, NoDatum},      // Belgium Hayford
    {111, 1, NoDatum},      // NWGL 10
    {112, 10, NoDatum},     // Rikets koordinatsystem 1990
    {113, 4, NoDatum},      // Lisboa DLX
    {114, 4, NoDatum},      // Melrica 1973 D73
    {115, 0, DatumWGS84},   // European Terrestrial Reference System 1989
    {116, 0, DatumWGS84},   // GDA94
    {117, 0, DatumWGS84},   // NZGD2000
    {118, 7, 11},           // America Samoa
    {119, 6, 13},           // Antigua Astro 1965
    {120, 6, 33},           // Ayabelle Lighthouse
    {121, 10, 38},          // Bukit Rimpah
    {122, 10, 53},          // Estonia 1937
    {123, 6, 48},           // Dabola
    {124, 6, 49},           // Deception Island
    {125, 6, 70},           // Fort Thomas 1955
    {126, 4, 73},           // Graciosa base 1948
    {127, 4, 77},           // Herat North
    {128, 10, 78},          // Hermannskogel
    {129, 50, 84},          // Indian
    {130, 11, 85},          // Indian 1954
    {131, 11, 87},          // Indian 1960
    {132, 11, 88},          // Indian 1975
    {133, 41, 89},          // Indonesian 1974, on its own ellipsoid (EPSG 4238)
    {134, 4, 91},           // ISTS061 Astro 1968
    {135, 4, 97},           // Kusaie Astro 1951
    {136, 6, 100},          // Leigon
    {137, 6, 111},          // Montserrat Astro 1958
    {138, 6, 104},          // Mporaloko
    {139, 6, 142},          // North Sahara 1959
    {140, 4, 143},          // Observatorio Met 1939
    {141, 6, 158},          // Point 58
    {142, 6, 159},          // Congo 1960 Pointe Noire
    {143, 4, 160},          // Porto Santo 1936
    {144, 4, 190},          // Selvagem Grande 1938
    {145, 6, 191},          // Sierra Leone 1960
    {147, 4, 207},          // Tananarive 1925
    {148, 6, 216},          // Voirol 1874
    {149, 6, 217},          // Voirol 1960
    {150, 28, DatumWGS84},  // Hartebeesthoek94
    {151, 51, NoDatum},     // ATS77
    {152, 0, DatumWGS84},   // JGD2000
    {153, 0, NoDatum},      // HGRS87
    {154, 3, NoDatum},      // Beijing 1954
    {155, 4, NoDatum},      // Libya (LGD 2006)
    {156, 3, NoDatum},      // Dealul Piscului 1970
    {157, 28, DatumWGS84},  // WGS 84 of web maps
    {158, 10, NoDatum},     // CH1903+ datum for Switzerland
    {159, 14, NoDatum},     // Schwarzeck (updated) datum for Namibia
    {1000, 10, NoDatum},    // DHDN (Potsdam Rauenberg)
    {1001, 3, 172},         // Pulkovo 1942
    {1003, 10, NoDatum},    // Switzerland CH 1903
    {1004, 21, NoDatum},    // Hungarian Datum 1972
    {1006, 2, 32},          // AGD84 7 Param Aust
    {1007, 2, 31},          // AGD66 7 Param ACT
    {1008, 2, 31},          // AGD66 7 Param TAS
    {1009, 2, 31},          // AGD66 7 Param VIC NSW
    {1010, 4, 72},          // NZGD 7 Param 49
    {1011, 10, NoDatum},    // Rikets Tri 7 Param 1990
    {1015, 10, 210},        // Tokyo
    {1016, 4, NoDatum},     // Kartastokoordinaattijarjestelma 1966
    {1019, 4, NoDatum},     // Belgian 1972 7 Parameter
    {1021, 10, NoDatum},    // Serbia datum MGI 1901
    {1022, 6, 142},         // North Sahara 7-parameter
    {1023, 21, NoDatum},    // Hungarian Projection System (EOV) - updated
    {1024, 10, NoDatum},    // S-JTSK (Krovak) Coordinate system - updated
    {1025, 10, NoDatum},    // JTSK03 (Slovak Republic)
    {1028, 0, DatumWGS84},  // Geocentric Datum of Australia 2020
    {1031, 7, NoDatum},     // Philippine Reference System 1992
});

// MapInfo ellipsoid number, our ellipsoid index.
constexpr auto EllipsoidRows = std::to_array<std::pair<int, uint8_t>>({
    {0, 47},   // GRS 80
    {1, 88},   // WGS 72
    {2, 6},    // Australian
    {3, 63},   // Krassovsky
    {4, 60},   // International 1924
    {5, 50},   // Hayford
    {6, 24},   // Clarke 1880
    {7, 15},   // Clarke 1866
    {8, 17},   // Clarke 1866 (modified for Michigan)
    {9, 1},    // Airy 1930
    {10, 8},   // Bessel 1841
    {11, 33},  // Everest (India 1830)
    {12, 70},  // Sphere (R=6370997 m)
    {13, 2},   // Airy 1930 (modified for Ireland 1965)
    {14, 11},  // Bessel 1841 (modified for Schwarzeck)
    {15, 19},  // Clarke 1880 (modified for Arc 1950)
    {16, 23},  // Clarke 1880 (modified for Merchich)
    {17, 39},  // Everest (W. Malaysia and Singapore 1948)
    {18, 40},  // Fischer 1960
    {19, 41},  // Fischer 1960 (modified for South Asia)
    {20, 42},  // Fischer 1968
    {21, 44},  // GRS 67
    {22, 51},  // Helmert 1906
    {23, 52},  // Hough
    {24, 78},  // South American
    {25, 85},  // War Office
    {26, 86},  // WGS 60
    {27, 87},  // WGS 66
    {28, 89},  // WGS 84
    {29, 89},  // WGS 84 (as MapInfo's datum 0 has it, 1 cm larger)
    {30, 21},  // Clarke 1880 (modified for IGN)
    {31, 54},  // IAG 75
    {32, 67},  // MERIT 83
    {33, 69},  // New International 1967
    {34, 84},  // Walbeck
    {35, 10},  // Bessel 1841 (modified for NGO 1948)
    {36, 14},  // Clarke 1858
    {37, 19},  // Clarke 1880 (modified for Jamaica)
    {38, 20},  // Clarke 1880 (modified for Palestine)
    {39, 38},  // Everest (Brunei and East Malaysia)
    {40, 34},  // Everest (India 1956)
    {41, 59},  // Indonesian
    {42, 72},  // NWL 9D
    {43, 71},  // NWL 10D
    {44, 73},  // OSU86F
    {45, 74},  // OSU91A
    {46, 75},  // Plessis 1817
    {47, 83},  // Struve 1860
    {48, 39},  // Everest (West Malaysia 1969)
    {50, 32},  // Everest (Pakistan)
    {51, 7},   // ATS77 (Average Terrestrial System 1977)
    {52, 76},  // PZ90
    {56, 49},  // GSK2011
    {57, 76},  // PZ90.11
});

static_assert(std::is_sorted(DatumRows.begin(), DatumRows.end(),
                             [](const TDatumRow& a, const TDatumRow& b) { return a.MapInfoDatum < b.MapInfoDatum; }));
static_assert(std::is_sorted(EllipsoidRows.begin(), EllipsoidRows.end()));

const TDatumRow* FindDatum(int mapInfoDatum) {
  const auto* Row = std::lower_bound(DatumRows.begin(), DatumRows.end(), mapInfoDatum,
                                     [](const TDatumRow& r, int n) { return r.MapInfoDatum < n; });
  return Row != DatumRows.end() && Row->MapInfoDatum == mapInfoDatum ? Row : nullptr;
}

// MapInfo unit name, the name of its unit in the distance unit list.
constexpr std::pair<const char*, const char*> UnitRows[] = {
    {"m", "Meter"},
    {"cm", "Centimetre"},
    {"mm", "Millimetre"},
    {"km", "Kilometre"},
    {"in", "Inch"},
    {"ft", "FootUKandUS"},
    {"survey ft", "FootUSsurvey"},
    {"yd", "Yard"},
    {"mi", "MileUKandUS"},
    {"nmi", "MileNautical"},
    {"ch", "SurveyorsChain"},
    {"li", "SurveyorsLinks"},
    {"rd", "Perch"},
    // Longitude/latitude tables: no distance unit, metres stay.
    {"degree", "Meter"},
};

std::optional<uint8_t> DistanceUnitIndex(std::string_view name) {
  static const TDistanceConverter Units;
  for (int N = 1; N <= Units.UnitCount(); ++N)
    if (Units.UnitName(N) == name) return static_cast<uint8_t>(N - 1);
  return std::nullopt;
}

}  // namespace

std::optional<uint8_t> MifEllipsoidIndex(int mapInfoEllipsoid) {
  const auto* Row = std::lower_bound(EllipsoidRows.begin(), EllipsoidRows.end(), mapInfoEllipsoid,
                                     [](const auto& r, int n) { return r.first < n; });
  if (Row == EllipsoidRows.end() || Row->first != mapInfoEllipsoid) return std::nullopt;
  return Row->second;
}

std::optional<uint8_t> MifDatumEllipsoid(int mapInfoDatum) {
  const TDatumRow* Row = FindDatum(mapInfoDatum);
  return Row ? MifEllipsoidIndex(Row->MapInfoEllipsoid) : std::nullopt;
}

std::optional<int32_t> MifDatumNumber(int mapInfoDatum) {
  const TDatumRow* Row = FindDatum(mapInfoDatum);
  if (!Row || Row->Datum == NoDatum) return std::nullopt;
  return Row->Datum;
}

std::optional<uint8_t> MifUnitIndex(std::string_view mapInfoUnit) {
  for (const auto& [MapInfo, Ours] : UnitRows)
    if (SameTextTrimmed(mapInfoUnit, MapInfo)) return DistanceUnitIndex(Ours);
  return std::nullopt;
}

double MetresPerDistanceUnit(uint8_t unitIndex) {
  TDistanceConverter Units;
  Units.Value = 1;
  Units.SetToUnit(0);
  Units.SetFromUnit(unitIndex);
  return Units.Result;
}
