#pragma once
// The raw records of an ASCII AutoCAD DXF file: the header variables that the
// import uses, the block definitions, and the entities of the BLOCKS and
// ENTITIES sections in file order, each naming its layer and block. Curves
// stay curves (centres, radii, bulges, knots); coordinates stay in the
// drawing's own units. Approximation, the placing of inserted blocks,
// scaling and the writing of map files come later.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"
#include "geometry/Geometry2D.h"
#include "io/FileWarnings.h"

// A value that does not convert, or a file that is no ASCII DXF.
ZEV_DECLARE_EXCEPTION(EACADFile_Read_Error, EDPSFile);

enum class TDxfEntityKind {
  Line,
  Polyline,
  LwPolyline,
  Text,
  MText,
  Point,
  Circle,
  Arc,
  Ellipse,
  Spline,
  Hatch,
  Insert
};

// Colour numbers of code 62.
constexpr int32_t DxfColorByBlock = 0;
constexpr int32_t DxfColorByLayer = 256;

struct TDxfEntity {
  TDxfEntityKind Kind = TDxfEntityKind::Line;
  // Index into TDxfRecords::Layers.
  int32_t Layer = 0;
  // Index into TDxfRecords::Blocks plus one; 0 for the ENTITIES section.
  int32_t Block = 0;
  int32_t Color = DxfColorByLayer;
  // Code 70 of polylines and splines (bit 1: closed; polylines 8: 3-D, 16
  // and 64: meshes; splines 2: periodic, 4: rational). Arc and ellipse edges
  // of a hatch: 1 when they run counterclockwise.
  int32_t Flags = 0;
  // LINE: start and end. Polylines: the vertices (2-D ones at their
  // elevation). Texts and POINT: the position. CIRCLE, ARC and ELLIPSE: the
  // centre. SPLINE: the control points. INSERT: the insertion point. HATCH:
  // its elevation as the Z of one point.
  std::vector<TPoint3D> Points;
  // Per vertex of a polyline, empty when no vertex has a bulge. A bulge is
  // the tangent of a quarter of the arc's included angle, positive
  // counterclockwise.
  std::vector<double> Bulges;
  // CIRCLE, ARC, INSERT and HATCH are given in the object coordinates of
  // this extrusion direction (see TDxfObjectAxes); the other kinds are
  // converted to world coordinates on reading.
  TPoint3D Extrusion{0, 0, 1};
  // CIRCLE and ARC: the radius; ARC: the angles in degrees, counterclockwise
  // from start to end. ELLIPSE: the end of the major axis relative to the
  // centre (in Axis), the minor to major ratio, and the start and end
  // parameters in radians (in StartAngle, EndAngle); an elliptic edge of a
  // hatch gives them in degrees.
  double Radius = 0;
  double StartAngle = 0;
  double EndAngle = 0;
  TPoint3D Axis{0, 0, 0};
  double Ratio = 1;
  // SPLINE: degree, knots, the weights of a rational one (else empty) and
  // the fit points.
  int32_t Degree = 0;
  std::vector<double> Knots;
  std::vector<double> Weights;
  std::vector<TPoint3D> FitPoints;
  // HATCH: the boundary paths. Each is a chain of edges: one LwPolyline
  // (with bulges, closed) for a polyline path, else Line, Arc, Ellipse and
  // Spline records in path order.
  std::vector<std::vector<TDxfEntity>> Boundaries;
  // INSERT: the block's name, the scale factors, the rotation (Rotation)
  // and the array of copies, columns along the rotated X axis.
  std::string BlockName;
  TPoint3D Scale{1, 1, 1};
  int32_t Columns = 1;
  int32_t Rows = 1;
  double ColumnSpacing = 0;
  double RowSpacing = 0;
  // Texts: the string as written (MTEXT chunks joined, formatting kept; see
  // PlainMText), nominal height, rotation in degrees, the alignment point of
  // a justified TEXT, and the justification: TEXT 72 + 73 * 16, MTEXT the
  // attachment point 1..9.
  std::string Text;
  double Height = 0;
  double Rotation = 0;
  TPoint3D Alignment{0, 0, 0};
  bool HasAlignment = false;
  int32_t Justification = 0;

  bool Closed() const { return (Flags & 1) != 0; }
};

struct TDxfBlock {
  std::string Name;
  // The point of the block that an insert puts at its insertion point.
  TPoint3D Base{0, 0, 0};
};

struct TDxfRecords {
  // $ACADVER as written ("AC1015") and its last two digits (15); 0 without it.
  std::string AcadVer;
  int32_t Version = 0;
  TPoint3D ExtMin{0, 0, 0};
  TPoint3D ExtMax{0, 0, 0};
  bool HasExtents = false;
  // $CECOLOR is BYLAYER.
  bool ColorByLayer = false;
  // Layer names in the order of their first entity; blocks in the order of
  // their definitions.
  std::vector<std::string> Layers;
  std::vector<TDxfBlock> Blocks;
  std::vector<TDxfEntity> Entities;
  TFileWarnings Warnings;
};

struct TDxfReadOptions {
  // Named in warnings and errors.
  std::string Source = "DXF file";
  // Percent of the text read, 0..100, called when it grows.
  std::function<void(int)> Progress;
};

// The arbitrary axis algorithm of the format: the axes of the object
// coordinate system whose Z axis is the extrusion direction N.
class TDxfObjectAxes {
public:
  explicit TDxfObjectAxes(const TPoint3D& n);
  TPoint3D ToWorld(const TPoint3D& p) const;
  // An angle in the object's plane as seen from above in the world.
  double WorldDegrees(double objectDegrees) const;
  // The world's own axes, or a direction of no length, which the format
  // does not define: nothing to convert.
  static bool IsWorld(const TPoint3D& n);

private:
  TPoint3D FX, FY, FZ;
};

// Reads the text of an ASCII DXF file (LF or CR LF line ends). Warnings are
// collected and written to the application log; a value that does not
// convert raises EACADFile_Read_Error naming its line.
TDxfRecords ReadDxfRecords(std::string_view text, const TDxfReadOptions& options = {});
// The same for a file; EDPSFileNotExists when it is missing, EInOutError
// when it cannot be read.
TDxfRecords ReadDxfFile(const std::filesystem::path& file, TDxfReadOptions options = {});

// Cheap identification: the first bytes of the file (Head) begin like ASCII
// DXF (optional comments, then a SECTION group); with no bytes given, the
// extension ".dxf" decides.
bool IsDxfFile(const std::filesystem::path& path, std::string_view head);

// A layer name as a part of a file name: never empty, no path separators,
// no "..", no control characters or characters that file systems reserve,
// at most 100 bytes. Different layers may meet on one name; the caller makes
// the names unique.
std::string LayerFileName(std::string_view layer);

// The text of an MTEXT value without its formatting codes: "{\fArial|b1;Road}"
// gives "Road", "\P" a line break, "\~" a space, "\S1^2;" "1/2", "\U+00B0"
// the character of that code (in UTF-8), "\\", "\{" and "\}" the character
// itself.
std::string PlainMText(std::string_view text);
