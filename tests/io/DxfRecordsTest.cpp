/*
 * Builds DXF text from code and value lines, passes it to ReadDxfRecords, ReadDxfFile, IsDxfFile,
 * PlainMText or LayerFileName, and checks the records that come back: header variables, entities
 * with their points, layers and blocks, and the warnings collected for skipped or damaged input.
 * The helpers in the anonymous namespace compose that text, so each test varies only the part it
 * is about. Entities wraps a body in an ENTITIES section followed by EOF, and Header prepends a
 * HEADER section that holds only $ACADVER. Coordinates and Xyz flatten points into vectors of
 * doubles, so a whole geometry compares in one EXPECT_EQ.
 */
#include "io/DxfRecords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "core/AppLog.h"
#include "core/StringUtils.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

// Code and value lines, one per item.
std::string Lines(std::initializer_list<std::string_view> items, std::string_view end = "\n") {
  // Each item is followed by end, so the text always ends with a terminator: Lines({"0", "EOF"})
  // gives "0\nEOF\n".
  std::string Text;
  // The parenthesised append yields Text, so the terminator goes right after its item in one
  // statement.
  for (std::string_view Item : items) (Text += Item) += end;
  return Text;
}

// An empty acadVer would still write $ACADVER with an empty value, so LwPolylineFlagsAndVersions
// leaves Header out entirely when it wants no version.
std::string Header(std::string_view acadVer) {
  return Lines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1"}) + std::string(acadVer) + "\n" +
         Lines({"0", "ENDSEC"});
}

// The reader sees a complete file unless the body itself is cut short.
std::string Entities(const std::string& body) {
  return Lines({"0", "SECTION", "2", "ENTITIES"}) + body + Lines({"0", "ENDSEC", "0", "EOF"});
}

// A LINE on layer ROADS with colour 3 from (1,2,3) to (4,5,6). Several tests append it after other
// records to check that what came before ended cleanly and that reading went on.
const std::string Line =
    Lines({"0", "LINE", "8", "ROADS", "62", "3", "10", "1", "20", "2", "30", "3", "11", "4", "21", "5", "31", "6"});

// By value: the packed point may lie unaligned inside a record.
std::vector<double> Xyz(TPoint3D p) { return {p.X, p.Y, p.Z}; }

// Every point contributes its x, y, z in order, so a two-point line gives six values and an entity
// without points gives an empty vector.
std::vector<double> Coordinates(const TDxfEntity& e) {
  std::vector<double> Out;
  for (const TPoint3D& P : e.Points) Out.insert(Out.end(), {P.X, P.Y, P.Z});
  return Out;
}

// An LWPOLYLINE on layer 0 with vertices (0,0), (1,0) and (1,1) at elevation 7 (code 38) and bulge
// 0.5 after the first vertex. Code 90 announces the true count 3, so no count warning arises, and
// flags goes to code 70 so callers can vary closure.
std::string LwPolyline(std::string_view flags) {
  return Lines({"0", "LWPOLYLINE", "100", "AcDbEntity", "8", "0", "100", "AcDbPolyline", "90", "3", "70"}) +
         std::string(flags) + "\n" +
         Lines({"38", "7", "10", "0", "20", "0", "42", "0.5", "10", "1", "20", "0", "10", "1", "20", "1"});
}

}  // namespace

// The 999 comment ahead of SECTION must be ignored; $EXTMIN and $EXTMAX come as 10/20/30 groups,
// and $CECOLOR 256 means colour by layer.
TEST(DxfRecords, HeaderVariables) {
  const std::string Text = Lines({"999", "written by hand",
                                  "0",   "SECTION",
                                  "2",   "HEADER",
                                  "9",   "$ACADVER",
                                  "1",   "AC1015",
                                  "9",   "$EXTMIN",
                                  "10",  "-1.5",
                                  "20",  "2",
                                  "30",  "0",
                                  "9",   "$EXTMAX",
                                  "10",  "100",
                                  "20",  "200.25",
                                  "30",  "9",
                                  "9",   "$CECOLOR",
                                  "62",  "256",
                                  "0",   "ENDSEC",
                                  "0",   "EOF"});
  const TDxfRecords R = ReadDxfRecords(Text);
  EXPECT_EQ(R.AcadVer, "AC1015");
  // AC1015 gives 15 and, below, AC1009 gives 9: the expected Version is the number after the AC10
  // prefix.
  EXPECT_EQ(R.Version, 15);
  EXPECT_TRUE(R.HasExtents);
  EXPECT_EQ(Xyz(R.ExtMin), (std::vector<double>{-1.5, 2, 0}));
  EXPECT_EQ(Xyz(R.ExtMax), (std::vector<double>{100, 200.25, 9}));
  EXPECT_TRUE(R.ColorByLayer);
  // gtest evaluates the streamed message only on failure, and only then is Items() non-empty, so
  // front() is never called on an empty list.
  EXPECT_TRUE(R.Warnings.Empty()) << R.Warnings.Items().front();

  EXPECT_EQ(ReadDxfRecords(Header("AC1009")).Version, 9);
  // Without $CECOLOR in the header, ColorByLayer stays false.
  EXPECT_FALSE(ReadDxfRecords(Header("AC1009")).ColorByLayer);
  // A file without a HEADER section reports version 0.
  EXPECT_EQ(ReadDxfRecords(Entities(Line)).Version, 0);
}

