/*
 * Tests terrain features and terrain classes. Each class gets a display colour from the first
 * feature whose name appears in the class name; if no feature matches, or the matching feature has
 * no colours, it gets a palette colour that is the same for the same name. The tests also cover
 * loading class lists from text files, the streamed form of groups and managers, merge modes, and
 * the manager's tree, menu and window hook. SetUp swaps the global feature list for forest, water
 * and sand, and TearDown puts the saved list back. So any test that uses TerrainFeatures() sees
 * only those three features.
 */
#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/Stream.h"
#include "document/ItemMenu.h"
#include "document/MemoryTree.h"
#include "document/TerrainFeatures.h"
#include "document/TerrainManager.h"
#include "document/TestItems.h"
#include "document/TestLog.h"
#include "document/zirORIDataBase.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Colours outside the palette, so a feature's colour is told apart from a
// picked one.
constexpr uint32_t Forest1 = 0x010101, Forest2 = 0x020202, Forest3 = 0x030303, Water = 0x040404;

// Scans the whole palette. A colour found here came from the palette, not from one of the test
// features.
bool IsPaletteColor(uint32_t color) {
  for (int i = 0; i < TerrainPaletteCount(); ++i)
    if (TerrainPaletteColor(i) == color) return true;
  return false;
}

// The built-in terrain kinds, a small feature list in place of the global
// one (restored afterwards) and a manager under a test root.
class TerrainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registers the built-in kinds only when none exist yet, so the registration done by the first
    // test is reused by the rest.
    if (TzirORIDataBase::TerrainKindCount() == 0) RegisterBuiltInCategoriesAndTerrains();
    // Copies the global list before clearing it. TearDown assigns the copy back, so the three test
    // features do not carry over into other tests.
    FSaved.Assign(TerrainFeatures());
    TTerrainFeatures& features = TerrainFeatures();
    features.Clear();
    features.Add(
        std::make_unique<TFeatureColors>("forest", std::initializer_list<uint32_t>{Forest1, Forest2, Forest3}));
    features.Add(std::make_unique<TFeatureColors>("water", std::initializer_list<uint32_t>{Water}));
    // A feature with no colours. Classes that name it fall back to a palette colour, as the "sand
    // dunes" case checks.
    features.Add(std::make_unique<TFeatureColors>("sand", std::initializer_list<uint32_t>{}));
    // The manager comes with a Clutter group (kind 0) and a Vector group (kind 1), as the hook
    // test checks.
    Manager = NewItem<TdgtTerrainManager>(Root.get());
  }
  void TearDown() override { TerrainFeatures().Assign(FSaved); }

  // Dereferences without a check. GroupOfKind returns nullptr for a kind that has no group, such
  // as kind 7.
  TdgtTerrains& Clutter() { return *Manager->GroupOfKind(0); }

  // Classifies the class against the current features, using the group's kind, before adding it.
  // The class therefore has its feature colour when it enters the group. Returns the index that
  // the group's AddClass gives.
  int AddClass(TdgtTerrains& group, const std::string& name, int16_t code) {
    auto cls = group.NewClass();
    cls->SetName(name);
    cls->SetClassCode(code);
    cls->Classify(TerrainFeatures(), group.TerrainKind());
    return group.AddClass(std::move(cls));
  }

  // Deleted classes stay in the group and are counted by Count, so they are filtered out here.
  std::vector<std::string> LiveNames(TdgtTerrains& group) {
    std::vector<std::string> names;
    for (int i = 0; i < group.Count(); ++i)
      if (!group.Classes(i).IsDeleted()) names.push_back(group.Classes(i).Name());
    return names;
  }

  TTempDir Dir;
  // Declared before Manager, so it is destroyed after the manager it owns.
  std::unique_ptr<TTestRoot> Root = NewItem<TTestRoot>(nullptr);
  std::unique_ptr<TdgtTerrainManager> Manager;

private:
  TTerrainFeatures FSaved;
};

