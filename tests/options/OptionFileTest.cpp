/*
 * Checks the option collection read from and written to the option file. It holds eight options
 * with codes 20 to 140, and each option reads its block from one stream in code order. A missing
 * file gives every option its default. A file cut short, or a count larger than the bytes left,
 * stops reading at that block, logs it, and leaves that option and all after it at their defaults.
 * Further tests cover the building block's byte layout, change notices and Assign, the global
 * options, and where theme fields come from when no option file exists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/AppLog.h"
#include "core/ByteStream.h"
#include "document/TerrainFeatures.h"
#include "document/zirORIDataBase.h"
#include "options/DisplayOptions.h"
#include "options/OptionCollect.h"
#include "support/RaisedMessage.h"
#include "support/TempDir.h"

namespace {

using TBytes = std::vector<uint8_t>;

class OptionFileTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Option kinds are registered once per process; later suites find the count nonzero and skip
    // it.
    if (TzirORIDataBase::OptionCount() == 0) RegisterOptionKinds();
  }
  void SetUp() override {
    FSavedLog = AppLog().FileName;
    // Sends the application log into this test's folder, so LogText sees only this test's lines;
    // TearDown puts back the saved name.
    AppLog().FileName = (FDir.Path() / "debug.log").string();
  }
  void TearDown() override { AppLog().FileName = FSavedLog; }

  std::filesystem::path WriteBytes(const std::string& name, const TBytes& bytes) const {
    // Writes the raw bytes into the temporary folder and returns the path, which a collection then
    // opens.
    return FDir.WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string LogText() const {
    // If no line was logged the file is absent, the copy yields nothing and the text is empty.
    std::ifstream file(FDir.Path() / "debug.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static TBytes FileOf(const TdgtOptionCollect& collect) {
    TMemoryStream stream;
    // Returns the bytes the collection would write to its file.
    collect.SaveToStream(stream);
    return stream.Bytes();
  }

  TTempDir FDir;

private:
  std::string FSavedLog;
};

// A file whose every option differs from its default, built through the options.
TBytes CustomFile(const TdgtOptionCollect& collect) {
  collect.Option<TdgtBuildColorOption>().SetData({{5, 15, 0x112233}, {15, 300, 0x445566}});
  collect.Option<TdgtContourColorOption>().SetData({{-20, 0xABCDEF}});
  collect.Option<TdgtHeightColorOption>().SetData({{-100, 0x010203}, {2000, 0x040506}});
  TReliefShadeRec relief = DefaultReliefShade();
  relief[8] = 7;  // the value no one reads still travels
  collect.Option<TdgtReliefShadeOption>().SetData(relief);
  // Field count 1 at the start and profile count 2 after the field's 128 bytes; every other byte
  // is 0x5A.
  TBytes fields(4 + 128 + 4 + 2 * 40, 0x5A);  // one field with two profiles
  PutLE<int32_t>(fields.data(), 1);
  PutLE<int32_t>(fields.data() + 4 + 128, 2);
  collect.Option<TdgtThemeFieldsOption>().SetData(fields);
  TNetworkSettingsBlock network{};
  // Antenna size 30, where the default is 16.
  network[0] = 30;
  collect.Option<TdgtNetworkOption>().SetData(network);
  TGeoGraphBlock grid{};
  // A zeroed block with one byte set, unlike the defaults the other tests read.
  grid[119] = 9;
  collect.Option<TdgtGeoGraphOption>().SetData(grid);
  TTerrainFeatures features;
  // Cleared first, so the file holds only the "rice" feature with its two colours.
  features.Clear();
  features.Add(std::make_unique<TFeatureColors>("rice", std::initializer_list<uint32_t>{0x0000FF, 0x00FF00}));
  collect.Option<TdgtTerrainFeaturesOption>().SetData(features);
  TMemoryStream stream;
  collect.SaveToStream(stream);
  return stream.Bytes();
}

void ExpectDefaults(const TdgtOptionCollect& collect, int32_t fromCode) {
  // Options whose code is below fromCode are skipped; every other option is checked against its
  // default, each type by its own check.
  for (int i = 0; i < collect.Count(); ++i) {
    const TdgtBaseOption& option = collect.Options(i);
    if (option.OptionCode() < fromCode) continue;
    SCOPED_TRACE(option.ClassName());
    if (auto* o = dynamic_cast<const TdgtBuildColorOption*>(&option)) {
      EXPECT_EQ(o->Data(), DefaultBuildColors());
    }
    if (auto* o = dynamic_cast<const TdgtContourColorOption*>(&option)) {
      EXPECT_EQ(o->Data(), DefaultContourColors());
    }
    if (auto* o = dynamic_cast<const TdgtHeightColorOption*>(&option)) {
      EXPECT_EQ(o->Data(), DefaultHeightColors());
    }
    if (auto* o = dynamic_cast<const TdgtReliefShadeOption*>(&option)) {
      EXPECT_EQ(o->Data(), DefaultReliefShade());
    }
    if (auto* o = dynamic_cast<const TdgtThemeFieldsOption*>(&option)) {
      // The default theme fields are four zero bytes, that is, a field count of 0.
      EXPECT_EQ(o->Data(), TBytes(4, 0));
    }
    if (auto* o = dynamic_cast<const TdgtNetworkOption*>(&option)) {
      EXPECT_EQ(o->AntennaSize(), 16);
    }
    if (auto* o = dynamic_cast<const TdgtGeoGraphOption*>(&option)) {
      EXPECT_EQ(GetLE<double>(&o->Data()[72]), 180.0);
    }
    if (auto* o = dynamic_cast<const TdgtTerrainFeaturesOption*>(&option)) {
      ASSERT_EQ(o->Data().Count(), 10);
      EXPECT_EQ(o->Data().Items(9).Name, "building");
    }
  }
}

TEST_F(OptionFileTest, MissingFileGivesEveryOptionItsDefaults) {
  // The path names a file in the empty temporary folder, so the collection starts new.
  TdgtOptionCollect collect(FDir.Path() / "kestoption.dat");
  EXPECT_TRUE(collect.IsNewFile());
  EXPECT_EQ(collect.Name, "Global Options");
  std::vector<int32_t> codes;
  for (int i = 0; i < collect.Count(); ++i) codes.push_back(collect.Options(i).OptionCode());
  // The options come in code order, which is the order of their blocks in the file.
  EXPECT_EQ(codes, (std::vector<int32_t>{20, 40, 60, 80, 100, 120, 130, 140}));
  ExpectDefaults(collect, 0);

  // Fixed records at the offsets the file and the dialogs use.
  const TReliefShadeRec& relief = collect.Option<TdgtReliefShadeOption>().Data();
  EXPECT_EQ(GetLE<int16_t>(&relief[0]), 100);    // Kd
  EXPECT_EQ(GetLE<int16_t>(&relief[10]), 4000);  // HeightMax
  EXPECT_EQ((TBytes{relief[28], relief[29], relief[30], relief[33]}), (TBytes{255, 128, 0, 1}));
  const TNetworkSettingsBlock& network = collect.Option<TdgtNetworkOption>().Data();
  EXPECT_EQ(network[2], 4);
  EXPECT_EQ(GetLE<uint32_t>(&network[23]), 0x808000u);  // site fill
  EXPECT_EQ(GetLE<uint32_t>(&network[52]), 0xFF0000u);  // cell frame focus
  EXPECT_STREQ(reinterpret_cast<const char*>(&network[68]), "Courier New");
  EXPECT_EQ(network[68 + 20], 9);  // cell font size
  const TGeoGraphBlock& grid = collect.Option<TdgtGeoGraphOption>().Data();
  EXPECT_EQ((TBytes(grid.begin(), grid.begin() + 8)), (TBytes{0, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(GetLE<uint32_t>(&grid[28]), 0xFFFFu);
  EXPECT_EQ(GetLE<int16_t>(&grid[32]), 50);
  EXPECT_EQ(GetLE<double>(&grid[80]), -180.0);
  EXPECT_EQ(GetLE<double>(&grid[112]), 1.0);

  // No option has code 150, so the lookup raises.
  EXPECT_EQ(RaisedMessage<Exception>([&] { collect.OptionByCode(150); }), "the option order not exist!");
}

TEST_F(OptionFileTest, WrittenFileReadsBackAsTheSameOptions) {
  TdgtOptionCollect writer(FDir.Path() / "none.dat");
  const TBytes bytes = CustomFile(writer);
  // The building block as the file holds it: count, then From, To, colour.
  const TBytes head = {2, 0, 0, 0, 5, 0, 15, 0, 0x33, 0x22, 0x11, 0, 15, 0, 0x2C, 1, 0x66, 0x55, 0x44, 0};
  ASSERT_GT(bytes.size(), head.size());
  // Count 2 in four little-endian bytes, then for each class two 16-bit bounds and a 32-bit
  // colour. For example 300 is 0x012C, stored as 0x2C, 1, and 0x112233 is stored low byte first.
  EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + head.size()), head);

  // Resets the global terrain features to their ten defaults, so a count of 1 afterwards shows the
  // file replaced them.
  TerrainFeatures().LoadDefaults();
  TdgtOptionCollect reader(WriteBytes("kestoption.dat", bytes));
  EXPECT_FALSE(reader.IsNewFile());
  EXPECT_EQ(reader.Option<TdgtBuildColorOption>().Data()[1].To, 300);
  EXPECT_EQ(reader.Option<TdgtContourColorOption>().Data()[0].Height, -20);
  EXPECT_EQ(reader.Option<TdgtReliefShadeOption>().Data()[8], 7);
  EXPECT_EQ(reader.Option<TdgtThemeFieldsOption>().FieldCount(), 1);
  EXPECT_EQ(reader.Option<TdgtNetworkOption>().AntennaSize(), 30);
  ASSERT_EQ(TerrainFeatures().Count(), 1);
  EXPECT_EQ(TerrainFeatures().Items(0).Name, "rice");
  // Writing the collection back gives the same bytes, and a complete read logs nothing.
  EXPECT_EQ(FileOf(reader), bytes);
  EXPECT_EQ(LogText(), "");
}

TEST_F(OptionFileTest, ShortFileGivesTheRemainingOptionsDefaults) {
  TdgtOptionCollect writer(FDir.Path() / "none.dat");
  const TBytes full = CustomFile(writer);
  // Building count 4 plus two 8-byte classes, contour count 4 plus one 6-byte entry, and height
  // count 4 plus two 8-byte steps make 50 bytes; the 64-byte relief block follows.
  const size_t afterHeights = 4 + 2 * 8 + 4 + 6 + 4 + 2 * 8;
  struct TCase {
    size_t size;
    int32_t firstDefault;  // code of the first option that takes its default
  };
  // 0, 3 and 10 bytes end inside the building block. 50 and 113 bytes end before the relief block
  // is whole. 214 bytes hold the relief but cut the 216-byte theme fields. One byte short leaves
  // only the terrain features unread.
  const TCase cases[] = {{0, 20},
                         {3, 20},
                         {10, 20},
                         {afterHeights, 80},
                         {afterHeights + 63, 80},
                         {afterHeights + 64 + 100, 100},
                         {full.size() - 1, 140}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.size);
    // Removing the log lets each case find only its own message.
    std::filesystem::remove(FDir.Path() / "debug.log");
    TdgtOptionCollect reader(WriteBytes("kestoption.dat", TBytes(full.begin(), full.begin() + c.size)));
    EXPECT_FALSE(reader.IsNewFile());
    // Options before the first default keep CustomFile's values.
    if (c.firstDefault > 20) {
      EXPECT_EQ(reader.Option<TdgtBuildColorOption>().Data()[0].Color, 0x112233u);
    }
    if (c.firstDefault > 80) {
      EXPECT_EQ(reader.Option<TdgtReliefShadeOption>().Data()[8], 7);
    }
    ExpectDefaults(reader, c.firstDefault);
    const std::string log = LogText();
    EXPECT_NE(log.find("the block of option " + std::to_string(c.firstDefault)), std::string::npos) << log;
    EXPECT_NE(log.find("take their defaults"), std::string::npos) << log;
  }
}

TEST_F(OptionFileTest, CountBeyondTheFileIsRefusedBeforeReading) {
  TdgtOptionCollect writer(FDir.Path() / "none.dat");
  const TBytes full = CustomFile(writer);
  // Offset 114, where the theme field count starts just after the relief block.
  const size_t themeFields = 4 + 2 * 8 + 4 + 6 + 4 + 2 * 8 + 64;
  struct TCase {
    size_t offset;
    int32_t count;
    int32_t firstDefault;
  };
  // Each count overwrites the true one at its offset; no count fits in the bytes left, and a
  // negative count is refused as well.
  const TCase cases[] = {{0, 0x7FFFFFFF, 20},                   // building classes
                         {0, -1, 20},                           // negative count
                         {themeFields, 0x10000000, 100},        // theme fields
                         {themeFields + 4 + 128, 1000, 100},    // profiles of the first field
                         {full.size() - 25, 0x7FFFFFF0, 140}};  // terrain features
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.offset);
    TBytes bytes = full;
    PutLE(&bytes[c.offset], c.count);
    std::filesystem::remove(FDir.Path() / "debug.log");
    // The named file does not exist, so the only data the collection gets comes through
    // LoadFromStream.
    TdgtOptionCollect reader(FDir.Path() / "none.dat");
    TMemoryStream stream(bytes);
    const int read = reader.LoadFromStream(stream);
    // The return value is the number of options read, so the option at that index is the first
    // left at its default.
    EXPECT_EQ(reader.Options(read).OptionCode(), c.firstDefault);
    ExpectDefaults(reader, c.firstDefault);
    EXPECT_NE(LogText().find("the block of option " + std::to_string(c.firstDefault)), std::string::npos);
  }
}

TEST_F(OptionFileTest, TerrainFeatureCountOfZeroKeepsTheList) {
  TdgtOptionCollect writer(FDir.Path() / "none.dat");
  TBytes bytes = CustomFile(writer);
  const TBytes zero = {0, 0, 0, 0};
  // One feature with two colours takes 25 bytes: count 4, then 4 + 5 + 4 and two 4-byte colours.
  // Cutting there and appending a zero count leaves a file with no features.
  const size_t featuresAt = bytes.size() - (4 + 4 + 5 + 4 + 2 * 4);
  bytes.resize(featuresAt);
  bytes.insert(bytes.end(), zero.begin(), zero.end());
  TerrainFeatures().LoadDefaults();
  const std::string firstName = TerrainFeatures().Items(0).Name;
  TdgtOptionCollect reader(WriteBytes("kestoption.dat", bytes));
  // A zero count leaves the global list as loaded, ten defaults, and nothing is logged.
  EXPECT_EQ(TerrainFeatures().Count(), 10);
  EXPECT_EQ(TerrainFeatures().Items(0).Name, firstName);
  EXPECT_EQ(LogText(), "");
}

TEST_F(OptionFileTest, ChangesNotifyOnceAndAssignTakesOnlyItsOwnClass) {
  TdgtOptionCollect collect(FDir.Path() / "none.dat");
  auto& build = collect.Option<TdgtBuildColorOption>();
  int notices = 0;
  build.OnChange = [&](TdgtBaseOption& option) {
    EXPECT_EQ(&option, &build);
    ++notices;
  };
  // Data equal to the current data sends no notice.
  build.SetData(DefaultBuildColors());
  EXPECT_EQ(notices, 0);
  TdgtBuildColorOption other(nullptr);
  other.SetData({{1, 2, 3}});
  // Assigning from another option of the same class copies its data and sends one notice, which
  // names the receiver.
  build.Assign(&other);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(build.Data(), other.Data());

  EXPECT_EQ(RaisedMessage<Exception>([&] { build.Assign(nullptr); }), "Option Must Assigned!");
  // An option of another class is refused.
  EXPECT_EQ(RaisedMessage<Exception>([&] { build.Assign(&collect.Option<TdgtContourColorOption>()); }),
            "Different Option");
  // The base class has no option code of its own.
  EXPECT_EQ(RaisedMessage<Exception>([] { TdgtBaseOption::StaticClass().OptionCode(); }),
            "\"TdgtBaseOption\" Option Order not implmention");
}

TEST_F(OptionFileTest, GlobalOptionsComeFromTheFileBesideTheExecutable) {
  EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "test_options"));
  EXPECT_EQ(DefaultOptionFileName(), ExecutableFolder() / "kestoption.dat");

  TdgtOptionCollect writer(FDir.Path() / "none.dat");
  const TBytes bytes = CustomFile(writer);
  // The global options are read from the given file.
  CreateGlobalOptions(WriteBytes("kestoption.dat", bytes));
  EXPECT_EQ(GlobalOptions().Option<TdgtNetworkOption>().AntennaSize(), 30);
  // After freeing, GlobalOptions raises until the options are created again.
  FreeGlobalOptions();
  EXPECT_EQ(RaisedMessage<Exception>([] { GlobalOptions(); }), "The global options have not been created");
}

}  // namespace

// Without an option file the theme fields come from "themedef.def" in the
// current folder, else from "themedef.ini" there; with an option file, or a
// definition file cut short, they do not.
TEST_F(OptionFileTest, ThemeDefinitionFilesGiveTheFieldsOnlyWithoutAnOptionFile) {
  const std::filesystem::path saved = std::filesystem::current_path();
  // The definition files are looked up in the current folder, so it is moved into the temporary
  // folder and restored at the end.
  std::filesystem::current_path(FDir.Path());
  const TBytes empty(4, 0);
  TBytes def(4 + 128 + 4 + 40, 0x5A);  // one field with one profile
  PutLE<int32_t>(def.data(), 1);
  PutLE<int32_t>(def.data() + 4 + 128, 1);
  // What the INI reader returns: one field with zero profiles, filled with 0x33.
  TBytes fromIni(4 + 128 + 4, 0x33);  // what the INI reader made of the file
  PutLE<int32_t>(fromIni.data(), 1);
  PutLE<int32_t>(fromIni.data() + 4 + 128, 0);
  std::vector<std::filesystem::path> iniRead;
  // Replaces INI reading with a lambda that records each file it is asked for.
  TdgtThemeFieldsOption::SetIniReader([&](const std::filesystem::path& file) {
    iniRead.push_back(file);
    return fromIni;
  });
  const auto fields = [](const std::filesystem::path& optionFile) {
    return TdgtOptionCollect(optionFile).Option<TdgtThemeFieldsOption>().Data();
  };
  // This option file is made before any definition file exists, so its theme fields are the empty
  // default.
  const std::filesystem::path optionFile = WriteBytes("kestoption.dat", FileOf(TdgtOptionCollect("none.dat")));

  // "none.dat" is absent here and no definition file exists yet, so the fields are empty.
  EXPECT_EQ(fields("none.dat"), empty);
  FDir.WriteFile("themedef.ini", "[06000000]\nFieldCode=100663296\n");
  EXPECT_EQ(fields("none.dat"), fromIni);
  EXPECT_EQ(iniRead, (std::vector<std::filesystem::path>{"themedef.ini"}));
  WriteBytes("themedef.def", def);
  // Once themedef.def exists it is used instead of the INI.
  EXPECT_EQ(fields("none.dat"), def);
  // An option file keeps its own empty fields even though definition files are present.
  EXPECT_EQ(fields(optionFile), empty);
  // The INI reader was not asked again, because the .def file or the option file came first.
  EXPECT_EQ(iniRead.size(), 1u);

  // Three bytes short, the .def file is refused; the fields stay empty and a log line says so.
  WriteBytes("themedef.def", TBytes(def.begin(), def.end() - 3));
  EXPECT_EQ(fields("none.dat"), empty);
  EXPECT_NE(LogText().find("The theme definition file cannot be read"), std::string::npos);

  // The lambda refers to iniRead and fromIni, so it is removed before they go out of scope.
  TdgtThemeFieldsOption::SetIniReader(nullptr);
  std::filesystem::current_path(saved);
}
