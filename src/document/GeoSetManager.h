#pragma once
// The geo set: the library's document, kept in one ".gsf" file. It holds a
// coordinate system (through its projection object) and one manager per
// registered geo item kind, in ascending code order; the managers hold the
// maps, terrains, data sets, models, themes and views. It is the root of the
// document's tree items, reports to its owner control and to the attached map
// controls (GeoSetMessages.h), and asks the user through the user-interface
// service.
//
// Saving is one transaction (TSaveTransaction): managers commit their data
// files while their records are written, into the save's staging folder;
// the new state becomes visible in one rename once all of it is on disk, and
// files that a commit dropped are removed only after that
// (RemoveDroppedFiles). A failed, cancelled or killed save leaves the old
// file and every file it names as they were, the file name as it was and the
// document unsaved. Saving into another folder first copies the managers'
// files there (CopyFilesTo). Opening first finishes or clears what a killed
// save left (RecoverSave).
//
// Opening never leaves a half-read document: any error resets the geo set and
// is shown to the user.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "document/GeoNodeItems.h"
#include "document/GeoSetFile.h"
#include "document/GeoSetMessages.h"

struct TCoordSys;
class TProjection;

// What the geo set asks of the manager that keeps its maps; the map manager
// implements it.
class TGeoSetMapCatalog {
public:
  // Whether `map` stands in the map group of its kind.
  virtual bool HoldsMap(const TTVNodeItem& map) const = 0;
  // The map (not deleted) whose full file name, without extension, is that
  // of `fileName`; null if none.
  virtual TTVNodeItem* FindMapByFile(const std::filesystem::path& fileName) const = 0;
  // Takes `map` out of its group.
  virtual void RemoveMap(TTVNodeItem& map) = 0;

protected:
  ~TGeoSetMapCatalog() = default;
};

class TdgtGeoSet : public TTVRootItem {
  ZEV_CLASS(TTreeItemClass)
public:
  // Creates one manager per registered geo item class, in code order. A
  // registered class that is not a geo set manager raises EDPSType.
  explicit TdgtGeoSet(TObject* owner);
  ~TdgtGeoSet() override;

  // Document operations: true on success, false when given up (refused by a
  // map control, cancelled by the user).
  // Closes an active geo set (asking), then starts an empty one in `coordSys`.
  bool NewGeoSet(const TCoordSys& coordSys);
  // Asks for a file, closes (asking), then opens it.
  bool OpenGeoSet();
  // Saves under the file name, or asks for one when there is none.
  bool SaveGeoSet();
  // Asks for a file name and saves there; false while inactive.
  bool SaveGeoSetAs();
  // With `ask`, a geo set that needs saving asks "save it?" first; Yes saves
  // and gives up when the save is cancelled or fails (raising).
  bool CloseGeoSet(bool ask);

  // Opens `fileName`; on any error the geo set is reset, the error is shown
  // and the answer is false.
  bool LoadFromFile(const std::filesystem::path& fileName) override;
  // A blank name raises EDPSNullValue "Input null file name" and writes
  // nothing. Other failures raise, leaving the old file and the document's
  // state as they were.
  bool SaveToFile(const std::filesystem::path& fileName) override;
  // The file's contents: header, length and record. Reading raises
  // EDPSInvalidGeoSet for any damage, after resetting the geo set.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;