// The expected names give both the count and the order of the default features.
TEST(TerrainFeatures, DefaultsAreTenFeaturesOfTwoToFourPaletteColoursPickedByName) {
  TTerrainFeatures features;
  const std::vector<std::string> expected = {"green", "wet",   "steet", "forest", "sea",
                                             "park",  "ocean", "land",  "water",  "building"};
  ASSERT_EQ(features.Count(), 10);
  // A second default list, built separately, must hold the same colours for each feature.
  TTerrainFeatures again;
  std::set<uint32_t> used;
  for (int i = 0; i < features.Count(); ++i) {
    const TFeatureColors& feature = features.Items(i);
    EXPECT_EQ(feature.Name, expected[static_cast<size_t>(i)]);
    EXPECT_GE(feature.Colors.Count(), 2);
    EXPECT_LE(feature.Colors.Count(), 4);
    for (int32_t color : feature.Colors.List()) {
      EXPECT_TRUE(IsPaletteColor(static_cast<uint32_t>(color)));
      used.insert(static_cast<uint32_t>(color));
    }
    // Another list, as another run would make it, holds the same colours.
    EXPECT_EQ(std::vector<int32_t>(feature.Colors.List().begin(), feature.Colors.List().end()),
              std::vector<int32_t>(again.Items(i).Colors.List().begin(), again.Items(i).Colors.List().end()));
  }
  // Ten features that share only a few colours would leave 8 or fewer distinct colours and fail
  // here.
  EXPECT_GT(used.size(), 8u) << "the features must not share a few colours";
}

// Names are spread over the whole palette, and the palette keeps clear of
// the reds, yellows and greens that drive-test legends use.
TEST(TerrainFeatures, PickedColoursCoverThePaletteAndAvoidLegendColours) {
  // With no features, no name matches one, so ColorForClass uses the palette for every name.
  TTerrainFeatures none;
  none.Clear();
  std::map<uint32_t, int> counts;
  // 200 names per palette colour. The bounds 140 and 260 allow 60 either way around that average.
  const int names = TerrainPaletteCount() * 200;
  for (int i = 0; i < names; ++i) ++counts[none.ColorForClass("class " + std::to_string(i))];
  // The map's size equals the palette count, so every palette colour was picked at least once.
  ASSERT_EQ(counts.size(), static_cast<size_t>(TerrainPaletteCount()));
  for (const auto& [color, count] : counts) {
    EXPECT_GT(count, 140) << std::hex << color;
    EXPECT_LT(count, 260) << std::hex << color;
  }
  // Windows colour values of legend ramps: red, orange, yellow, yellow-green,
  // greens, azure, amber and dark red.
  const uint32_t legend[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80, 0x00A000,
                             0xFF8000, 0x00C000, 0x00C0FF, 0x0000C0, 0x00FF00};
  for (int i = 0; i < TerrainPaletteCount(); ++i)
    for (const uint32_t ramp : legend) {
      // The colour value is unpacked with red in the low byte, green in the middle byte and blue
      // in the high byte.
      const QColor a(TerrainPaletteColor(i) & 0xFF, (TerrainPaletteColor(i) >> 8) & 0xFF, TerrainPaletteColor(i) >> 16);
      const QColor b(ramp & 0xFF, (ramp >> 8) & 0xFF, ramp >> 16);
      const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
      // The squared RGB distance must be at least 75². For example, a difference of 40 in each
      // channel gives 4800 and fails, while a difference of 50 in each gives 7500 and passes.
      EXPECT_GE(dr * dr + dg * dg + db * db, 75 * 75) << std::hex << TerrainPaletteColor(i) << " near " << ramp;
    }
}

