/*
 * Checks TLegendsManager, which groups visible layers by their theme type code into one
 * TThemeLegend per type and turns each field item a layer reports into an entry. Entries follow
 * the layer order, and adding, moving, refreshing or removing a layer rebuilds them; a separate
 * event legend keeps one item per event name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WinColor.h"
#include "display/LegendTestLayer.h"
#include "display/LegendsManager.h"
#include "document/zirORIDataBase.h"

namespace {

constexpr int32_t GsmType = 0x0107;

// Each helper yields an item named before its "=" with that index; Level has two profiles, the
// others one.
TFieldInfo Level() { return LegendField("Level=0", "dBm", {{"-70", clRed}, {"-90", clBlue}}); }
TFieldInfo Quality() { return LegendField("Quality=1", "", {{"good", clLime}}); }
TFieldInfo Speed() { return LegendField("Speed=2", "km/h", {{"slow", clYellow}}); }

std::vector<std::string> EntryNames(const TThemeLegend& legend) {
  std::vector<std::string> Names;
  for (const TEntryLegend& Entry : legend.Entries()) Names.push_back(Entry.Name);
  return Names;
}

TEST(LegendsManagerTest, ItemsBecomeEntriesNamedBeforeTheirIndex) {
  TLegendTestLayer Layer(GsmType, {Level(), Quality()});
  TLegendsManager Manager;
  TThemeLegend* Legend = Manager.AddLayer(Layer);
  ASSERT_NE(Legend, nullptr);
  ASSERT_EQ(Legend->Entries().size(), 2u);
  const TEntryLegend& Entry = Legend->Entries()[0];
  EXPECT_EQ(Entry.Name, "Level");
  EXPECT_EQ(Entry.FieldIndex, 0);
  EXPECT_EQ(Entry.Unit, "dBm");
  // LayerCount counts the later layers that list the same field, so a single layer leaves it at 0.
  EXPECT_EQ(Entry.LayerCount, 0);
  // The ranged flag and the unit are not profiles.
  ASSERT_EQ(Entry.Lines.size(), 2u);
  EXPECT_EQ(Entry.Lines[0].Text, "-70");
  EXPECT_EQ(Entry.Lines[1].Color, clBlue);
  EXPECT_EQ(Legend->Entries()[1].FieldIndex, 1);
}

TEST(LegendsManagerTest, ItemsWithoutAFieldIndexAreSkipped) {
  // None of these names has a plain non-negative decimal after "=", so only the Speed item becomes
  // an entry.
  for (const char* Name : {"Level", "Level=", "Level=x", "Level=-1", "Level=2b"}) {
    TLegendTestLayer Layer(GsmType, {LegendField(Name, "", {{"a", clRed}}), Speed()});
    TLegendsManager Manager;
    EXPECT_EQ(EntryNames(*Manager.AddLayer(Layer)), std::vector<std::string>{"Speed"}) << Name;
  }
}

// The second layer's first field is already listed: it counts the layer in,
// and the layer's other fields still come.
TEST(LegendsManagerTest, LayersOfOneThemeTypeShareALegendWithEveryField) {
  TLegendTestLayer First(GsmType, {Level(), Quality()});
  TLegendTestLayer Second(GsmType, {Level(), Speed()});
  TLegendsManager Manager;
  TThemeLegend* Legend = Manager.AddLayer(First);
  EXPECT_EQ(Manager.AddLayer(Second), Legend);
  EXPECT_EQ(Manager.Count(), 1);
  EXPECT_EQ(EntryNames(*Legend), (std::vector<std::string>{"Level", "Quality", "Speed"}));
  // Level is listed by both layers, so its count is 1; Speed, only in Second, stays 0.
  EXPECT_EQ(Legend->Entries()[0].LayerCount, 1);
  EXPECT_EQ(Legend->Entries()[2].LayerCount, 0);

  // Adding a layer again neither doubles it nor counts it twice.
  Manager.AddLayer(Second);
  EXPECT_EQ(Legend->Layers().size(), 2u);
  EXPECT_EQ(Legend->Entries()[0].LayerCount, 1);

  // Entries follow the order of the layers.
  Manager.MoveLayer(Second, 0);
  EXPECT_EQ(EntryNames(*Legend), (std::vector<std::string>{"Level", "Speed", "Quality"}));
}

TEST(LegendsManagerTest, ATypeOfItsOwnGetsALegendOfItsOwn) {
  TLegendTestLayer Gsm(GsmType, {Level()});
  TLegendTestLayer Umts(0x0307, {Level()});
  TdgtLayerVector Plain(nullptr);
  TLegendsManager Manager;
  Manager.AddLayer(Gsm);
  Manager.AddLayer(Umts);
  // The plain vector layer gets no legend, and the count below stays at 2.
  EXPECT_EQ(Manager.AddLayer(Plain), nullptr);
  EXPECT_EQ(Manager.LegendOf(Plain), nullptr);
  EXPECT_EQ(Manager.Count(), 2);
  // Legends are indexed in the order their types first came; an absent type gives -1.
  EXPECT_EQ(Manager.IndexOfType(0x0307), 1);
  EXPECT_EQ(Manager.IndexOfType(0x0407), -1);
  // Umts' Level lives in its own legend, so it is not counted as a second layer of Gsm's.
  EXPECT_EQ(Manager.Legends(1).Entries()[0].LayerCount, 0);
  Manager.Clear();
  EXPECT_EQ(Manager.Count(), 0);
}

TEST(LegendsManagerTest, ANewLegendTakesTheRegisteredNameOfItsType) {
  // Registering theme type 0x0151 gives its new legend that caption; 0x0152 has none and falls
  // back to "Unknown".
  TzirORIDataBase::AddThemeIO(0x0151, 1, "Drive Test", nullptr, nullptr);
  TLegendTestLayer Registered(0x0151, {Level()});
  TLegendTestLayer Unregistered(0x0152, {Level()});
  TLegendsManager Manager;
  EXPECT_EQ(Manager.AddLayer(Registered)->Caption(), "Drive Test");
  EXPECT_EQ(Manager.AddLayer(Unregistered)->Caption(), "Unknown");
  EXPECT_EQ(Manager.Captions(0), "Drive Test");
}

TEST(LegendsManagerTest, RemovingLayersRebuildsAndDropsAnEmptyLegend) {
  TLegendTestLayer First(GsmType, {Level(), Quality()});
  TLegendTestLayer Second(GsmType, {Level(), Speed()});
  TLegendTestLayer Stranger(GsmType, {Speed()});
  TLegendsManager Manager;
  Manager.AddLayer(First);
  Manager.AddLayer(Second);

  Manager.RemoveLayer(Stranger);  // not in the legend: nothing changes
  EXPECT_EQ(Manager.Legends(0).Entries().size(), 3u);

  // Removing First rebuilds from Second alone: Quality goes and Level's count drops back to 0.
  Manager.RemoveLayer(First);
  ASSERT_EQ(Manager.Count(), 1);
  EXPECT_EQ(EntryNames(Manager.Legends(0)), (std::vector<std::string>{"Level", "Speed"}));
  EXPECT_EQ(Manager.Legends(0).Entries()[0].LayerCount, 0);

  Manager.RemoveLayer(Second);
  // With its last layer gone the legend itself is dropped, and IsUpdating is false again
  // afterwards.
  EXPECT_EQ(Manager.Count(), 0);
  EXPECT_FALSE(Manager.IsUpdating());
}

TEST(LegendsManagerTest, RefreshingTakesTheLayersNewFields) {
  TLegendTestLayer Layer(GsmType, {Level()});
  TLegendsManager Manager;
  Manager.AddLayer(Layer);
  Layer.Fields = {Quality(), Speed()};
  // RefreshLayer reads the layer's fields again, replacing its old entries.
  Manager.RefreshLayer(Layer);
  EXPECT_EQ(EntryNames(Manager.Legends(0)), (std::vector<std::string>{"Quality", "Speed"}));
}

TEST(LegendsManagerTest, ALegendIsShownOnlyWhileAllItsLayersAre) {
  TLegendTestLayer First(GsmType, {Level()});
  TLegendTestLayer Second(GsmType, {Speed()});
  TLegendsManager Manager;
  TThemeLegend& Legend = *Manager.AddLayer(First);
  Manager.AddLayer(Second);
  // Shown needs the legend's own visibility and that of every layer; hiding either hides it.
  EXPECT_TRUE(Legend.Shown());
  Second.SetVisible(false);
  EXPECT_FALSE(Legend.Shown());
  Second.SetVisible(true);
  Legend.SetVisible(false);
  EXPECT_FALSE(Legend.Shown());
}

TEST(LegendsManagerTest, EventsKeepOneItemPerName) {
  TLegendsManager Manager;
  // A fresh manager already has a non-visible event legend holding one "Test" item with an empty
  // value.
  TEventLegend& Events = Manager.Events();
  EXPECT_FALSE(Manager.EventsVisible());
  EXPECT_EQ(Events.Caption(), "Events");
  ASSERT_EQ(Events.Count(), 1);
  EXPECT_EQ(Events.Names(0), "Test");
  EXPECT_EQ(Events.Values(0), "");

  EXPECT_EQ(Events.AddEvent("Call drop", "drop.bmp"), 1);
  EXPECT_EQ(Events.AddEvent("Handover", "ho.bmp"), 2);
  // A repeated name returns its first index and keeps the first value.
  EXPECT_EQ(Events.AddEvent("Call drop", "other.bmp"), 1);
  EXPECT_EQ(Events.Values(1), "drop.bmp");
  Manager.ClearEvents();
  // ClearEvents removes the "Test" item too.
  EXPECT_EQ(Events.Count(), 0);
}

}  // namespace