  // Active, and modified, new or holding a manager that needs saving.
  bool NeedsSave() const override;
  // Never saved: it has no file name.
  bool IsNew() const override;
  // "[Unsaved]", or the file name without folder and extension.
  std::string GetCaption() const override;
  TTreeNodesBinding* GetTreeNodes() const override { return FTreeNodes; }
  // The managers shown in the tree go under the geo set's node.
  bool RefreshChildren() override;
  // Empties every manager, forgets the coordinate system and the file name.
  void DoReset() override;
  // The record's fields: the projection's state, then the managers.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  // The folder of the file, with a trailing separator; empty when unsaved.
  std::filesystem::path GetBaseFolder() const override;
  // Moves the file name into `folder` (created when missing).
  void Relocate(const std::filesystem::path& folder) override;
  // Every manager's DoBroadcastChange, then messages 1032 and 1029.
  void BroadcastChange(int32_t value) override;
  // Sends message `message` to the attached map controls, last to first;
  // `item` is the removed item of 1041. What a control raises passes on.
  void NotifyMapControls(uint32_t message, TObject* item, int32_t value) override;
  // Sends 1025 or 1026 to the owner when it is a TGeoSetOwnerControl; what
  // it raises is logged and dropped.
  void NotifyOwner(uint32_t message, TObject* item, int32_t value) override;
  // Message 1025 with the current TGeoSetStateFlags.
  void StateChanged() override;
  bool ContainsMap(const TTVNodeItem& map) const override;
  TSaveTransaction* SaveUnderWay() const override { return FSave; }
  // The manager order (a count, then that many manager indexes) and the
  // listed managers' blocks.
  void ReadManagers(TStream& stream);
  void WriteManagers(TStream& stream);

  // Managers, by index in code order, or by their registered code.
  int ManagerCount() const { return static_cast<int>(FManagers.size()); }
  TdgtGeoSetItem& Manager(int index) const;
  TdgtGeoSetItem* ManagerByCode(int32_t code) const;

  // Map controls (not owned). The current one is the last attached.
  void AttachMapControl(TGeoSetMapControl& control);
  void DetachMapControl(TGeoSetMapControl& control);
  int MapControlCount() const { return static_cast<int>(FMapControls.size()); }
  TGeoSetMapControl& MapControl(int index) const;
  TGeoSetMapControl* CurrentMapControl() const;
  // Gives the coordinate system to every attached map control.
  void ApplyProjection();
  // Messages 1034 to 1036 to the attached map controls.
  void NotifyThemeRecord(uint32_t message, const TThemeRecordMessage& record);

  const TProjection& Projection() const { return *FProjection; }
  // The edited system, when it differs byte for byte from the current one:
  // the projection takes it and the geo set is changed. Answers whether it
  // differed.
  bool ChangeCoordSys(const TCoordSys& coordSys);

  // Makes way for a vector map file `fileName` (Name.VEC, .VDE, .VAF, .VFV):
  // ConfirmGraphicFile, then DiscardGraphicFile.
  bool PrepareGraphicFile(const std::filesystem::path& fileName);
  // Asks and changes nothing: false when an open map has that file or the
  // user keeps the map that has it.
  bool ConfirmGraphicFile(const std::filesystem::path& fileName);
  // The map that has that file leaves its group and the four files are
  // deleted. An import calls it only once its new files are written.
  void DiscardGraphicFile(const std::filesystem::path& fileName);
  // Remembers a file to delete when the geo set goes.
  void AddTempFile(const std::filesystem::path& fileName);

  const std::filesystem::path& FileName() const { return FFileName; }
  // The header of the file last read or written.
  const TGeoSetHeader& Header() const { return FHeader; }
  bool IsLoading() const { return FLoading; }
  // The organizer's tree; the geo set binds its node at the top of it.
  void SetTreeNodes(TTreeNodesBinding* nodes) { FTreeNodes = nodes; }

private:
  void CreateManagers();
  void ResetContents();
  void RebuildTree();
  void SendEvent(TGeoSetEvent event);
  template <class F>
  void ForEachMapControl(F&& deliver);
  TGeoSetMapCatalog* MapCatalog() const;

  std::vector<TGeoSetMapControl*> FMapControls;
  TGeoSetMapControl* FCurrentMapControl = nullptr;
  TTreeNodesBinding* FTreeNodes = nullptr;
  std::filesystem::path FFileName;
  TGeoSetHeader FHeader;
  std::vector<std::unique_ptr<TdgtGeoSetItem>> FManagers;
  std::vector<int32_t> FManagerCodes;
  std::unique_ptr<TProjection> FProjection;
  // Taken around reading and writing the record.
  std::recursive_mutex FLock;
  TSaveTransaction* FSave = nullptr;
  std::vector<std::filesystem::path> FTempFiles;
  bool FLoading = false;
};