TEST(TerrainFeatures, StreamFormRoundTripsAndACountOfZeroKeepsTheList) {
  TTerrainFeatures features;
  // Adds an extra colour to the first feature, so the saved bytes differ from those of a default
  // list.
  features.Items(0).Colors.Add(0x123456);
  TMemoryStream saved;
  features.SaveToStream(saved);

  TTerrainFeatures loaded;
  loaded.Clear();
  // The list starts with one unrelated feature. A load that appended to the list, or kept this
  // feature, would change the re-saved bytes.
  loaded.Add(std::make_unique<TFeatureColors>("x", std::initializer_list<uint32_t>{1, 1}));
  saved.SetPosition(0);
  loaded.LoadFromStream(saved);
  TMemoryStream again;
  loaded.SaveToStream(again);
  EXPECT_EQ(again.Bytes(), saved.Bytes());

  TMemoryStream zero;
  // A count of zero with no entries. The list loaded from saved, with its ten features, is kept.
  TByteWriter(zero).WriteInt32(0);
  zero.SetPosition(0);
  loaded.LoadFromStream(zero);
  EXPECT_EQ(loaded.Count(), 10);

  // A damaged stream leaves the list as it was.
  Bytes cut = saved.Bytes();
  // Dropping the last 3 bytes makes a read near the end fail.
  cut.resize(cut.size() - 3);
  TMemoryStream damaged(cut);
  EXPECT_THROW(loaded.LoadFromStream(damaged), EDPSException);
  TMemoryStream after;
  // The list saves the same bytes as before the failed load, so that load changed nothing.
  loaded.SaveToStream(after);
  EXPECT_EQ(after.Bytes(), saved.Bytes());
}

TEST_F(TerrainTest, ClassifyingTakesTheColourOfTheFirstFeatureInTheNameCaseSensitively) {
  struct TCase {
    std::string Name;
    std::vector<uint32_t> Allowed;  // empty: a palette colour
  };
  const std::vector<TCase> cases = {
      {"Forest Park", {}},                 // "forest" is written with a small f
      {"old forest", {Forest1, Forest2}},  // never the last of several colours
      {"forest by the water", {Forest1, Forest2}},
      {"lake water", {Water}},
      {"sand dunes", {}},  // a feature without colours
      {"urban", {}},
  };
  for (const TCase& c : cases) {
    // The class has no owner and starts invisible. Classify must make it visible and record kind
    // 1.
    TdgtTerrain cls(nullptr);
    cls.SetName(c.Name);
    cls.SetVisible(false);
    cls.Classify(TerrainFeatures(), 1);
    if (c.Allowed.empty())
      EXPECT_TRUE(IsPaletteColor(cls.FeatureColor())) << c.Name;
    else
      EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), cls.FeatureColor()), c.Allowed.end()) << c.Name;
    EXPECT_EQ(cls.TerrainKind(), 1);
    EXPECT_TRUE(cls.Visible());
    // Classified again, as another run would, the class keeps its colour.
    TdgtTerrain again(nullptr);
    again.SetName(c.Name);
    again.Classify(TerrainFeatures(), 1);
    EXPECT_EQ(again.FeatureColor(), cls.FeatureColor()) << c.Name;
  }
  // A feature of several colours gives different names different ones.
  std::set<uint32_t> forests;
  // Twenty different names all land on the first two forest colours, never the third, and both of
  // those two are used.
  for (int i = 0; i < 20; ++i) forests.insert(TerrainFeatures().ColorForClass("forest " + std::to_string(i)));
  EXPECT_EQ(forests, (std::set<uint32_t>{Forest1, Forest2}));
}

TEST_F(TerrainTest, ClassListLineWithCapitalForestGetsItsCodeNameAndAPaletteColour) {
  // The CRLF ending must not become part of the name.
  const auto file = Dir.WriteFile("menu.txt", "3 Forest Park\r\n");
  // Imports with append-only set and without update.
  ASSERT_TRUE(Manager->ImportClassFile(0, file, true, false));
  ASSERT_EQ(Clutter().Count(), 1);
  const TdgtTerrain& cls = Clutter().Classes(0);
  EXPECT_EQ(cls.ClassCode(), 3);
  EXPECT_EQ(cls.Name(), "Forest Park");
  // "Forest Park" has a capital F, so it doesn't match "forest" and falls back to the same palette
  // colour ColorForClass gives that name.
  EXPECT_EQ(cls.FeatureColor(), TerrainFeatures().ColorForClass("Forest Park"));
  EXPECT_TRUE(IsPaletteColor(cls.FeatureColor()));
}