// CR LF and LF files, blank lines before codes and blanks around numbers
// read alike; a lone CR is no line end and is dropped from texts.
TEST(DxfRecords, LineEndsAndBlanks) {
  // Body is kept unwrapped so that the hand-padded file below can reuse it between its own section
  // lines.
  const std::string Body = Line + Lines({"0", "TEXT", "8", "T\rX", "10", " 1.0 ", "20", "2", "1", "a\rb"});
  const TDxfRecords Lf = ReadDxfRecords(Entities(Body));
  std::string Crlf;
  // Every LF becomes CR LF, including the one after each value, while the lone CRs inside "T\rX"
  // and "a\rb" stay as they are.
  for (const char C : Entities(Body)) (C == '\n' ? Crlf += "\r\n" : Crlf += C);
  const TDxfRecords WithCr = ReadDxfRecords(Crlf);
  // Leading blank lines, codes indented by two blanks, and a final EOF with no line end.
  const TDxfRecords Padded = ReadDxfRecords("\n\n  0\nSECTION\n\n  2\nENTITIES\n" + Body + "  0\nENDSEC\n  0\nEOF");
  // All three spellings of the same file must give identical records.
  for (const TDxfRecords* R : {&Lf, &WithCr, &Padded}) {
    ASSERT_EQ(R->Entities.size(), 2u);
    EXPECT_EQ(Coordinates(R->Entities[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(R->Entities[0].Color, 3);
    // The lone CR is removed from the layer name, so the second layer is TX; each layer is listed
    // once.
    EXPECT_EQ(R->Layers, (std::vector<std::string>{"ROADS", "TX"}));
    EXPECT_EQ(R->Entities[1].Text, "ab");
    EXPECT_EQ(R->Entities[1].Points[0].X, 1.0);
    EXPECT_TRUE(R->Warnings.Empty());
  }
}

// Lines and polylines keep file order across layers; layers are listed in
// the order of their first entity and entities point at them.
TEST(DxfRecords, LayersInOrderOfFirstEntity) {
  // In order: an open LWPOLYLINE on layer 0, Line on ROADS, a LINE with neither layer nor colour,
  // and a closed LWPOLYLINE on 0.
  const std::string Body =
      LwPolyline("0") + Line + Lines({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}) + LwPolyline("1");
  const TDxfRecords R = ReadDxfRecords(Entities(Body));
  // Layer 0 appears once although three entities lie on it.
  EXPECT_EQ(R.Layers, (std::vector<std::string>{"0", "ROADS"}));
  ASSERT_EQ(R.Entities.size(), 4u);
  // Each entity's Layer is an index into R.Layers: 0 is "0" and 1 is "ROADS".
  const std::vector<int32_t> Layers{R.Entities[0].Layer, R.Entities[1].Layer, R.Entities[2].Layer, R.Entities[3].Layer};
  // A LINE without code 8 lies on layer 0, as the format defines.
  EXPECT_EQ(Layers, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(R.Entities[1].Color, 3);
  // Without code 62 the colour is DxfColorByLayer.
  EXPECT_EQ(R.Entities[2].Color, DxfColorByLayer);
}

// LWPOLYLINE is read by its own codes in files of every version; bit 1 of
// code 70 closes it, whatever the other bits.
TEST(DxfRecords, LwPolylineFlagsAndVersions) {
  // The $ACADVER written before the entity (none when empty), the code 70 text, and whether the
  // result must be closed.
  struct TCase {
    std::string_view Version, Flags;
    bool Closed;
  };
  // 129 (128 + 1) is closed and 128 alone is open, so only the bit of value 1 decides; "3" in a
  // file without a header closes as well.
  for (const TCase& C : {TCase{"AC1009", "1", true}, TCase{"AC1015", "1", true}, TCase{"AC1015", "129", true},
                         TCase{"AC1015", "128", false}, TCase{"AC1015", "0", false}, TCase{"", "3", true}}) {
    SCOPED_TRACE(std::string(C.Version) + " flags " + std::string(C.Flags));
    const TDxfRecords R = ReadDxfRecords((C.Version.empty() ? "" : Header(C.Version)) + Entities(LwPolyline(C.Flags)));
    ASSERT_EQ(R.Entities.size(), 1u);
    const TDxfEntity& E = R.Entities[0];
    EXPECT_EQ(E.Kind, TDxfEntityKind::LwPolyline);
    EXPECT_EQ(E.Closed(), C.Closed);
    // Every vertex takes z = 7 from code 38.
    EXPECT_EQ(Coordinates(E), (std::vector<double>{0, 0, 7, 1, 0, 7, 1, 1, 7}));
    // One bulge per vertex; the vertices without code 42 get 0.
    EXPECT_EQ(E.Bulges, (std::vector<double>{0.5, 0, 0}));
  }
}

TEST(DxfRecords, LwPolylineCountThatDisagreesIsWarned) {
  // Code 90 claims a billion vertices while only one follows; the reader goes by the vertices
  // actually present and warns.
  const std::string Body = Lines({"0", "LWPOLYLINE", "90", "1000000000", "70", "0", "10", "1", "20", "2"});
  const TDxfRecords R = ReadDxfRecords(Entities(Body));
  ASSERT_EQ(R.Entities.size(), 1u);
  EXPECT_EQ(Coordinates(R.Entities[0]), (std::vector<double>{1, 2, 0}));
  // With no code 42 at all, Bulges stays empty instead of being filled with zeros as in the
  // three-vertex case.
  EXPECT_TRUE(R.Entities[0].Bulges.empty());
  EXPECT_TRUE(R.Warnings.Contains("LWPOLYLINE announces 1000000000 vertices and has 1")) << R.Warnings.Items()[0];
}

// Release 12 polylines: no subclass markers; the vertices end at SEQEND and
// what follows is read. A 3-D polyline keeps each vertex's z, a 2-D one lies
// at its elevation.
TEST(DxfRecords, PolylineVertices) {
  // A 2-D POLYLINE at elevation 12 (code 30), closed by flags 1, with bulge -1 on its first
  // vertex. Its SEQEND has its own layer line, which must be consumed.
  const std::string Flat = Lines({"0",  "POLYLINE", "8", "P",      "66", "1", "10", "0", "20", "0",      "30", "12",
                                  "70", "1",        "0", "VERTEX", "8",  "P", "10", "1", "20", "2",      "42", "-1",
                                  "0",  "VERTEX",   "8", "P",      "10", "3", "20", "4", "0",  "SEQEND", "8",  "P"});
  // A POLYLINE with flags 8 and subclass markers, whose vertices carry their own z. The second
  // vertex has no markers, so vertices are read with or without them.
  const std::string Solid = Lines({"0",   "POLYLINE",
                                   "100", "AcDbEntity",
                                   "8",   "Q",
                                   "100", "AcDb3dPolyline",
                                   "66",  "1",
                                   "70",  "8",
                                   "0",   "VERTEX",
                                   "100", "AcDbVertex",
                                   "100", "AcDb3dPolylineVertex",
                                   "10",  "5",
                                   "20",  "6",
                                   "30",  "7",
                                   "70",  "32",
                                   "0",   "VERTEX",
                                   "10",  "8",
                                   "20",  "9",
                                   "30",  "10",
                                   "70",  "32",
                                   "0",   "SEQEND"});
  // The Line after both polylines shows that reading resumes after each SEQEND.
  const TDxfRecords R = ReadDxfRecords(Header("AC1009") + Entities(Flat + Solid + Line));
  ASSERT_EQ(R.Entities.size(), 3u);
  const TDxfEntity& A = R.Entities[0];
  EXPECT_EQ(A.Kind, TDxfEntityKind::Polyline);
  EXPECT_TRUE(A.Closed());
  // Both vertices take z = 12 from the POLYLINE's code 30, since they have no code 30 of their
  // own.
  EXPECT_EQ(Coordinates(A), (std::vector<double>{1, 2, 12, 3, 4, 12}));
  // The second vertex lacks code 42, so its bulge is 0.
  EXPECT_EQ(A.Bulges, (std::vector<double>{-1, 0}));
  const TDxfEntity& B = R.Entities[1];
  EXPECT_EQ(B.Flags, 8);
  // Flags 8 lacks the bit of value 1, so this polyline is open.
  EXPECT_FALSE(B.Closed());
  EXPECT_EQ(Coordinates(B), (std::vector<double>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(R.Entities[2].Kind, TDxfEntityKind::Line);
  EXPECT_EQ(R.Layers, (std::vector<std::string>{"P", "Q", "ROADS"}));
  EXPECT_TRUE(R.Warnings.Empty());
}

// A polyline whose SEQEND is missing ends at the next entity, which is kept;
// mesh face records and spline frame points are no vertices.
TEST(DxfRecords, PolylineWithoutSeqendAndMeshRecords) {
  // Flags 64 on the POLYLINE; its VERTEX records carry flags 192, then 128 with code 71, then 16.
  // Only the first becomes a point, as the expected {1, 1, 1} shows. No SEQEND follows, so the
  // next LINE ends the polyline.
  const std::string Mesh = Lines({"0",  "POLYLINE", "70",  "64",     "0",      "VERTEX", "10", "1",  "20", "1",  "30",
                                  "1",  "70",       "192", "0",      "VERTEX", "10",     "0",  "20", "0",  "70", "128",
                                  "71", "1",        "0",   "VERTEX", "10",     "2",      "20", "2",  "70", "16"});
  const TDxfRecords R = ReadDxfRecords(Entities(Mesh + Line));
  ASSERT_EQ(R.Entities.size(), 2u);
  EXPECT_EQ(Coordinates(R.Entities[0]), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(R.Entities[1].Kind, TDxfEntityKind::Line);
  // Exactly one warning, for the missing SEQEND; dropping the other vertex records is not warned.
  ASSERT_EQ(R.Warnings.Count(), 1u);
  EXPECT_TRUE(R.Warnings.Contains("POLYLINE without SEQEND")) << R.Warnings.Items()[0];
}

// Points of 2-D entities are given in the object coordinate system of their
// extrusion direction (the format's arbitrary axis algorithm); lines, 3-D
// polylines and MTEXT are in world coordinates already.
TEST(DxfRecords, ObjectCoordinatesBecomeWorldCoordinates) {
  // The entity text, its expected world points flattened, and the expected rotation in degrees.
  struct TCase {
    std::string Entity;
    std::vector<double> World;
    double Rotation;
  };
  // Extrusion (0,0,-1) gives object axes x = (-1,0,0) and y = (0,1,0), so OCS point (1,2) at
  // elevation 3 becomes world (-1,2,-3).
  const std::string Mirror = Lines({"210", "0", "220", "0", "230", "-1"});
  // With extrusion (1,0,0) the object x axis is (0,1,0) and y is (0,0,1), so (1,2) at elevation 3
  // gives 1·(0,1,0) + 2·(0,0,1) + 3·(1,0,0) = (3,1,2). Extrusion (0,0,2) is normalised to (0,0,1)
  // and changes nothing. A TEXT angle of 30 under the mirror points along (-cos 30, sin 30), which
  // is 150 degrees.
  const TCase Cases[] = {
      {Lines({"0", "LWPOLYLINE", "38", "3", "10", "1", "20", "2"}) + Mirror, {-1, 2, -3}, 0},
      {Lines({"0", "LWPOLYLINE", "38", "3", "10", "1", "20", "2", "210", "1", "220", "0", "230", "0"}), {3, 1, 2}, 0},
      {Lines({"0", "LWPOLYLINE", "38", "3", "10", "1", "20", "2", "210", "0", "220", "0", "230", "2"}), {1, 2, 3}, 0},
      {Lines({"0", "POLYLINE", "30", "3"}) + Mirror + Lines({"0", "VERTEX", "10", "1", "20", "2", "0", "SEQEND"}),
       {-1, 2, -3},
       0},
      {Lines({"0", "POLYLINE", "70", "8"}) + Mirror +
           Lines({"0", "VERTEX", "10", "1", "20", "2", "30", "3", "0", "SEQEND"}),
       {1, 2, 3},
       0},
      {Lines({"0", "TEXT", "10", "1", "20", "2", "30", "3", "50", "30", "1", "t"}) + Mirror, {-1, 2, -3}, 150},
      {Lines({"0", "MTEXT", "10", "1", "20", "2", "30", "3", "50", "30", "1", "t"}) + Mirror, {1, 2, 3}, 30},
      {Lines({"0", "LINE", "10", "1", "20", "2", "30", "3", "11", "1", "21", "2", "31", "3"}) + Mirror,
       {1, 2, 3, 1, 2, 3},
       0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Entity);
    const TDxfRecords R = ReadDxfRecords(Entities(C.Entity));
    ASSERT_EQ(R.Entities.size(), 1u);
    const std::vector<double> Got = Coordinates(R.Entities[0]);
    ASSERT_EQ(Got.size(), C.World.size());
    // The axis products round, so points compare within a tolerance.
    for (size_t I = 0; I < Got.size(); ++I) EXPECT_NEAR(Got[I], C.World[I], 1e-12) << I;
    EXPECT_NEAR(R.Entities[0].Rotation, C.Rotation, 1e-9);
  }
}

// The TEXT has two AcDbText markers, a leading blank in its text, an alignment point 11/21/31, and
// justifications 72 = 1 and 73 = 2. The MTEXT splits its text into a code 3 chunk and a closing
// code 1, and gives its direction as the vector 11/21/31 rather than as an angle.
TEST(DxfRecords, TextAndMText) {
  const std::string Body = Lines({"0",  "TEXT", "100", "AcDbText", "8",  "LBL",      "10",  "10",       "20", "20",
                                  "30", "1",    "40",  "2.5",      "1",  " Main St", "50",  "45",       "72", "1",
                                  "11", "12",   "21",  "22",       "31", "1",        "100", "AcDbText", "73", "2"}) +
                           Lines({"0",  "MTEXT",
                                  "8",  "LBL",
                                  "10", "5",
                                  "20", "6",
                                  "40", "3",
                                  "71", "5",
                                  "3",  "first chunk ",
                                  "1",  "{\\fArial|b1;last}",
                                  "11", "0",
                                  "21", "1",
                                  "31", "0"});
  const TDxfRecords R = ReadDxfRecords(Entities(Body));
  ASSERT_EQ(R.Entities.size(), 2u);
  const TDxfEntity& T = R.Entities[0];
  EXPECT_EQ(T.Kind, TDxfEntityKind::Text);
  // The leading blank of the text is kept.
  EXPECT_EQ(T.Text, " Main St");
  EXPECT_EQ(Coordinates(T), (std::vector<double>{10, 20, 1}));
  EXPECT_EQ(T.Height, 2.5);
  EXPECT_EQ(T.Rotation, 45);
  EXPECT_TRUE(T.HasAlignment);
  EXPECT_EQ(Xyz(T.Alignment), (std::vector<double>{12, 22, 1}));
  // Justification packs code 72 plus 16 times code 73: 1 + 2·16 = 33.
  EXPECT_EQ(T.Justification, 1 + 2 * 16);
  const TDxfEntity& M = R.Entities[1];
  EXPECT_EQ(M.Kind, TDxfEntityKind::MText);
  // Code 3 chunks come first and the code 1 tail follows, joined as written with the format codes
  // still in place.
  EXPECT_EQ(M.Text, "first chunk {\\fArial|b1;last}");
  EXPECT_EQ(PlainMText(M.Text), "first chunk last");
  EXPECT_EQ(M.Height, 3);
  // Direction (0,1,0) gives 90 degrees; it is computed, so it is compared as a double.
  EXPECT_DOUBLE_EQ(M.Rotation, 90);
  EXPECT_EQ(M.Justification, 5);
  // In MTEXT, code 11 is a direction, so no alignment point is set.
  EXPECT_FALSE(M.HasAlignment);
}

TEST(DxfRecords, PlainMText) {
  // Braces and the codes \f, \A, \H and \Q vanish up to their semicolon; \P becomes a newline and
  // \~ a blank; \\, \{ and \} stay as characters; \L, \l, \O and \o vanish. A code cut off by the
  // end is dropped, while a trailing lone backslash is kept. \S1^2; becomes 1/2, \U+hhhh becomes
  // the UTF-8 character, and a \U+ with too few digits loses only its backslash.
  const std::pair<std::string_view, std::string_view> Cases[] = {
      {"{\\fArial|b0|i0|c0|p34;Hello}", "Hello"},
      {"\\A1;\\H2.5x;Two\\Plines", "Two\nlines"},
      {"a\\~b \\\\ \\{c\\}", "a b \\ {c}"},
      {"\\Lunder\\l \\Oover\\o", "under over"},
      {"plain", "plain"},
      {"cut \\fArial", "cut "},
      {"ends with \\", "ends with \\"},
      {"\\S1^2; in, 3\\U+00B0 \\U+4e2d", "1/2 in, 3\u00b0 \u4e2d"},
      {"\\U+12 and \\Q15;slant", "U+12 and slant"},
  };
  for (const auto& [Raw, Plain] : Cases) EXPECT_EQ(PlainMText(Raw), Plain) << Raw;
}

// Entities inside block definitions name their block, which keeps its base
// point; the BLOCK and ENDBLK records themselves are no entities.
TEST(DxfRecords, BlockEntities) {
  // A BLOCKS section with block DOOR based at (5,-2,1) that holds a copy of Line; another copy
  // follows in ENTITIES. The file has no header.
  const std::string Blocks = Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "DOOR", "70", "0", "10",
                                    "5", "20", "-2", "30", "1"}) +
                             Line + Lines({"0", "ENDBLK", "0", "ENDSEC"});
  const TDxfRecords R = ReadDxfRecords(Blocks + Entities(Line));
  ASSERT_EQ(R.Blocks.size(), 1u);
  EXPECT_EQ(R.Blocks[0].Name, "DOOR");
  EXPECT_EQ(Xyz(R.Blocks[0].Base), (std::vector<double>{5, -2, 1}));
  ASSERT_EQ(R.Entities.size(), 2u);
  // Block is 1 for the entity inside DOOR, the first entry of Blocks, and 0 for the entity outside
  // any block.
  EXPECT_EQ(R.Entities[0].Block, 1);
  EXPECT_EQ(R.Entities[1].Block, 0);
  EXPECT_TRUE(R.Warnings.Empty());
}

// POINT, CIRCLE, ARC, ELLIPSE, SPLINE and INSERT as the format writes them;
// circles, arcs and inserts keep their object coordinates and extrusion.
TEST(DxfRecords, CurvesPointsAndInserts) {
  // The ARC has no extrusion and the CIRCLE has a mirrored one. The SPLINE gives degree 2 (71),
  // six knots (72) and three control points (73), followed by one fit point under code 11. The
  // INSERT with 66 = 1 is followed by an ATTRIB and a SEQEND.
  const std::string Body =
      Lines({"0", "POINT", "8", "P", "10", "1", "20", "2", "30", "3"}) +
      Lines({"0", "CIRCLE", "8", "C", "10", "4", "20", "5", "30", "0", "40", "2.5", "210", "0", "220", "0", "230",
             "-1"}) +
      Lines({"0", "ARC", "8", "C", "10", "0", "20", "0", "40", "1", "50", "30", "51", "120"}) +
      Lines({"0", "ELLIPSE", "8", "E",  "10", "1",  "20",  "1",  "30", "0",  "11",
             "3", "21",      "0", "31", "0",  "40", "0.5", "41", "0",  "42", "3.14159"}) +
      Lines({"0",  "SPLINE", "8",  "S",  "70", "8",  "71", "2",  "72", "6",  "73", "3",  "74", "0",  "40", "0",  "40",
             "0",  "40",     "0",  "40", "1",  "40", "1",  "40", "1",  "10", "0",  "20", "0",  "30", "0",  "10", "1",
             "20", "2",      "30", "0",  "10", "2",  "20", "0",  "30", "0",  "11", "9",  "21", "8",  "31", "0"}) +
      Lines({"0",  "INSERT", "8",  "I", "66", "1",  "2",  "DOOR", "10", "10", "20", "20", "30", "0",
             "41", "2",      "42", "3", "50", "90", "70", "2",    "71", "3",  "44", "5",  "45", "6"}) +
      Lines({"0", "ATTRIB", "1", "x", "0", "SEQEND"});
  const TDxfRecords R = ReadDxfRecords(Entities(Body));
  // The ATTRIB and the SEQEND after the INSERT are not counted as entities.
  ASSERT_EQ(R.Entities.size(), 6u);
  const TDxfEntity &Point = R.Entities[0], &Circle = R.Entities[1], &Arc = R.Entities[2], &Ellipse = R.Entities[3],
                   &Spline = R.Entities[4], &Insert = R.Entities[5];
  EXPECT_EQ(Point.Kind, TDxfEntityKind::Point);
  EXPECT_EQ(Coordinates(Point), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Circle.Kind, TDxfEntityKind::Circle);
  // The centre stays at (4,5,0) in object coordinates despite the mirrored extrusion, unlike the
  // 2-D polylines and TEXT above.
  EXPECT_EQ(Coordinates(Circle), (std::vector<double>{4, 5, 0}));
  EXPECT_EQ(Circle.Radius, 2.5);
  EXPECT_EQ(Xyz(Circle.Extrusion), (std::vector<double>{0, 0, -1}));
  EXPECT_EQ(Arc.Kind, TDxfEntityKind::Arc);
  EXPECT_EQ(Arc.StartAngle, 30);
  EXPECT_EQ(Arc.EndAngle, 120);
  EXPECT_EQ(Ellipse.Kind, TDxfEntityKind::Ellipse);
  EXPECT_EQ(Xyz(Ellipse.Axis), (std::vector<double>{3, 0, 0}));
  EXPECT_EQ(Ellipse.Ratio, 0.5);
  // The ELLIPSE's code 42 lands in EndAngle unchanged.
  EXPECT_EQ(Ellipse.EndAngle, 3.14159);
  EXPECT_EQ(Spline.Kind, TDxfEntityKind::Spline);
  EXPECT_EQ(Spline.Degree, 2);
  EXPECT_EQ(Spline.Knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(Coordinates(Spline), (std::vector<double>{0, 0, 0, 1, 2, 0, 2, 0, 0}));
  ASSERT_EQ(Spline.FitPoints.size(), 1u);
  EXPECT_EQ(Xyz(Spline.FitPoints[0]), (std::vector<double>{9, 8, 0}));
  EXPECT_EQ(Insert.Kind, TDxfEntityKind::Insert);
  EXPECT_EQ(Insert.BlockName, "DOOR");
  EXPECT_EQ(Coordinates(Insert), (std::vector<double>{10, 20, 0}));
  // Without code 43 the z scale is 1.
  EXPECT_EQ(Xyz(Insert.Scale), (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(Insert.Rotation, 90);
  // Codes 70 and 71 give the column and row counts, and codes 44 and 45 give their spacings.
  EXPECT_EQ(std::vector<double>({double(Insert.Columns), double(Insert.Rows), Insert.ColumnSpacing, Insert.RowSpacing}),
            (std::vector<double>{2, 3, 5, 6}));
  EXPECT_TRUE(R.Warnings.Contains("1 ATTRIB entities skipped"));
}

// Hatch boundaries: a polyline path with a bulge and an edge path of a
// line, a clockwise arc, an elliptic arc and a spline, then seed points,
// which are no vertices.
TEST(DxfRecords, HatchBoundaryPaths) {
  // A SOLID hatch at elevation 2 with two paths (91 = 2). The path of type 7 is read as a polyline
  // path: it has bulges (72 = 1), is closed (73 = 1) and has three vertices with a bulge on the
  // first. The path of type 1 holds four edges: a line, an arc with 73 = 0, an elliptic arc with
  // major axis 11/21 and ratio 0.5, and a spline with four knots and two control points. Codes 97
  // and 330 and the seed points under 98 follow.
  const std::string Hatch =
      Lines({"0",   "HATCH", "8",   "H", "10", "0",     "20", "0", "30", "2", "210", "0",
             "220", "0",     "230", "1", "2",  "SOLID", "70", "1", "71", "0", "91",  "2"}) +
      Lines({"92", "7", "72", "1", "73", "1", "93", "3", "10", "0", "20", "0",
             "42", "1", "10", "4", "20", "0", "10", "4", "20", "4", "97", "0"}) +
      Lines({"92", "1", "93", "4", "72", "1", "10", "1",   "20", "1",   "11", "2",  "21", "1", "72",  "2",
             "10", "2", "20", "2", "40", "1", "50", "270", "51", "180", "73", "0",  "72", "3", "10",  "1",
             "20", "2", "11", "1", "21", "0", "40", "0.5", "50", "0",   "51", "90", "73", "1", "72",  "4",
             "94", "1", "73", "0", "74", "0", "95", "4",   "96", "2",   "40", "0",  "40", "0", "40",  "1",
             "40", "1", "10", "1", "20", "3", "10", "1",   "20", "1",   "97", "0",  "97", "1", "330", "2F"}) +
      Lines({"75", "1", "76", "1", "98", "1", "10", "99", "20", "99"});
  const TDxfRecords R = ReadDxfRecords(Entities(Hatch + Line));
  ASSERT_EQ(R.Entities.size(), 2u) << (R.Warnings.Empty() ? "" : R.Warnings.Items()[0]);
  const TDxfEntity& H = R.Entities[0];
  EXPECT_EQ(H.Kind, TDxfEntityKind::Hatch);
  // The hatch's point is its elevation point, while the ring below keeps z 0.
  EXPECT_EQ(Coordinates(H), (std::vector<double>{0, 0, 2}));
  ASSERT_EQ(H.Boundaries.size(), 2u);
  ASSERT_EQ(H.Boundaries[0].size(), 1u);
  const TDxfEntity& Ring = H.Boundaries[0][0];
  EXPECT_EQ(Ring.Kind, TDxfEntityKind::LwPolyline);
  EXPECT_TRUE(Ring.Closed());
  EXPECT_EQ(Coordinates(Ring), (std::vector<double>{0, 0, 0, 4, 0, 0, 4, 4, 0}));
  EXPECT_EQ(Ring.Bulges, (std::vector<double>{1, 0, 0}));
  const std::vector<TDxfEntity>& Edges = H.Boundaries[1];
  ASSERT_EQ(Edges.size(), 4u);
  EXPECT_EQ(Edges[0].Kind, TDxfEntityKind::Line);
  EXPECT_EQ(Coordinates(Edges[0]), (std::vector<double>{1, 1, 0, 2, 1, 0}));
  EXPECT_EQ(Edges[1].Kind, TDxfEntityKind::Arc);
  // The arc keeps its angles 270 and 180 as written, and Flags 0 records code 73 = 0.
  EXPECT_EQ(std::vector<double>({Edges[1].Radius, Edges[1].StartAngle, Edges[1].EndAngle, double(Edges[1].Flags)}),
            (std::vector<double>{1, 270, 180, 0}));
  EXPECT_EQ(Edges[2].Kind, TDxfEntityKind::Ellipse);
  EXPECT_EQ(Xyz(Edges[2].Axis), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(Edges[2].EndAngle, 90);
  EXPECT_EQ(Edges[3].Kind, TDxfEntityKind::Spline);
  // The 97 and 330 groups after the spline, and the seed point 99,99, add no control points.
  EXPECT_EQ(Edges[3].Knots, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(Coordinates(Edges[3]), (std::vector<double>{1, 3, 0, 1, 1, 0}));
  // The LINE after the seed points shows that the hatch ended where it should.
  EXPECT_EQ(R.Entities[1].Kind, TDxfEntityKind::Line);
  EXPECT_TRUE(R.Warnings.Empty()) << R.Warnings.Items()[0];
}

// One warning per kind that is not imported, with its count, in the result
// and in the application log.
TEST(DxfRecords, UnsupportedEntitiesAreCountedPerKind) {
  // The log is redirected into a temporary folder so that its text can be read back.
  const TTempDir Folder;
  const std::string SavedLog = AppLog().FileName;
  AppLog().FileName = (Folder.Path() / "debug.log").string();
  // Values of skipped kinds are not converted.
  const std::string Solid = Lines({"0", "SOLID", "8", "0", "62", "red", "10", "1", "20", "1", "40", "5,5"});
  const std::string Face = Lines({"0", "3DFACE", "10", "x"});
  // The second argument names the file, which prefixes every warning. The three SOLIDs around the
  // one LINE are counted into a single warning, and SOLID, seen first, is listed before 3DFACE.
  const TDxfRecords R = ReadDxfRecords(Entities(Solid + Line + Solid + Face + Solid), {"plan.dxf", {}});
  // The log is restored before any check, so a failing expectation cannot leave it redirected.
  AppLog().FileName = SavedLog;

  EXPECT_EQ(R.Entities.size(), 1u);
  EXPECT_EQ(R.Warnings.Items(),
            (std::vector<std::string>{"plan.dxf: 3 SOLID entities skipped: this kind is not imported",
                                      "plan.dxf: 1 3DFACE entities skipped: this kind is not imported"}));
  std::ifstream In(Folder.Path() / "debug.log");
  std::stringstream Log;
  Log << In.rdbuf();
  EXPECT_NE(Log.str().find("3 SOLID entities skipped"), std::string::npos) << Log.str();
}

TEST(DxfRecords, ConversionErrorsNameTheLine) {
  struct TCase {
    std::string Body;
    std::string Message;
  };
  // The value lines are counted from the first line of the file (line 1).
  const TCase Cases[] = {
      {Lines({"0", "LINE", "10", "1,5"}),
       "Invalid Floating point conversion\r\nError occured at or near line number 8"},
      {Lines({"0", "LWPOLYLINE", "70", "one"}), "Invalid Integer conversion\r\nError occured at or near line number 8"},
      {Lines({"0", "LINE", "8", "0", "62", "7.5"}),
       "Invalid Integer conversion\r\nError occured at or near line number 10"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(RaisedMessage<EACADFile_Read_Error>([&] { ReadDxfRecords(Entities(C.Body)); }), C.Message);
  // A binary DXF signature is refused with a message that mentions binary.
  EXPECT_NE(RaisedMessage<EACADFile_Read_Error>([] { ReadDxfRecords("AutoCAD Binary DXF\r\n\x1a"); }).find("binary"),
            std::string::npos);
}

// What the file does not finish is dropped with a warning, never read past.
TEST(DxfRecords, DamagedFiles) {
  // The input text, how many entities must survive, and a text that one of the warnings must
  // contain.
  struct TCase {
    std::string Text;
    size_t Entities;
    std::string_view Warning;
  };
  const TCase Cases[] = {
      {Lines({"0", "SECTION", "2", "ENTITIES"}) + Line + Lines({"0", "LINE", "10", "1"}), 1, "LINE cut off by the end"},
      {Lines({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "1"}), 0,
       "POLYLINE cut off by the end"},
      // The entity that the bad code line interrupts goes too.
      {Lines({"0", "SECTION", "2", "ENTITIES"}) + Line + "garbage\n" + Line, 0, "no group code"},
      // Warnings name the line of the entity's name.
      {Entities(Lines({"0", "LINE", "10", "1", "20", "1"})), 0,
       "DXF file(6): LINE without its two end points: skipped"},
      {Entities(Lines({"0", "TEXT", "1", "no place"})), 0, "TEXT without an insertion point"},
      {Entities(Lines({"0", "POLYLINE", "0", "SEQEND"})), 0, "POLYLINE without vertices"},
      {Lines({"0", "LINE", "10", "1"}), 0, "no SECTION"},
      {"", 0, "no SECTION"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const TDxfRecords R = ReadDxfRecords(C.Text);
    EXPECT_EQ(R.Entities.size(), C.Entities);
    // Contains matches a part of a warning, so the file prefix and the line number need not be
    // spelled out.
    EXPECT_TRUE(R.Warnings.Contains(C.Warning)) << (R.Warnings.Empty() ? "" : R.Warnings.Items()[0]);
  }
}

TEST(DxfRecords, ProgressGrowsToHundred) {
  std::string Body;
  // 5000 copies of Line make the file long enough for several progress reports.
  for (int I = 0; I < 5000; ++I) Body += Line;
  std::vector<int> Seen;
  TDxfReadOptions Options;
  Options.Progress = [&](int p) { Seen.push_back(p); };
  const TDxfRecords R = ReadDxfRecords(Entities(Body), Options);
  EXPECT_EQ(R.Entities.size(), 5000u);
  ASSERT_GE(Seen.size(), 3u);
  // Sorted with no equal neighbours: the reports strictly increase and no value is repeated.
  EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
  EXPECT_EQ(std::adjacent_find(Seen.begin(), Seen.end()), Seen.end());
  EXPECT_EQ(Seen.back(), 100);
}

TEST(DxfRecords, ReadsFiles) {
  const TTempDir Folder;
  // An upper-case extension is read like any other.
  const auto File = Folder.WriteFile("site.DXF", Entities(Line));
  const TDxfRecords R = ReadDxfFile(File);
  ASSERT_EQ(R.Entities.size(), 1u);
  // A missing file throws EDPSFileNotExists instead of returning empty records.
  EXPECT_THROW(ReadDxfFile(Folder.Path() / "missing.dxf"), EDPSFileNotExists);
}

TEST(DxfRecords, IsDxfFile) {
  struct TCase {
    std::string_view Path, Head;
    bool Dxf;
  };
  // An empty head decides by the .dxf extension in any letter case. A non-empty head decides
  // alone: 0 SECTION, after blank lines or a 999 comment, makes even a .txt file a DXF file, while
  // a binary signature, another format's header, an entity with no SECTION, or only blank lines
  // are refused even under .dxf.
  const TCase Cases[] = {
      {"a.dxf", "", true},
      {"A.DXF", "", true},
      {"a.mif", "", false},
      {"a.txt", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", true},
      {"a.dxf", "999\ncomment\n0\nSECTION\n", true},
      {"a.dxf", "\n\n0\nSECTION", true},
      {"a.dxf", "AutoCAD Binary DXF\r\n\x1a", false},
      {"a.dxf", "Version 300\nCharset \"WindowsLatin1\"\n", false},
      {"a.dxf", "0\nLINE\n", false},
      {"a.dxf", "\n\n", false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(IsDxfFile(C.Path, C.Head), C.Dxf) << C.Path << " " << C.Head;
}

TEST(DxfRecords, LayerFileName) {
  // Separators, characters not allowed in file names and control characters such as tab and DEL
  // become _; the dots of .. and a leading dot become _; a trailing blank becomes _; an empty name
  // becomes _; other dots and non-ASCII UTF-8 stay.
  const std::pair<std::string_view, std::string_view> Cases[] = {
      {"ROADS", "ROADS"},
      {"", "_"},
      {"..", "__"},
      {"../../etc/passwd", "______etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {"x:y*z?\"<>|", "x_y_z_____"},
      {"tab\there\x7f", "tab_here_"},
      {".hidden", "_hidden"},
      {"trail. ", "trail._"},
      {"v1.2", "v1.2"},
      {"Straße", "Straße"},
  };
  for (const auto& [Layer, File] : Cases) EXPECT_EQ(LayerFileName(Layer), File) << Layer;
  const std::string Long(300, 'x');
  // Names are cut to at most 100 bytes.
  EXPECT_EQ(LayerFileName(Long).size(), 100u);
  // A cut never splits a character.
  std::string Wide;
  for (int I = 0; I < 60; ++I) Wide += "ß";
  // Each ß takes two bytes, so 60 of them are 120 bytes and a cut at 100 ends between two
  // characters.
  EXPECT_EQ(LayerFileName(Wide).size(), 100u);
  // Dropping the first byte leaves a lone continuation byte and shifts every boundary by one, so
  // 100 bytes would split a ß and the result stops at 99.
  EXPECT_EQ(LayerFileName(Wide.substr(1)).size(), 99u);
}