TEST_F(TerrainTest, ClassListAddsAndUpdatesByNameAndSortsByCode) {
  AddClass(Clutter(), "Urban", 1);
  AddClass(Clutter(), "Water", 2);
  // The file has a tab separator, a blank line, a comma with spaces around the name, an upper-case
  // repeat of an existing name, and a code with no name.
  const auto file = Dir.WriteFile("menu.txt",
                                  "12\tlake water\r\n"
                                  "\r\n"
                                  "  7,  Open land  \n"
                                  "5 URBAN\n"
                                  "40\n");
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "update" : "append only");
    // Clears the group each round, so the "Water" class added before the loop is gone and each
    // mode starts from "Urban" alone.
    Manager->Groups(0).Clear();
    AddClass(Clutter(), "Urban", 1);
    ASSERT_TRUE(Manager->ImportClassFile(0, file, true, update));
    std::vector<std::pair<int, std::string>> classes;
    for (int i = 0; i < Clutter().Count(); ++i)
      classes.emplace_back(Clutter().Classes(i).ClassCode(), Clutter().Classes(i).Name());
    // With update on, "URBAN" matches "Urban" by name regardless of case and replaces both its
    // code and name. With update off, the existing class is left as it was.
    const std::pair<int, std::string> urban = update ? std::pair(5, "URBAN") : std::pair(1, "Urban");
    std::vector<std::pair<int, std::string>> expected = {urban, {7, "Open land"}, {12, "lake water"}, {40, ""}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(classes, expected);
    // "lake water" contains the test feature "water", so it takes the Water colour.
    EXPECT_EQ(Clutter().Classes(Clutter().FindClass("lake water")).FeatureColor(), Water);
  }
}

TEST_F(TerrainTest, ClassListWithoutAppendOnlyUpdatesAndSortsAgain) {
  AddClass(Clutter(), "Urban", 1);
  AddClass(Clutter(), "Sea", 3);
  Clutter().Validate();
  const auto file = Dir.WriteFile("menu.txt", "5 urban\n6 lake\n");
  // Append-only is off here. The "6 lake" line adds no class, "urban" updates Urban to code 5, and
  // the group re-sorts, so Sea (code 3) comes first.
  ASSERT_TRUE(Manager->ImportClassFile(0, file, false, true));
  EXPECT_EQ(LiveNames(Clutter()), (std::vector<std::string>{"Sea", "urban"}));
  EXPECT_EQ(Clutter().Classes(1).ClassCode(), 5);
}

TEST_F(TerrainTest, ClassListLineWithoutANumberEndsTheImportWithAnError) {
  const auto file = Dir.WriteFile("menu.txt", "1 Urban\nForest 2\n3 lake\n");
  // The second line starts with "Forest", so it has no code. The import stops there: "Urban" from
  // the first line is kept and "3 lake" is never read.
  EXPECT_EQ(RaisedMessage<EConvertError>([&] { Clutter().LoadClassFile(file, true, false); }),
            "'Forest' is not a valid integer value");
  EXPECT_EQ(LiveNames(Clutter()), std::vector<std::string>{"Urban"});

  Clutter().Clear();
  // The manager catches the error, returns false and writes the message to the log instead.
  EXPECT_FALSE(Manager->ImportClassFile(0, file, true, false));
  EXPECT_NE(TestLogContents().find("'Forest' is not a valid integer value"), std::string::npos);
  EXPECT_EQ(RaisedMessage<EConvertError>(
                [&] { Clutter().LoadClassFile(Dir.WriteFile("big.txt", "40000 Too big\n"), true, false); }),
            "The class code 40000 is out of range");

  // A missing file reads nothing; a kind without a group is an error.
  EXPECT_TRUE(Manager->ImportClassFile(0, Dir.Path() / "missing.txt", true, false));
  // There is no group of kind 9.
  EXPECT_FALSE(Manager->ImportClassFile(9, file, true, false));
}

TEST_F(TerrainTest, AddClassRefusesATakenNameAndRevivesADeletedClass) {
  AddClass(Clutter(), "Urban", 1);
  auto made = NewItem<TdgtTerrain>(nullptr);
  TdgtTerrain& other = *made;
  other.SetName("URBAN");
  // The name check ignores case, so "URBAN" collides with "Urban".
  EXPECT_EQ(RaisedMessage<EDPSIdentifierCollision>([&] { Clutter().AddClass(other); }),
            "The Terrain  Identifier 'URBAN' is already exists.");
  // The same object again is refused too while it is not deleted.
  EXPECT_THROW(Clutter().AddClass(Clutter().Classes(0)), EDPSIdentifierCollision);

  TdgtTerrain& urban = Clutter().Classes(0);
  // Delete only marks the class. It stays at index 0, so FindClass finds it only when asked to
  // include deleted classes.
  urban.Delete();
  EXPECT_EQ(Clutter().FindClass("urban"), -1);
  EXPECT_EQ(Clutter().FindClass("urban", true), 0);
  // Re-adding the deleted object revives it in place. The count stays at 1 and the class is marked
  // new.
  EXPECT_EQ(Clutter().AddClass(urban), 0);
  EXPECT_EQ(Clutter().Count(), 1);
  EXPECT_FALSE(urban.IsDeleted());
  EXPECT_TRUE(urban.IsNew());

  // A copy shares the state of the class it was made from.
  other.SetName("Lake");
  const int index = Clutter().AddClass(other);
  EXPECT_NE(&Clutter().Classes(index), &other);
  other.Delete();
  EXPECT_TRUE(Clutter().Classes(index).IsDeleted());
}

// The fields of a stored class block, after its byte count.
struct TClassRecord {
  std::string ClassName;
  int32_t GroupKind, Position;
  uint8_t Kind, Zero;
  int16_t Code;
  uint32_t ColorReference;
  int32_t Value, Visible;
  std::string Name;
};

TClassRecord ReadClassBlock(TByteReader& reader) {
  TClassRecord r;
  // Skips the block's own byte count.
  reader.ReadUInt32();
  r.ClassName = reader.ReadLongString();
  r.GroupKind = reader.ReadInt32();
  r.Position = reader.ReadInt32();
  r.Kind = reader.ReadUInt8();
  r.Zero = reader.ReadUInt8();
  r.Code = reader.ReadInt16();
  r.ColorReference = reader.ReadUInt32();
  r.Value = reader.ReadInt32();
  r.Visible = reader.ReadInt32();
  r.Name = reader.ReadLongString();
  return r;
}

TEST_F(TerrainTest, WritingAGroupAfterDeletingAClassCountsAndNumbersTheRest) {
  TdgtTerrains& vector = *Manager->GroupOfKind(1);
  AddClass(vector, "Roads", 4);
  AddClass(vector, "Rivers and water", 2);
  AddClass(vector, "Rail", 9);
  // Roads is deleted, so it must be left out of the count and the numbering. Rail is hidden, so
  // its Visible field must be 0.
  vector.Classes(vector.FindClass("Roads")).Delete();
  vector.Classes(vector.FindClass("Rail")).SetVisible(false);

  TMemoryStream stream;
  vector.SaveToStream(&stream);
  stream.SetPosition(0);
  TByteReader reader(stream);
  // The leading count covers everything after itself, hence the stream size minus its own 4 bytes.
  EXPECT_EQ(reader.ReadUInt32(), stream.Size() - 4);
  EXPECT_EQ(reader.ReadLongString(), "TdgtTerrains");
  EXPECT_EQ(reader.ReadInt32(), 1);  // terrain kind
  ASSERT_EQ(reader.ReadInt32(), 2);  // classes that are not deleted
  // The Visible field is written as -1 for a visible class and 0 for a hidden one.
  const std::vector<std::pair<std::string, int32_t>> expected = {{"Rivers and water", -1}, {"Rail", 0}};
  for (int32_t position = 0; position < 2; ++position) {
    // Each class block is preceded by its position. The positions run 0, 1 over the live classes
    // only.
    EXPECT_EQ(reader.ReadInt32(), position);
    const TClassRecord r = ReadClassBlock(reader);
    EXPECT_EQ(r.ClassName, "TdgtTerrain");
    EXPECT_EQ(r.GroupKind, 1);
    EXPECT_EQ(r.Position, position);
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Zero, 0);
    EXPECT_EQ(r.Code, position == 0 ? 2 : 9);
    // The class has a colour, but a colour reference means nothing in a file.
    EXPECT_NE(vector.Classes(position).FeatureColor(), 0u);
    EXPECT_EQ(r.ColorReference, 0u);
    EXPECT_EQ(r.Visible, expected[static_cast<size_t>(position)].second);
    EXPECT_EQ(r.Name, expected[static_cast<size_t>(position)].first);
  }
  // Nothing follows the last class block.
  EXPECT_EQ(reader.Remaining(), 0);
}

TEST_F(TerrainTest, ManagerBlocksRoundTripAndColoursAreLookedUpAgain) {
  Manager->SetCaption("Land use");
  AddClass(Clutter(), "lake water", 12);
  // A negative code, used to check that sorting and storage handle it.
  AddClass(Clutter(), "Urban", -3);
  AddClass(*Manager->GroupOfKind(1), "old forest", 300);
  Clutter().Classes(Clutter().FindClass("Urban")).SetVisible(false);
  ASSERT_TRUE(Manager->NeedsSave());

  TMemoryStream saved;
  Manager->SaveToStream(&saved);
  // Saving clears the need to save.
  EXPECT_FALSE(Manager->NeedsSave());
  saved.SetPosition(0);
  // Passing the stream makes the new manager load from it. The next check requires the load to
  // consume exactly the whole stream.
  auto loaded = NewItem<TdgtTerrainManager>(Root.get(), &saved);
  EXPECT_EQ(saved.Position(), saved.Size());
  EXPECT_EQ(loaded->GetCaption(), "Land use");
  ASSERT_EQ(loaded->GroupCount(), 2);
  TdgtTerrains& clutter = *loaded->GroupOfKind(0);
  ASSERT_EQ(clutter.Count(), 2);
  // Sorted by code, so -3 comes before 12 even though "lake water" was added first.
  EXPECT_EQ(clutter.Classes(0).Name(), "Urban");  // sorted by code
  EXPECT_EQ(clutter.Classes(0).ClassCode(), -3);
  EXPECT_FALSE(clutter.Classes(0).Visible());
  EXPECT_EQ(clutter.Classes(1).Position(), 1);
  // The file stores no colour reference, so the Water colour here was looked up again from the
  // feature list when loading.
  EXPECT_EQ(clutter.Classes(1).FeatureColor(), Water);
  const TdgtTerrain& forest = loaded->GroupOfKind(1)->Classes(0);
  EXPECT_EQ(forest.ClassCode(), 300);
  EXPECT_TRUE(forest.FeatureColor() == Forest1 || forest.FeatureColor() == Forest2);
  EXPECT_TRUE(forest.IsClean());

  TMemoryStream again;
  loaded->SaveToStream(&again);
  // The reloaded manager saves the same bytes, so nothing is lost or reordered by a load.
  EXPECT_EQ(again.Bytes(), saved.Bytes());
}

TEST_F(TerrainTest, MergeModesMatchClassesByName) {
  struct TCase {
    int32_t Mode;
    std::vector<std::pair<int, std::string>> Expected;  // live classes of the target
    bool BUpdated;
  };
  // The source has A(1) and b(2), and the target has B(9) and C(3). Names match regardless of
  // case, so b meets B. AddMissing adds only A, UpdateExisting turns B into b with code 2, and
  // Remove drops B.
  const std::vector<TCase> cases = {
      {mmReplace, {{1, "A"}, {2, "b"}}, false},
      {mmAddMissing, {{1, "A"}, {3, "C"}, {9, "B"}}, false},
      {mmUpdateExisting, {{2, "b"}, {3, "C"}}, true},
      {mmAddAndUpdate, {{1, "A"}, {2, "b"}, {3, "C"}}, true},
      {mmRemove, {{3, "C"}}, false},
  };
  auto source = NewItem<TdgtTerrainManager>(Root.get());
  AddClass(*source->GroupOfKind(0), "A", 1);
  AddClass(*source->GroupOfKind(0), "b", 2);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    auto target = NewItem<TdgtTerrainManager>(Root.get());
    AddClass(*target->GroupOfKind(0), "B", 9);
    AddClass(*target->GroupOfKind(0), "C", 3);
    // Commits so the target's own classes start clean, which makes the state check on b
    // meaningful.
    target->Commit();
    target->MergeFrom(source.get(), c.Mode);

    TdgtTerrains& group = *target->GroupOfKind(0);
    group.Validate();
    std::vector<std::pair<int, std::string>> live;
    for (int i = 0; i < group.Count(); ++i)
      if (!group.Classes(i).IsDeleted()) live.emplace_back(group.Classes(i).ClassCode(), group.Classes(i).Name());
    EXPECT_EQ(live, c.Expected);
    // Replace is left out because, after it, the target's own B no longer stands for the found
    // "b".
    if (const int b = group.FindClass("b"); b >= 0 && c.Mode != mmReplace) {
      EXPECT_EQ(group.Classes(b).GetState(), c.BUpdated ? isModified : isClean);
    }
    // Added classes are new and independent of the source's.
    if (const int a = group.FindClass("A"); a >= 0) {
      EXPECT_TRUE(group.Classes(a).IsNew());
      // The added class is owned by the target's group, not by the source's.
      EXPECT_EQ(group.Classes(a).GetOwner(), &group);
    }
  }
  // The root is not a terrain manager, so merging from it raises EConvertError.
  EXPECT_THROW(source->MergeFrom(Root.get(), mmAddMissing), EConvertError);
}

TEST_F(TerrainTest, ManagerShowsItsGroupsAndOpensItsWindowThroughTheHook) {
  EXPECT_EQ(Manager->GetCaption(), "Geo Terrains");
  EXPECT_EQ(Manager->GeoItemCode(), 1);
  ASSERT_EQ(Manager->GroupCount(), 2);
  EXPECT_EQ(Manager->Groups(0).GetCaption(), "Clutter");
  EXPECT_EQ(Manager->Groups(1).GetCaption(), "Vector");
  EXPECT_EQ(Manager->GroupOfKind(7), nullptr);

  AddClass(Clutter(), "Urban", 1);
  AddClass(Clutter(), "Gone", 2);
  Clutter().Classes(1).Delete();
  TMemoryTreeNodes nodes;
  // With no parent node, the manager becomes a top-level node. The deleted "Gone" class gets no
  // child node.
  Manager->AddToTree(&nodes, nullptr);
  ASSERT_EQ(nodes.TopLevel.size(), 1u);
  const TMemoryTreeNode& top = *nodes.TopLevel[0];
  ASSERT_EQ(top.Children.size(), 2u);
  EXPECT_EQ(top.Children[0]->Text(), "Clutter");
  ASSERT_EQ(top.Children[0]->Children.size(), 1u);
  EXPECT_EQ(top.Children[0]->Children[0]->Text(), "Urban");

  TItemMenu menu;
  menu.BindItem(Manager.get());
  Manager->BindMenu(menu);
  // Of all the menu tags, only ctParams is shown for the manager.
  for (int32_t tag = 0; tag < TItemMenu::Count; ++tag) EXPECT_EQ(menu[tag].Visible, tag == ctParams) << tag;

  // With no window hook set, clicking Params raises this message.
  EXPECT_EQ(RaisedMessage<Exception>([&] { menu.Click(ctParams); }),
            "The terrain maintenance window is not available in this version of the library");
  std::vector<bool> opened;
  SetTerrainMaintenanceWindow([&](TdgtTerrainManager& manager, bool readOnly) {
    EXPECT_EQ(&manager, Manager.get());
    opened.push_back(readOnly);
  });
  // A menu click opens the window with readOnly false, and the Maintain call passes true, giving
  // {false, true}.
  menu.Click(ctParams);
  Manager->Maintain(true, 1);
  // Removes the hook, so later tests see the default behaviour again.
  SetTerrainMaintenanceWindow({});
  EXPECT_EQ(opened, (std::vector<bool>{false, true}));
}

}  // namespace
